// The desktop tests run offscreen in a process of their own, once per language and screen set up
// by ctest; the first argument left after GoogleTest's own is the text Qt's OK button must show.

#include <QApplication>
#include <gtest/gtest.h>

#include "tests/desktop/desktop_support.h"

namespace zentorra::testing_desktop {
QString expectedOkText;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        zentorra::testing_desktop::expectedOkText = QString::fromUtf8(argv[1]);
    return RUN_ALL_TESTS();
}

#include <QApplication>
#include <QLocale>
#include <cstdio>

#include "core/numeric.h"
#include "ui/program.h"
#include "ui/toolkit.h"

int main(int argc, char* argv[])
{
    // Without a display Qt would print a page of plugin warnings and abort; say it in one line.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "zentorra: no display found (DISPLAY is not set); start it in a desktop session.\n");
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentorra"));

    // The user's decimal separator and digit grouping, read once for every field conversion.
    const QLocale locale = QLocale::system();
    zentorra::setNumberSettings(
        {zentorra::ui::utf8(locale.decimalPoint()), zentorra::ui::utf8(locale.groupSeparator())});

    zentorra::ui::Program program;
    program.showMenu();
    return QApplication::exec();
}

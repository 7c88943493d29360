// Qt's standard buttons in the desktop's language, and windows kept on a small screen.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/desktop/desktop_support.h"
#include "ui/desktop.h"
#include "ui/program.h"
#include "ui/toolkit.h"

namespace zentorra::testing_desktop {
namespace {

TEST(QtTranslations, TheMessageBoxButtonSpeaksTheDesktopsLanguage)
{
    // An empty expectedOkText means main.cpp was given no language argument, so there is nothing
    // to compare against.
    if (expectedOkText.isEmpty())
        GTEST_SKIP() << "this run sets no language";
    // Any OK text other than the English one marks a Chinese run, and installQtTranslations must
    // then report true; an English run must get false.
    const bool chinese = expectedOkText != QLatin1String("OK");
    EXPECT_EQ(ui::installQtTranslations(*QCoreApplication::instance()), chinese);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zentorra"), QStringLiteral("text"), QMessageBox::Ok);
    // Qt button texts can carry an '&' mnemonic marker, so it is stripped before the text is
    // compared.
    EXPECT_EQ(box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')), expectedOkText);
}

TEST(Application, TakesItsIconOnceTheFirstWindowHasPainted)
{
    ui::setUpApplication(*qApp);
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("io.github.zentorra.Zentorra"));
    // The icon is still unset straight after setUpApplication and only arrives after a window has
    // painted.
    EXPECT_TRUE(QApplication::windowIcon().isNull()) << "not before the first paint";
    QWidget window;
    window.resize(100, 100);
    window.show();
    // The test waits up to five seconds after showing a window for the icon to appear.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }, 5000));
    // From the build tree the theme does not know the icon: the built-in pictures serve.
    EXPECT_FALSE(QApplication::windowIcon().pixmap(QSize(256, 256)).isNull());
}

TEST(KeepOnScreen, MovesAWindowTheLeastThatKeepsItOnTheScreen)
{
    struct Case {
        const char* what;
        QRect frame;
        QPoint expected;
    };
    // The rows trace how keepOnScreen shifts a frame. In "runs past the bottom", the frame ends at
    // 240+306=546, which is past 450, so it moves up to 450-306=144. In "runs past the right
    // edge", 300+466=766 is past 640, so x becomes 640-466=174. A frame wider or taller than the
    // screen is pinned to the left or top edge instead.
    const QRect screen(0, 30, 640, 420); // below a 30 pixel panel
    const Case cases[] = {
        {"fits", {80, 40, 535, 152}, {80, 40}},
        {"fits exactly", {0, 30, 640, 420}, {0, 30}},
        {"runs past the bottom", {80, 240, 466, 306}, {80, 144}},
        {"runs past the right edge", {300, 40, 466, 100}, {174, 40}},
        {"above and left of the screen", {-20, 0, 100, 100}, {0, 30}},
        {"wider than the screen", {80, 40, 659, 100}, {0, 40}},
        {"taller than the screen", {80, 100, 100, 500}, {80, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::keepOnScreen(c.frame, screen), c.expected) << c.what;
}

// Run with a 640 × 450 screen: the program's own positions of the menu and the T-beam window's
// left edge fit, the rest of the windows are moved onto it.
TEST(WindowPlacement, EveryWindowOpensInsideASmallScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The placements checked below only hold on a screen no larger than 640 × 450.
    if (available.width() > 640 || available.height() > 450)
        GTEST_SKIP() << "this run has a large screen";
    // A do-nothing handler keeps any message box from blocking the run; the handler is reset once
    // the windows have been checked.
    ui::setMessageBoxHandler([](QWidget*, const QString&) {});
    ui::Program program;
    program.showMenu();
    ui::Form& menu = *program.menu().form();
    EXPECT_EQ(menu.pos(), QPoint(80, 40)) << "the menu fits where it always opens";
    for (const char* name : {"ban", "lian", "tt", "xzm"}) {
        program.open(name);
        const QWidget& window = *program.window(name)->form();
        const QRect frame = window.frameGeometry();
        EXPECT_GE(frame.left(), available.left()) << name;
        EXPECT_GE(frame.top(), available.top()) << name;
        // Right and bottom edges are checked only for windows that fit, because a larger window is
        // pinned to the top-left edge and overhangs on the other side.
        if (frame.width() <= available.width()) {
            EXPECT_LE(frame.right(), available.right()) << name;
        }
        if (frame.height() <= available.height()) {
            EXPECT_LE(frame.bottom(), available.bottom()) << name;
        }
    }
    const QWidget& slab = *program.window("ban")->form();
    EXPECT_EQ(slab.pos().x(), 80) << "the slab window only moves up";
    // A bottom edge exactly on the screen's bottom shows that the slab window was shifted up by
    // the least amount needed.
    EXPECT_EQ(slab.frameGeometry().bottom(), available.bottom()) << "and not more than it must";
    ui::setMessageBoxHandler({});
}

} // namespace
} // namespace zentorra::testing_desktop

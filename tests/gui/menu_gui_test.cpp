// Moving between the menu and the calculation windows.

#include "tests/gui/gui_support.h"

namespace zentorra::testing_gui {
namespace {

using Menu = GuiTest;

// The title and the basis label are compared character for character, so any change to these
// captions fails here; the loop only checks that each named control exists on the menu, not what
// it shows.
TEST_F(Menu, ShowsItsButtonsAndDesignBasis)
{
    EXPECT_EQ(menu().windowTitle(), QStringLiteral("Zentorra--------Halvmark-------------Quillon设计"));
    for (const char* name : {"单向板", "梁", "exit0", "Command1", "Label1", "Command2"})
        EXPECT_NE(menu().control(name), nullptr) << name;
    EXPECT_EQ(text(menu(), "Label1"), "设计依据:水工混凝结构设计规范SL/T191-96");
}

TEST_F(Menu, ExitClosesEveryOpenWindow)
{
    ui::Form& slab = open("单向板", "ban");
    ui::Form& beam = open("梁", "lian");
    ui::Form& tee = open("Command1", "tt");
    ASSERT_TRUE(slab.isVisible() && beam.isVisible() && tee.isVisible());
    // exit0 must hide every top-level widget of the application, not only the menu and the three
    // windows opened above, so the check walks QApplication::topLevelWidgets and names any window
    // left visible.
    click(menu(), "exit0");
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

TEST_F(Menu, ClosingTheMenuByItsCloseBoxLeavesTheWindowsOpenUntilOneReturns)
{
    ui::Form& slab = open("单向板", "ban");
    type(slab, "m", "10");
    // The close box only closes the menu; the slab window stays loaded with its typed moment until
    // its own return button, Command1, shows the menu again and unloads ban.
    menu().close();
    EXPECT_FALSE(program->menu().isOpen());
    EXPECT_TRUE(slab.isVisible());
    EXPECT_EQ(text(slab, "m"), "10");

    click(slab, "Command1"); // 退出 shows the menu again
    ASSERT_TRUE(program->menu().isOpen());
    EXPECT_TRUE(menu().isVisible());
    EXPECT_FALSE(program->window("ban")->isOpen());
}

TEST_F(Menu, ACalculationWindowsCloseBoxUnloadsItLikeItsReturnButton)
{
    ui::Form& slab = open("单向板", "ban");
    pick(slab, "C1", 2); // C30
    pick(slab, "C2", 1); // II
    // The close box unloads ban just as its return button does, yet the picks C30 and II survive:
    // after reopening, a is back to 35, and only those kept grades give x = 824 for h 200, a 35, M
    // 40.
    slab.close();
    EXPECT_FALSE(program->window("ban")->isOpen());

    ui::Form& again = open("单向板", "ban");
    EXPECT_EQ(text(again, "a"), "35");
    type(again, "h", "200");
    type(again, "a", "35");
    type(again, "m", "40");
    click(again, "计算");
    EXPECT_EQ(text(again, "x"), "824"); // C30 and II, kept while closed
}

} // namespace
} // namespace zentorra::testing_gui

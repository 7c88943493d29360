// The slab window as the engineer uses it: from the menu, through a calculation, back and again.

#include "tests/gui/gui_support.h"

namespace zentorra::testing_gui {
namespace {

using BanWindow = GuiTest;

TEST_F(BanWindow, OpensFromTheMenuOnceWithItsDesignTextsAndFocusInThickness)
{
    ui::Form& first = open("单向板", "ban");
    ui::Form& second = open("单向板", "ban");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.windowTitle(), QStringLiteral("单向板配筋计算---Halvmark----程序编写：Quillon"));
    EXPECT_EQ(text(first, "h"), "0");
    EXPECT_EQ(text(first, "a"), "35");
    EXPECT_EQ(text(first, "m"), "");
    EXPECT_EQ(text(first, "C1"), "C20");
    EXPECT_EQ(text(first, "C2"), "I");
    EXPECT_EQ(text(first, "Label14"), "**列表框必须重新选择**");
    EXPECT_EQ(first.focusWidget(), first.control("h"));
    EXPECT_EQ(first.control("m")->accessibleName(), QStringLiteral("设计荷载值"));
}

TEST_F(BanWindow, CalculatesWhatWasTypedAndPicked)
{
    ui::Form& form = open("单向板", "ban");
    type(form, "h", "120");
    type(form, "a", "20");
    type(form, "m", "10");
    pick(form, "C1", 0);
    pick(form, "C2", 0);
    click(form, "计算");
    EXPECT_EQ(text(form, "y"), "0.1");
    EXPECT_EQ(text(form, "r"), "0.947");
    EXPECT_EQ(text(form, "x"), "502");
    EXPECT_TRUE(messages.empty());
}

TEST_F(BanWindow, KeepsItsStrengthsWhenClosedAndOpenedAgain)
{
    ui::Form& form = open("单向板", "ban");
    pick(form, "C1", 1); // C25
    pick(form, "C2", 1); // II
    click(form, "Command1");
    EXPECT_FALSE(program->window("ban")->isOpen());
    EXPECT_TRUE(menu().isVisible());

    ui::Form& again = open("单向板", "ban");
    EXPECT_EQ(text(again, "h"), "0");
    EXPECT_EQ(text(again, "a"), "35");
    EXPECT_EQ(text(again, "C1"), "C20");
    EXPECT_EQ(text(again, "C2"), "I");
    type(again, "h", "100");
    type(again, "a", "15");
    type(again, "m", "8");
    click(again, "计算"); // C25 and II, although the lists show C20 and I
    EXPECT_EQ(text(again, "y"), "0.088");
    EXPECT_EQ(text(again, "r"), "0.953");
    EXPECT_EQ(text(again, "x"), "318");
}

TEST_F(BanWindow, ReportsAFaultByTheFieldsLabelAndGoesOn)
{
    ui::Form& form = open("单向板", "ban");
    type(form, "h", "120");
    type(form, "a", "20");
    pick(form, "C1", 0);
    pick(form, "C2", 0);
    click(form, "计算"); // the moment is still empty
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("设计荷载值"), std::string::npos) << messages[0];
    EXPECT_EQ(text(form, "y"), "");

    // The user corrects the field and computes again in the same window.
    messages.clear();
    type(form, "m", "10");
    click(form, "计算");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(text(form, "x"), "502");
}

TEST_F(BanWindow, AConcreteGradeNeverPickedAsksForThePick)
{
    ui::Form& form = open("单向板", "ban");
    type(form, "h", "120");
    type(form, "a", "20");
    type(form, "m", "10");
    click(form, "计算");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("砼标号"), std::string::npos) << messages[0];
    EXPECT_EQ(text(form, "y"), "");
}

TEST_F(BanWindow, ListsTakeAGradeOnlyWhenOneIsPicked)
{
    ui::Form& form = open("单向板", "ban");
    activate(form);
    type(form, "h", "120");
    type(form, "a", "20");
    type(form, "m", "10");

    // Passing through the lists, which show C20 and I, by Tab and by the mouse picks nothing.
    form.control("C1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.control("C1"), Qt::Key_Tab);
    QTest::keyClick(form.control("C2"), Qt::Key_Tab);
    clickInAndOut(form, "C1", "h");
    clickInAndOut(form, "C2", "h");
    click(form, "计算");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("砼标号"), std::string::npos) << messages[0];
    EXPECT_EQ(text(form, "y"), "");

    // A grade typed over a picked one, even an entry's exact text, leaves the pick in force.
    messages.clear();
    pick(form, "C1", 1); // C25
    pick(form, "C2", 1); // II
    typeInto(form, "C1", "C30");
    QTest::keyClick(form.control("C1"), Qt::Key_Return);
    QTest::keyClick(form.control("C1"), Qt::Key_Tab);
    click(form, "计算");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(text(form, "C1"), "C30");
    EXPECT_EQ(text(form, "y"), "0.08"); // C25 and II
    EXPECT_EQ(text(form, "x"), "336");
}

TEST_F(BanWindow, TheMenusExitClosesEveryWindow)
{
    ui::Form& form = open("单向板", "ban");
    ASSERT_TRUE(form.isVisible());
    click(menu(), "exit0");
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

} // namespace
} // namespace zentorra::testing_gui

// The T-beam window as the engineer uses it: from the menu, flange width, both section classes,
// clearing, the previous data, and back again.

#include "tests/gui/gui_support.h"

namespace zentorra::testing_gui {
namespace {

// Drives the T-beam window through the shared GUI harness: each test opens it from the menu, fills
// the section with typeSection, picks the strengths itself, presses the window's buttons and reads
// the outputs back through results. Command1 fills bf, Command2 fills the result fields, Command3
// clears, Command4 brings back the previous data and Command5 returns to the menu. Picked grades
// are expected to hold through clearing, restoring and reopening, even while the lists show
// nothing, so a test must pick before its first calculation and cannot tell a held grade from the
// lists' text.
class TtWindow : public GuiTest {
protected:
    // The menu's Command1 button opens the window named "tt"; a second call returns the same form.
    ui::Form& openTt() { return open("Command1", "tt"); }

    // The section of the worked examples: h0 565 mm.
    static void typeSection(ui::Form& form, const char* hf, const char* m)
    {
        type(form, "h", "600");
        type(form, "b", "250");
        type(form, "hf", hf);
        type(form, "l", "6000");
        // ass is the field whose missing value is reported as 面保护层, as the fault test shows; both
        // covers are given 35.
        type(form, "ass", "35");
        type(form, "asss", "35");
        // The moment comes last so each case can vary it; 300 keeps the worked example in class
        // one and 500 puts it in class two.
        type(form, "m", m);
    }

    static std::vector<std::string> results(ui::Form& form)
    {
        // The order is fixed and tests compare whole vectors: index 0 is ml (the flange moment
        // Mf), 1 the class text, 2 a, 3 rs, 4 asg.
        return {text(form, "ml"),  text(form, "t"),  text(form, "a"),   text(form, "rs"),
                text(form, "asg"), text(form, "ag"), text(form, "mu1"), text(form, "mu2")};
    }
};

TEST_F(TtWindow, OpensFromTheMenuOnceWithEmptyFieldsAndTheIndependentBeamSelected)
{
    ui::Form& first = openTt();
    ui::Form& second = openTt();
    // Equal addresses show that the second menu click reuses the open window instead of making
    // another.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.windowTitle(), QStringLiteral("T形梁配筋计算程序-------Halvmark-------程序编写：Quillon "));
    for (const char* field :
         {"h", "b", "hf", "bf", "l", "ass", "asss", "m", "C1", "C2", "ml", "a", "rs", "mu1", "mu2", "ag", "asg"})
        EXPECT_EQ(text(first, field), "") << field;
    // -1 means no entry is picked, although the lists exist and hold entries.
    EXPECT_EQ(first.ListIndex("C1"), -1);
    EXPECT_EQ(first.ListIndex("C2"), -1);
    EXPECT_TRUE(first.isSelected("Option1"));
    EXPECT_FALSE(first.isSelected("Option2"));
    // t shows its caption until a calculation writes the section class into it.
    EXPECT_EQ(text(first, "t"), "T形梁截面类型");
    // bf comes first in the focus order.
    EXPECT_EQ(first.focusWidget(), first.control("bf"));

    auto* steel = qobject_cast<QComboBox*>(first.control("C2"));
    ASSERT_NE(steel, nullptr);
    // Entries carry leading padding, full-width spaces here and ASCII blanks in C1, so a typed
    // grade must match this exact padded text to equal an entry.
    EXPECT_EQ(steel->itemText(2), QStringLiteral("\u3000\u3000Ⅲ"));
    EXPECT_EQ(qobject_cast<QComboBox*>(first.control("C1"))->itemText(0), QStringLiteral("  C20"));
    EXPECT_EQ(first.control("Command2")->toolTip(), QStringLiteral("单击按钮开始计算"));
    EXPECT_EQ(first.control("Command5")->toolTip(), QStringLiteral("返回上一层菜单"));
    EXPECT_EQ(first.control("asg")->accessibleName(), QStringLiteral("受拉筋"));
    // Label27 is placed inside the Picture2 container, not directly on the form.
    EXPECT_EQ(first.control("Label27")->parentWidget(), first.control("Picture2"));
}

TEST_F(TtWindow, ComputesTheFlangeWidthByTheChosenSectionType)
{
    ui::Form& form = openTt();
    typeSection(form, "100", "300");
    click(form, "Command1");
    // With Option1 the width comes out as 1450 for this section, the value the batch book prints
    // as min(2000, 1450).
    EXPECT_EQ(text(form, "bf"), "1450");

    click(form, "Option2");
    EXPECT_FALSE(form.isSelected("Option1"));
    click(form, "Command1");
    // The same section under the second type gives the narrower 750; choosing Option2 also clears
    // Option1.
    EXPECT_EQ(text(form, "bf"), "750");
    EXPECT_TRUE(messages.empty());
}

TEST_F(TtWindow, ShowsBothSectionClassesWithEveryResult)
{
    ui::Form& form = openTt();
    typeSection(form, "100", "300");
    pick(form, "C1", 0); // C20
    pick(form, "C2", 0); // Ⅰ
    click(form, "Command1");
    click(form, "Command2");
    // Class one: the flange moment 746.75 is not below M = 300, so the web's ag, mu1 and mu2 stay
    // at 0 and asg is shown unrounded.
    EXPECT_EQ(results(form), (std::vector<std::string>{"746.75", "一类T形截面", "0.0648", "0.9664", "2616.35451813029",
                                                       "0", "0", "0"}));

    // bf is typed directly and Command1 is not pressed again, so the calculation uses the typed
    // 600 rather than a computed width.
    type(form, "hf", "80");
    type(form, "bf", "600");
    type(form, "m", "500");
    pick(form, "C1", 1); // C25
    pick(form, "C2", 1); // Ⅱ
    click(form, "Command2");
    EXPECT_EQ(results(form),
              (std::vector<std::string>{"315", "二类T形截面", "0.317", "0.8024", "3379", "1129", "183.75", "316.25"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(TtWindow, ReportsAFaultByTheFieldsLabelAndKeepsWhatWasWritten)
{
    ui::Form& form = openTt();
    typeSection(form, "80", "500");
    type(form, "ass", "");
    click(form, "Command1"); // the cover takes no part in the width, but its capture stops the click
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("面保护层"), std::string::npos) << messages[0];
    // The fault stops the width calculation before bf is written.
    EXPECT_EQ(text(form, "bf"), "");

    messages.clear();
    type(form, "ass", "35");
    type(form, "bf", "600");
    type(form, "b", "");
    pick(form, "C1", 1);
    pick(form, "C2", 1);
    click(form, "Command2"); // class two stops at its first use of b, with only ml written
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("梁宽度"), std::string::npos) << messages[0];
    // t keeps its caption and every field after ml stays empty, because the calculation stopped
    // after writing ml.
    EXPECT_EQ(results(form), (std::vector<std::string>{"315", "T形梁截面类型", "", "", "", "", "", ""}));
}

TEST_F(TtWindow, AStrengthNeverPickedAsksForItsList)
{
    ui::Form& form = openTt();
    typeSection(form, "100", "300");
    type(form, "bf", "1450");
    pick(form, "C1", 0);
    click(form, "Command2");
    ASSERT_EQ(messages.size(), 1u);
    // Only the concrete is picked, so the message names the steel list.
    EXPECT_NE(messages[0].find("钢筋级别"), std::string::npos) << messages[0];
}

TEST_F(TtWindow, TypingAnEntrysExactTextAndLeavingIsNoPick)
{
    ui::Form& form = openTt();
    activate(form);
    typeSection(form, "100", "300");
    type(form, "bf", "1450");
    pick(form, "C2", 0);
    typeInto(form, "C1", "  C25");
    QTest::keyClick(form.control("C1"), Qt::Key_Return);
    // Return and leaving the list after typing the exact entry text still count as no pick, so the
    // message names the concrete list.
    clickInAndOut(form, "C1", "bf");
    click(form, "Command2");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("砼标号"), std::string::npos) << messages[0];
}

TEST_F(TtWindow, ClearKeepsTheClassAndTheStrengthsAndRestoreBringsTheDataBack)
{
    ui::Form& form = openTt();
    typeSection(form, "100", "300");
    // A fractional height, so that the restore shows how the stored value is rounded.
    type(form, "h", "601.5");
    type(form, "bf", "1450");
    pick(form, "C1", 0);
    pick(form, "C2", 0);
    click(form, "Command2");
    const std::vector<std::string> shown = results(form);

    // Command3 empties the lists, the inputs and ml, but t keeps the class from the last
    // calculation.
    click(form, "Command3");
    EXPECT_EQ(text(form, "C1"), "");
    EXPECT_EQ(text(form, "C2"), "");
    EXPECT_EQ(text(form, "h"), "");
    EXPECT_EQ(text(form, "ml"), "");
    EXPECT_EQ(text(form, "t"), "一类T形截面");

    // Command4 restores the inputs and a, rs and asg, but not ml; h comes back rounded, 601.5 as
    // 602.
    click(form, "Command4");
    EXPECT_EQ(text(form, "h"), "602");
    EXPECT_EQ(text(form, "b"), "250");
    EXPECT_EQ(text(form, "hf"), "100");
    EXPECT_EQ(text(form, "l"), "6000");
    EXPECT_EQ(text(form, "bf"), "1450");
    EXPECT_EQ(text(form, "m"), "300");
    EXPECT_EQ(text(form, "ass"), "35");
    EXPECT_EQ(text(form, "asss"), "35");
    EXPECT_EQ(text(form, "a"), shown[2]);
    EXPECT_EQ(text(form, "rs"), shown[3]);
    EXPECT_EQ(text(form, "asg"), "2609"); // 2608.89 mm² to the nearest whole mm²
    EXPECT_EQ(text(form, "ml"), "");

    // The lists look empty, yet the grades picked before 清零 still count.
    type(form, "h", "600");
    click(form, "Command2");
    EXPECT_TRUE(messages.empty());
    // With h back at 600 the result equals the class-one example's asg, proving the grades picked
    // before clearing were used.
    EXPECT_EQ(text(form, "asg"), "2616.35451813029");
}

TEST_F(TtWindow, ThePreviousDataAndStrengthsSurviveClosingAndOpeningAgain)
{
    ui::Form& form = openTt();
    typeSection(form, "80", "500");
    type(form, "bf", "600");
    pick(form, "C1", 1);
    pick(form, "C2", 1);
    click(form, "Option2");
    click(form, "Command2");
    click(form, "Command5");
    EXPECT_FALSE(program->window("tt")->isOpen());
    EXPECT_TRUE(menu().isVisible());

    ui::Form& again = openTt();
    EXPECT_EQ(text(again, "h"), "");
    EXPECT_EQ(text(again, "C1"), "");
    // Reopening resets the class option to Option1 and the caption, although Option2 was chosen
    // before closing.
    EXPECT_TRUE(again.isSelected("Option1"));
    EXPECT_EQ(text(again, "t"), "T形梁截面类型");

    click(again, "Command4");
    for (const auto& [field, restored] : std::vector<std::pair<const char*, const char*>>{{"h", "600"},
                                                                                          {"b", "250"},
                                                                                          {"hf", "80"},
                                                                                          {"l", "6000"},
                                                                                          {"bf", "600"},
                                                                                          {"m", "500"},
                                                                                          {"a", "0.317"},
                                                                                          {"rs", "0.8024"},
                                                                                          {"asg", "3379"},
                                                                                          {"ag", "1129"},
                                                                                          {"mu1", "183.75"},
                                                                                          {"mu2", "316.25"},
                                                                                          {"ass", "35"},
                                                                                          {"asss", "35"}})
        EXPECT_EQ(text(again, field), restored) << field;

    // C25 and Ⅱ still hold although the lists show nothing.
    click(again, "Command2");
    // No message means the strengths picked before closing still count.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(results(again),
              (std::vector<std::string>{"315", "二类T形截面", "0.317", "0.8024", "3379", "1129", "183.75", "316.25"}));
}

} // namespace
} // namespace zentorra::testing_gui

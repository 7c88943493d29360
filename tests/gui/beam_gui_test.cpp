// The rectangular beam window as the engineer uses it: from the menu, through both load cases,
// clearing, back to the menu and again.

#include <QRadioButton>

#include "tests/gui/gui_support.h"

namespace zentorra::testing_gui {
namespace {

// These are the window's text boxes, all empty at opening and all emptied again by Command3.
const char* const kTextBoxes[] = {"h", "b", "ass", "asss", "m", "a", "rs", "mmax", "ag", "asg", "p", "at"};

// Each test opens the lian window through the menu button 梁 and reads back the texts of any
// message boxes from messages.
class LianWindow : public GuiTest {
protected:
    // The worked section: h 500, b 250, both covers 35.
    static void typeSection(ui::Form& form, const char* moment)
    {
        // Only the moment changes between callers; the covers, the width, the at box and both
        // lists are left as they are.
        type(form, "h", "500");
        type(form, "b", "250");
        type(form, "ass", "35");
        type(form, "asss", "35");
        type(form, "m", moment);
    }

    static void expectOpeningTexts(ui::Form& form)
    {
        for (const char* box : kTextBoxes)
            EXPECT_EQ(text(form, box), "") << box;
        EXPECT_EQ(text(form, "C1"), "");
        EXPECT_EQ(text(form, "C2"), "");
        // The lists show no pick at opening, even when a strength chosen earlier still applies
        // (see KeepsItsStrengthsWhenClosedAndOpenedAgain).
        EXPECT_EQ(form.ListIndex("C1"), -1);
        EXPECT_EQ(form.ListIndex("C2"), -1);
        EXPECT_EQ(text(form, "Label11"), "单/双筋计算");
        EXPECT_EQ(text(form, "Label23"), "");
        EXPECT_FALSE(form.isSelected("Option1"));
        EXPECT_FALSE(form.isSelected("Option2"));
    }
};

TEST_F(LianWindow, OpensFromTheMenuOnceWithItsDesignTexts)
{
    ui::Form& first = open("梁", "lian");
    ui::Form& second = open("梁", "lian");
    // Opening the window a second time returns the same form rather than a new one.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.windowTitle(),
              QStringLiteral("矩形梁配筋计算-----------Halvmark------------------------程序编写：Quillon"));
    expectOpeningTexts(first);
    EXPECT_EQ(entries(first, "C1"), (QStringList{"C20", "C25", "C30", "C35"}));
    // The steel classes mix the Roman numeral characters U+2160 and U+2161 with the ASCII letters
    // "III", so a match must use the exact characters.
    EXPECT_EQ(entries(first, "C2"), (QStringList{QString(QChar(0x2160)), QString(QChar(0x2161)), "III"}));
    EXPECT_EQ(text(first, "Label25"), "0.2%");
    EXPECT_EQ(first.focusWidget(), first.control("h"));
    EXPECT_EQ(first.control("a")->accessibleName(), QStringLiteral("计算系数as"));
    EXPECT_EQ(first.control("at")->accessibleName(), QStringLiteral("已知受压区配筋"));
}

TEST_F(LianWindow, TabMovesThroughTheFocusableControlsInTheirOrder)
{
    ui::Form& form = open("梁", "lian");
    // The list ends with h again: there are 21 names and 20 Tab presses, so focus wraps from at
    // back to h. Labels are not in the list because they take no focus.
    const std::vector<std::string> order{"h",    "b",  "ass",      "asss",    "m",        "a",        "rs",
                                         "mmax", "ag", "asg",      "gk1",     "Command1", "Command2", "C1",
                                         "C2",   "p",  "Command3", "Option1", "Option2",  "at",       "h"};
    form.control("h")->setFocus();
    std::vector<std::string> visited{ui::utf8(form.focusWidget()->objectName())};
    for (std::size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
        visited.push_back(ui::utf8(form.focusWidget()->objectName()));
    }
    EXPECT_EQ(visited, order);
}

TEST_F(LianWindow, ComputesBothLoadCasesAndKeepsWhatAPathDoesNotWrite)
{
    ui::Form& form = open("梁", "lian");
    pick(form, "C1", 0); // C20
    pick(form, "C2", 0); // Ⅰ
    typeSection(form, "100");
    click(form, "gk1");
    // With m 100 the single-reinforcement path runs, and it writes neither mmax nor ag.
    EXPECT_EQ(text(form, "Label23"), "2.63809523809524");
    EXPECT_EQ(text(form, "a"), "0.1849");
    EXPECT_EQ(text(form, "rs"), "0.8969");
    EXPECT_EQ(text(form, "asg"), "1141");
    EXPECT_EQ(text(form, "Label11"), "单筋计算");
    EXPECT_EQ(text(form, "p"), "0.9128");
    EXPECT_EQ(text(form, "mmax"), "");

    type(form, "m", "250");
    click(form, "gk1");
    // The moment 250 is above the mmax of 215.6844375 that this click writes, so the
    // double-reinforcement path runs. It leaves rs at its earlier value.
    EXPECT_EQ(text(form, "a"), "0.4624");
    EXPECT_EQ(text(form, "mmax"), "215.6844375");
    EXPECT_EQ(text(form, "ag"), "380");
    EXPECT_EQ(text(form, "asg"), "3446");
    EXPECT_EQ(text(form, "Label11"), "双筋计算");
    EXPECT_EQ(text(form, "p"), "3.0608");
    EXPECT_EQ(text(form, "rs"), "0.8969"); // from the singly reinforced result before

    type(form, "at", "600");
    type(form, "m", "200");
    click(form, "Command1");
    // Command1 uses the given compression steel at 600. The label names which x branch ran: 第二 for
    // m 200 and 第一 for m 70.
    EXPECT_EQ(text(form, "a"), "0.269756041160828");
    EXPECT_EQ(text(form, "rs"), "0.839296300332889");
    EXPECT_EQ(text(form, "asg"), "2379.21953202873");
    EXPECT_EQ(text(form, "Label11"), "第二x= 149");
    EXPECT_EQ(text(form, "ag"), "600");
    EXPECT_EQ(text(form, "p"), "1.90337562562298");

    type(form, "m", "70");
    click(form, "Command1");
    EXPECT_EQ(text(form, "asg"), "775.193798449612");
    EXPECT_EQ(text(form, "Label11"), "第一x= 13");
    EXPECT_EQ(text(form, "p"), "1.10015503875969");
    // Neither Command1 run touches rs or mmax, so both keep the values left by the gk1 runs.
    EXPECT_EQ(text(form, "rs"), "0.839296300332889");
    EXPECT_EQ(text(form, "mmax"), "215.6844375");
    EXPECT_TRUE(messages.empty());

    // The option buttons only name the two situations: a click selects one and computes nothing.
    click(form, "Option2");
    EXPECT_TRUE(form.isSelected("Option2"));
    EXPECT_FALSE(form.isSelected("Option1"));
    EXPECT_EQ(text(form, "asg"), "775.193798449612");
}

TEST_F(LianWindow, DownOnAClosedListPicksAndTypingOverThePickDoesNot)
{
    ui::Form& form = open("梁", "lian");
    // The window is activated first so that the key presses reach the list.
    activate(form);
    for (const char* list : {"C1", "C2"}) {
        QTest::keyClick(form.control(list), Qt::Key_Down);
        // Two Down presses on a list with no pick move it from -1 to index 0 and then to index 1,
        // which is C25 and Ⅱ.
        QTest::keyClick(form.control(list), Qt::Key_Down);
    }
    EXPECT_EQ(text(form, "C1"), "C25");
    typeInto(form, "C1", "C35");
    QTest::keyClick(form.control("C1"), Qt::Key_Tab);
    typeSection(form, "100");
    type(form, "at", "600");
    click(form, "gk1");
    EXPECT_TRUE(messages.empty());
    // The value 2.23387096774194 is the one C25 and Ⅱ give in the clearing test, which shows that
    // C35 typed over the list did not change the strength.
    EXPECT_EQ(text(form, "Label23"), "2.23387096774194"); // C25 and Ⅱ
}

TEST_F(LianWindow, ClearingEmptiesTheFieldsAndKeepsCaptionsListsAndStrengths)
{
    ui::Form& form = open("梁", "lian");
    pick(form, "C1", 1); // C25
    pick(form, "C2", 1); // Ⅱ
    typeSection(form, "100");
    type(form, "at", "600");
    click(form, "gk1");
    ASSERT_EQ(text(form, "Label11"), "单筋计算");

    click(form, "Command3");
    for (const char* box : kTextBoxes)
        EXPECT_EQ(text(form, box), "") << box;
    // Clearing leaves the captions Label11 and Label23 and the list texts alone.
    EXPECT_EQ(text(form, "Label11"), "单筋计算");
    EXPECT_EQ(text(form, "Label23"), "2.23387096774194");
    EXPECT_EQ(text(form, "C1"), "C25");
    EXPECT_EQ(text(form, "C2"), ui::utf8(QString(QChar(0x2161))));

    // The next calculation still uses C25 and Ⅱ without a new pick.
    typeSection(form, "100");
    click(form, "gk1");
    // The same section and moment give 0.1849 with C20 but 0.1479 here, so the C25 pick survived
    // the clearing.
    EXPECT_EQ(text(form, "a"), "0.1479");
    EXPECT_TRUE(messages.empty());
}

TEST_F(LianWindow, KeepsItsStrengthsWhenClosedAndOpenedAgain)
{
    ui::Form& form = open("梁", "lian");
    pick(form, "C1", 3); // C35
    pick(form, "C2", 2); // III
    typeSection(form, "100");
    click(form, "gk1");
    click(form, "Command2");
    // Command2 closes the window and shows the menu again.
    EXPECT_FALSE(program->window("lian")->isOpen());
    EXPECT_TRUE(menu().isVisible());

    ui::Form& again = open("梁", "lian");
    expectOpeningTexts(again);
    type(again, "h", "600");
    type(again, "b", "300");
    type(again, "asss", "40");
    type(again, "m", "180");
    // The strengths picked before closing still apply after reopening, although the lists show no
    // choice.
    click(again, "gk1"); // C35 and III, although the lists show no choice
    EXPECT_EQ(text(again, "Label23"), "2.69305555555556");
    EXPECT_EQ(text(again, "a"), "0.1093");
    EXPECT_EQ(text(again, "rs"), "0.9419");
    EXPECT_EQ(text(again, "asg"), "947");
    EXPECT_EQ(text(again, "p"), "0.526111111111111");
    EXPECT_TRUE(messages.empty());
}

TEST_F(LianWindow, ReportsFaultsByTheControlsLabelAndKeepsWhatWasWritten)
{
    ui::Form& form = open("梁", "lian");
    typeSection(form, "100");
    click(form, "Command1"); // no steel class yet: nothing changes
    // Each fault adds exactly one message box, and each message names the label of the control at
    // fault.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("钢筋类别"), std::string::npos) << messages[0];
    EXPECT_EQ(text(form, "Label23"), "");
    EXPECT_EQ(text(form, "a"), "");

    pick(form, "C2", 0);
    click(form, "gk1"); // no concrete grade yet: stops at αs
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("砼标号"), std::string::npos) << messages[1];
    // Without a concrete grade the handler still writes Label23 as 0 before it stops at αs.
    EXPECT_EQ(text(form, "Label23"), "0");
    EXPECT_EQ(text(form, "a"), "");

    pick(form, "C1", 0);
    type(form, "b", "250mm");
    click(form, "gk1"); // the lenient reads pass, the ratio's strict read of the width does not
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[2].find("梁宽"), std::string::npos) << messages[2];
    // The lenient read takes "250mm" as 250: asg is 1141, the same as with b 250. The strict read
    // for p then fails and leaves p empty.
    EXPECT_EQ(text(form, "asg"), "1141");
    EXPECT_EQ(text(form, "Label11"), "单筋计算");
    EXPECT_EQ(text(form, "p"), "");
}

} // namespace
} // namespace zentorra::testing_gui

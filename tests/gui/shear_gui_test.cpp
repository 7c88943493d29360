// The shear window as the engineer uses it: from the menu, through a calculation, the checks on
// leaving a field, clearing and restoring across a close and a reopening.

#include <QRadioButton>

#include "tests/gui/gui_support.h"

namespace zentorra::testing_gui {
namespace {

class XzmWindow : public GuiTest {
protected:
    ui::Form& openShear() { return open("Command2", "xzm"); }

    // The worked example: C20, stirrups grade I of φ8, b 250, h 500, hf 0, cover 35, V 150, with
    // the load type "   是" picked last.
    static void enterWorkedExample(ui::Form& form, const char* shear = "150")
    {
        type(form, "b", "250");
        type(form, "h", "500");
        type(form, "hf", "0");
        type(form, "ass", "35");
        type(form, "v", shear);
        pick(form, "c1", 0);
        pick(form, "C3", 0);
        pick(form, "c5", 1);
        pick(form, "c4", 0);
    }

    static void moveFocus(ui::Form& form, const char* to) { form.control(to)->setFocus(Qt::TabFocusReason); }

    static bool selected(ui::Form& form, const char* option)
    {
        return qobject_cast<QRadioButton*>(form.control(option))->isChecked();
    }

    static const char* const kTooFew;
};

const char* const XzmWindow::kTooFew = "位数不足,请重新输入";

TEST_F(XzmWindow, OpensFromTheMenuWithItsDesignTexts)
{
    ui::Form& form = openShear();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("斜载面计算"));
    const std::vector<std::pair<const char*, const char*>> shown{
        {"b", ""},
        {"h", ""},
        {"hf", ""},
        {"ass", ""},
        {"v", "0"},
        {"tr", "1.5"},
        {"asb", "0"},
        {"a", "0"},
        {"c1", ""},
        {"C2", ""},
        {"C3", ""},
        {"c4", ""},
        {"c5", ""},
        {"ss", ""},
        {"Label20", ""},
        {"Command3", "  返回主菜单"},
        {"Label21", "集中荷载时，先输入剪跨比，再选是否为钧布荷载"},
        {"Label17", "是否为均布荷载"},
        {"Label4", "宽    度"},
        {"Label19", "计算结果"}};
    for (const auto& [control, caption] : shown)
        EXPECT_EQ(text(form, control), caption) << control;
    EXPECT_TRUE(selected(form, "t1"));
    EXPECT_FALSE(selected(form, "t2"));

    EXPECT_EQ(entries(form, "c1"), (QStringList{"C20", "C25", "C30", "C35"}));
    EXPECT_EQ(entries(form, "C2"), (QStringList{"  I", "  II", "  III"}));
    EXPECT_EQ(entries(form, "C3"), (QStringList{"  I", "  II", " III"}));
    EXPECT_EQ(entries(form, "c5"), (QStringList{"φ6", "φ8", "φ10"}));
    EXPECT_EQ(entries(form, "c4"), (QStringList{"   是", "不,集中力"}));

    EXPECT_EQ(form.control("ss")->accessibleName(), QStringLiteral("箍筋间距"));
    EXPECT_EQ(form.control("c4")->accessibleName(), QStringLiteral("是否为均布荷载"));
    EXPECT_EQ(form.control("b")->accessibleName(), QStringLiteral("宽    度"));

    // Nothing is cut off: every caption fits inside the window.
    for (QLabel* label : form.findChildren<QLabel*>())
        EXPECT_LE(label->geometry().right(), form.width()) << label->objectName().toStdString();
}

TEST_F(XzmWindow, DesignsTheWorkedExampleAndPrintsTheOrdinaryBeamLine)
{
    ui::Form& form = openShear();
    enterWorkedExample(form);
    click(form, "js1");
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(text(form, "Label20"), "属于一般梁计算");
    ASSERT_EQ(form.printedLines().size(), 1u);
    EXPECT_EQ(form.printedLines()[0], QStringLiteral("ho= 465 砼截面承载力＝ 89512.5 "));
    EXPECT_EQ(text(form, "ss"), "204");

    // The stirrup label prints the stirrup strength below.
    click(form, "Label11");
    ASSERT_EQ(form.printedLines().size(), 2u);
    EXPECT_EQ(form.printedLines()[1], QStringLiteral(" 210 "));
}

TEST_F(XzmWindow, ASectionTooSmallAsksForNewDataAndKeepsEveryWindowOpen)
{
    ui::Form& slab = open("单向板", "ban");
    type(slab, "m", "10");
    ui::Form& form = openShear();
    enterWorkedExample(form, "300");
    click(form, "js1");

    EXPECT_EQ(messages, std::vector<std::string>{"截面过小,请重新输入,注意各选择项必须重新点击"});
    EXPECT_EQ(text(form, "ss"), "");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(slab.isVisible());
    EXPECT_TRUE(menu().isVisible());
    EXPECT_EQ(text(slab, "m"), "10");

    // Nothing was saved: the restore still brings the zeros of a run without a calculation.
    click(form, "Command2");
    EXPECT_EQ(text(form, "b"), "0");
    EXPECT_EQ(text(form, "v"), "0");
    EXPECT_EQ(text(form, "c1"), "");

    // The engineer enters the data again and goes on in the same window.
    messages.clear();
    enterWorkedExample(form);
    click(form, "js1");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(text(form, "ss"), "204");
}

TEST_F(XzmWindow, NominalStirrupsShowTheLastSpacingOfThisOpening)
{
    ui::Form& form = openShear();
    enterWorkedExample(form, "80");
    click(form, "js1");
    EXPECT_EQ(messages, std::vector<std::string>{"按构造配筋"});
    EXPECT_EQ(text(form, "ss"), "0");

    type(form, "v", "150");
    click(form, "js1");
    EXPECT_EQ(text(form, "ss"), "204");

    messages.clear();
    type(form, "v", "80");
    click(form, "js1");
    EXPECT_EQ(messages, std::vector<std::string>{"按构造配筋"});
    EXPECT_EQ(text(form, "ss"), "204");
}

TEST_F(XzmWindow, SavesClearsAndRestoresAcrossACloseAndAReopening)
{
    ui::Form& form = openShear();
    enterWorkedExample(form);
    type(form, "tr", "");
    click(form, "js1");
    EXPECT_EQ(text(form, "tr"), "1.5");
    click(form, "Command3");
    EXPECT_FALSE(program->window("xzm")->isOpen());
    EXPECT_TRUE(menu().isVisible());

    ui::Form& again = openShear();
    EXPECT_EQ(text(again, "b"), "");
    EXPECT_EQ(text(again, "v"), "0");
    EXPECT_TRUE(again.printedLines().empty());
    click(again, "Command1");
    for (const char* control : {"b", "h", "hf", "ass", "c1", "C2", "C3", "c4", "c5", "v", "tr", "asb", "a", "ss"})
        EXPECT_EQ(text(again, control), "") << control;

    click(again, "Command2");
    const std::vector<std::pair<const char*, const char*>> restored{
        {"b", "250"},    {"h", "500"}, {"hf", "0"},  {"ass", "35"}, {"c1", "C20"}, {"C2", ""}, {"C3", "  I"},
        {"c4", "   是"}, {"c5", "φ8"}, {"v", "150"}, {"tr", "1.5"}, {"asb", "0"},  {"a", "0"}};
    for (const auto& [control, shown] : restored)
        EXPECT_EQ(text(again, control), shown) << control;
    EXPECT_FALSE(selected(again, "t1"));

    // The working values started again from 0: the lists show grades that were not picked in
    // this opening, so the stirrup strength is 0 and the calculation asks for the concrete grade.
    click(again, "Label11");
    ASSERT_EQ(again.printedLines().size(), 1u);
    EXPECT_EQ(again.printedLines()[0], QStringLiteral(" 0 "));
    messages.clear();
    click(again, "js1");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("砼标号"), std::string::npos) << messages[0];
    EXPECT_EQ(again.printedLines().back(), QStringLiteral("ho= 0 砼截面承载力＝ 0 "));
}

TEST_F(XzmWindow, RestoredListTextsArePickedOnlyByTheUser)
{
    ui::Form& form = openShear();
    enterWorkedExample(form);
    click(form, "js1");
    click(form, "Command3");
    ui::Form& again = openShear();
    activate(again);
    click(again, "Command2"); // writes "  I" into C3, and no strength

    // Into the stirrup grade and out, by the mouse and by Tab: the stirrup strength stays 0.
    clickInAndOut(again, "C3", "c5");
    again.control("C3")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(again.control("C3"), Qt::Key_Tab);
    click(again, "Label11");
    EXPECT_EQ(again.printedLines().back(), QStringLiteral(" 0 "));

    // Down on the closed list is a pick: nothing was picked in this opening, so the first entry.
    QTest::keyClick(again.control("C3"), Qt::Key_Down);
    click(again, "Label11");
    EXPECT_EQ(text(again, "C3"), "  I");
    EXPECT_EQ(again.printedLines().back(), QStringLiteral(" 210 "));
}

TEST_F(XzmWindow, ClearErasesThePrintedLinesAndPrintingStartsAtTheTopAgain)
{
    ui::Form& form = openShear();
    pick(form, "C3", 2);
    click(form, "Label11");
    click(form, "Label11");
    EXPECT_EQ(form.printedLines(), (std::vector<QString>{" 360 ", " 360 "}));
    click(form, "Command1");
    EXPECT_TRUE(form.printedLines().empty());
    click(form, "Label11");
    EXPECT_EQ(form.printedLines(), (std::vector<QString>{" 360 "}));
}

TEST_F(XzmWindow, AShortHeightTakesTheFocusBackWithoutRunningTheFlangeCheck)
{
    ui::Form& form = openShear();
    activate(form);
    type(form, "h", "5");
    type(form, "hf", "");                                   // the flange height is empty too
    ASSERT_EQ(messages, std::vector<std::string>{kTooFew}); // h, left for hf by typing
    EXPECT_EQ(QApplication::focusWidget(), form.control("h"));
    EXPECT_EQ(text(form, "h"), "");

    // h empty and hf empty: leaving h for hf fails h again, once, and the focus stays in h.
    messages.clear();
    moveFocus(form, "hf");
    QApplication::processEvents();
    EXPECT_EQ(messages, std::vector<std::string>{kTooFew});
    EXPECT_EQ(QApplication::focusWidget(), form.control("h"));
}

TEST_F(XzmWindow, AnEmptyFlangeTakesTheFocusBackWithoutRunningTheHeightCheck)
{
    ui::Form& form = openShear();
    activate(form);
    type(form, "hf", "");
    moveFocus(form, "h"); // h is empty as well, so its check would fail
    QApplication::processEvents();
    EXPECT_EQ(messages, std::vector<std::string>{kTooFew});
    EXPECT_EQ(QApplication::focusWidget(), form.control("hf"));
    EXPECT_EQ(text(form, "h"), "");

    // Once the flange has a value the user moves on, and h is checked when it is left.
    messages.clear();
    type(form, "hf", "0");
    moveFocus(form, "h");
    EXPECT_TRUE(messages.empty());
    type(form, "h", "500");
    moveFocus(form, "ass");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QApplication::focusWidget(), form.control("ass"));
}

TEST_F(XzmWindow, EmptyBentBarFieldsKeepTheFocusAndFieldsWithoutChecksPass)
{
    ui::Form& form = openShear();
    activate(form);
    for (const char* field : {"asb", "a"}) {
        messages.clear();
        type(form, field, "");
        moveFocus(form, "b");
        EXPECT_EQ(messages, std::vector<std::string>{kTooFew}) << field;
        EXPECT_EQ(QApplication::focusWidget(), form.control(field)) << field;
        type(form, field, "0");
    }
    messages.clear();
    type(form, "tr", "");
    type(form, "b", "");
    moveFocus(form, "ass");
    EXPECT_TRUE(messages.empty());
}

} // namespace
} // namespace zentorra::testing_gui

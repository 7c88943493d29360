// A list raises its Click when the user picks an entry, with the mouse or the keyboard, and for
// nothing else done to it: focus coming and going, typing, the wheel, or text the program sets.

#include <QWheelEvent>
#include <functional>
#include <memory>

#include "tests/gui/gui_support.h"

namespace zentorra::testing_gui {
namespace {

// The three entries of the list, in index order.
constexpr std::string_view kGrades[] = {"C20", "C25", "C30"};
// A list at tab 0 and a text box at tab 1, the text box being where the focus goes when it leaves
// the list.
constexpr ui::Control kControls[] = {
    {.name = "grade", .kind = ui::Kind::List, .text = "C20", .at = {150, 150, 1500, 300}, .tab = 0, .entries = kGrades},
    {.name = "next", .kind = ui::Kind::TextBox, .at = {150, 750, 1500, 300}, .tab = 1},
};
constexpr ui::WindowDef kWindow{
    .name = "picks", .caption = "picks", .clientWidth = 3000, .clientHeight = 1500, .controls = kControls};

// A bare window holding only the list under test, recording the index of each Click the list
// raises through onPick, in order.
class ListPicks : public GuiTest {
protected:
    // The base fixture runs first so its handlers and program exist before the window is built;
    // WA_DeleteOnClose is turned off so that the unique_ptr stays the window's only owner.
    void SetUp() override
    {
        GuiTest::SetUp();
        picks.clear();
        form = std::make_unique<ui::Form>(kWindow);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->onPick("grade", [this](int index) { picks.push_back(index); });
        form->show();
        // The window is made active so that focus moving in and out of the list raises its events,
        // as on a desktop.
        activate(*form);
        combo = list(*form, "grade");
        combo->setFocus(Qt::TabFocusReason);
    }

    // The window goes before the base fixture clears its handlers and flushes deferred deletes.
    void TearDown() override
    {
        form.reset();
        GuiTest::TearDown();
    }

public: // for the cases' actions
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(combo, key, modifiers); }

    // A wheel event at the list's centre, sent to it directly; an angle of -120 is one notch
    // turned towards the user.
    void wheel(int angle)
    {
        const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
        QWheelEvent event(at, combo->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &event);
    }

    // Opens the drop-down with the keyboard, moves through it with Down and chooses with a key.
    void chooseInDropDown(int downs, Qt::Key choose)
    {
        key(Qt::Key_F4);
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }));
        // The Down keys go to the open view, not to the closed list.
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, choose);
        EXPECT_FALSE(view->isVisible());
    }

    std::unique_ptr<ui::Form> form;
    QComboBox* combo = nullptr;
    std::vector<int> picks;
};

// One user action, the Clicks it must raise and the text it must leave.
struct Case {
    const char* what;
    std::function<void(ListPicks&)> act;
    std::vector<int> picks; // the Clicks raised, by entry index
    const char* shown;      // the list's text afterwards
};

TEST_F(ListPicks, OnlyTheUsersPickOfAnEntryRaisesTheClick)
{
    // Every case starts in a fresh window, the focus in the list, its text "C20" and no entry picked.
    const std::vector<Case> cases{
        {"Tab out of the list", [](ListPicks& t) { t.key(Qt::Key_Tab); }, {}, "C20"},
        {"click in and out", [](ListPicks& t) { clickInAndOut(*t.form, "grade", "next"); }, {}, "C20"},
        {"type an entry's exact text and Tab out",
         [](ListPicks& t) {
             typeInto(*t.form, "grade", "C30");
             t.key(Qt::Key_Tab);
         },
         {},
         "C30"},
        {"type an entry's exact text and press Enter",
         [](ListPicks& t) {
             typeInto(*t.form, "grade", "C25");
             t.key(Qt::Key_Return);
             // Both the main Return key and the keypad Enter key are pressed.
             t.key(Qt::Key_Enter);
         },
         {},
         "C25"},
        {"the program writes an entry's text, then the focus leaves",
         [](ListPicks& t) {
             t.form->setText("grade", "C25");
             t.form->control("next")->setFocus(Qt::TabFocusReason);
         },
         {},
         "C25"},
        {"the wheel over the closed list", [](ListPicks& t) { t.wheel(-120); }, {}, "C20"},
        {"Page Down and Page Up",
         [](ListPicks& t) {
             t.key(Qt::Key_PageDown);
             t.key(Qt::Key_PageUp);
         },
         {},
         "C20"},
        {"Escape in the open drop-down", [](ListPicks& t) { t.chooseInDropDown(2, Qt::Key_Escape); }, {}, "C20"},
        {"Down twice on the closed list",
         [](ListPicks& t) {
             // With no entry picked, the first Down picks entry 0 and the second entry 1, so each
             // Down raises a Click.
             t.key(Qt::Key_Down);
             t.key(Qt::Key_Down);
         },
         {0, 1},
         "C25"},
        {"a click on an entry of the open drop-down", [](ListPicks& t) { pick(*t.form, "grade", 2); }, {2}, "C30"},
        {"Down twice in the drop-down, opened on the first entry, then Enter",
         [](ListPicks& t) { t.chooseInDropDown(2, Qt::Key_Return); },
         {2},
         "C30"},
        {"a pick, Up on the closed list, then typing another entry and leaving",
         [](ListPicks& t) {
             // The pick raises 2 and Up raises 1; typing "C20" afterwards raises nothing, though
             // the text changes.
             pick(*t.form, "grade", 2);
             t.key(Qt::Key_Up);
             typeInto(*t.form, "grade", "C20");
             t.key(Qt::Key_Tab);
         },
         {2, 1},
         "C20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // TearDown and SetUp rebuild the program and window, so no case sees what the one before
        // it left; on the first pass they replace the fixture's own setup.
        TearDown();
        SetUp();
        c.act(*this);
        // Queued events run before the check, so Clicks they raise are counted too.
        QApplication::processEvents();
        EXPECT_EQ(picks, c.picks);
        EXPECT_EQ(text(*form, "grade"), c.shown);
    }
}

} // namespace
} // namespace zentorra::testing_gui

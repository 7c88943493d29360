// The in-memory window the batch command and the tests run calculations in: built from the same
// controls table as the desktop window, and brought back to exactly that state before every row.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "core/memory_fields.h"
#include "forms/shear_controls.h"
#include "forms/slab_controls.h"
#include "forms/tbeam_controls.h"

namespace zentorra {
namespace {

TEST(MemoryFields, OpensWithTheTextsAndChoicesOfItsTable)
{
    for (const ui::WindowDef* def : {&ui::slab::kWindow, &ui::tbeam::kWindow, &ui::shear::kWindow}) {
        const MemoryFields window(def->controls);
        for (const ui::Control& c : def->controls) {
            if (c.kind == ui::Kind::Line || c.kind == ui::Kind::Picture)
                continue;
            EXPECT_EQ(window.text(c.name), c.text) << def->name << " " << c.name;
            EXPECT_EQ(window.isSelected(c.name), c.selected) << def->name << " " << c.name;
        }
    }
    const MemoryFields slab(ui::slab::kWindow.controls);
    EXPECT_EQ(slab.text("h"), "0");
    EXPECT_EQ(slab.text("a"), "35");
    EXPECT_EQ(slab.text("C1"), "C20");
    EXPECT_EQ(slab.text("m"), "");
}

TEST(MemoryFields, OpeningAgainUndoesEverythingARowDid)
{
    MemoryFields window(ui::tbeam::kWindow.controls);
    window.setText("h", "600");
    window.setText("t", "二类T形截面");
    window.setText("ml", "315");
    window.setSelected("Option2", true); // clears Option1, as a click does
    EXPECT_FALSE(window.isSelected("Option1"));
    window.setText("not-a-control", "x");
    window.printLine(" 210 ");
    window.message("按构造配筋");

    window.open();
    EXPECT_EQ(window.text("h"), "");
    EXPECT_EQ(window.text("t"), "T形梁截面类型");
    EXPECT_EQ(window.text("ml"), "");
    EXPECT_TRUE(window.isSelected("Option1"));
    EXPECT_FALSE(window.isSelected("Option2"));
    EXPECT_EQ(window.text("not-a-control"), "");
    EXPECT_TRUE(window.printed().empty());
    EXPECT_TRUE(window.messages().empty());

    // And again after a second row, which changes other controls.
    window.setText("a", "0.0648");
    window.open();
    EXPECT_EQ(window.text("a"), "");
    EXPECT_EQ(window.text("h"), "");
}

TEST(MemoryFields, FindsAControlByNameWhateverTheTextHoldingTheName)
{
    MemoryFields window(ui::shear::kWindow.controls);
    // The same address holding different names in turn must not mislead the lookup.
    std::string name = "tr";
    EXPECT_EQ(window.text(name), "1.5");
    name = "ss";
    window.setText(name, "204");
    name = "tr";
    EXPECT_EQ(window.text(name), "1.5");
    EXPECT_EQ(window.text("ss"), "204");
    EXPECT_EQ(window.find("Label20"), window.find(std::string("Label20")));
    EXPECT_EQ(window.find("Label2"), window.find(std::string("Label2")));
    EXPECT_NE(window.find("Label20"), window.find("Label2"));
    EXPECT_EQ(window.find("Label2x"), -1);
    EXPECT_EQ(window.find(""), -1);
}

// Names remembered by their address share a small table: many texts of the same names, at as
// many addresses, looked up in turn and again, each still finds its own control.
TEST(MemoryFields, ManyAddressesOfTheSameNamesEachFindTheirControl)
{
    MemoryFields window(ui::shear::kWindow.controls);
    std::vector<std::pair<std::string, int>> names;
    for (int copy = 0; copy < 100; ++copy)
        for (const ui::Control& c : ui::shear::kWindow.controls)
            if (c.kind != ui::Kind::Line && c.kind != ui::Kind::Picture)
                names.emplace_back(std::string(c.name), window.find(c.name));
    for (int round = 0; round < 2; ++round)
        for (const auto& [name, place] : names)
            ASSERT_EQ(window.find(name), place) << name << " round " << round;
    // A text handed over reads like one copied.
    window.takeText("tr", std::string("2.25"));
    EXPECT_EQ(window.text("tr"), "2.25");
}

// Rows of clicks on option buttons, by name and by place, with a window opened before each row:
// after every click exactly the choices a click would leave, and the opening ones after open(),
// two of them chosen at once as a table may open, and a button outside the table in the group.
TEST(MemoryFields, OptionButtonsFormOneGroupRowAfterRow)
{
    const std::array<ui::Control, 4> controls{{
        {.name = "A", .kind = ui::Kind::Option, .selected = true},
        {.name = "B", .kind = ui::Kind::Option},
        {.name = "box", .kind = ui::Kind::TextBox, .text = "7"},
        {.name = "C", .kind = ui::Kind::Option, .selected = true},
    }};
    const std::array<std::string_view, 4> options{"A", "B", "C", "outside"};
    const std::array<bool, 4> opening{true, false, true, false};
    MemoryFields window(controls);
    std::mt19937 random(0x0b7);
    for (int row = 0; row < 300; ++row) {
        window.open();
        std::array<bool, 4> expected = opening;
        const int clicks = static_cast<int>(random() % 5);
        for (int click = 0; click < clicks; ++click) {
            const std::size_t option = random() % options.size();
            const bool selected = random() % 4 != 0;
            const int place = window.find(options[option]);
            if (place >= 0 && random() % 2 == 0)
                window.setSelectedAt(place, selected);
            else
                window.setSelected(options[option], selected);
            if (selected)
                expected.fill(false);
            expected[option] = selected;
            for (std::size_t k = 0; k < options.size(); ++k)
                ASSERT_EQ(window.isSelected(options[k]), expected[k]) << "row " << row << ", " << options[k];
        }
        EXPECT_EQ(window.text("box"), "7");
    }
}

// A name remembered by the address of its text is still checked by length and bytes: the same
// bytes elsewhere find the control, a shorter name at the same address or a name's tail do not.
TEST(MemoryFields, ANameIsItsBytesNotItsAddress)
{
    MemoryFields window(ui::shear::kWindow.controls);
    for (const ui::Control& c : ui::shear::kWindow.controls) {
        if (c.kind == ui::Kind::Line || c.kind == ui::Kind::Picture)
            continue;
        const int place = window.find(c.name);
        ASSERT_GE(place, 0) << c.name;
        EXPECT_EQ(window.find(std::string(c.name)), place) << c.name;
        EXPECT_EQ(window.textAt(place), c.text) << c.name;
    }
    const char buffer[] = "Label20";
    window.setText(std::string_view(buffer, 7), "属于一般梁计算");
    EXPECT_EQ(window.text(std::string_view(buffer, 6)), window.text("Label2"));
    EXPECT_NE(window.text(std::string_view(buffer, 6)), "属于一般梁计算");
    EXPECT_EQ(window.text(std::string_view(buffer, 7)), "属于一般梁计算");
    EXPECT_EQ(window.text(std::string("Label20")), "属于一般梁计算");
    EXPECT_EQ(window.find(std::string_view(buffer + 5, 2)), -1);
}

// Texts set by copy, lent, or viewed from another control, row after row: each reads as set until
// the next open(), which brings the opening texts back; a copy or a move of the window keeps its
// own texts when the original's change; printed lines of any length come out as printed.
TEST(MemoryFields, TextsOfARowLastUntilTheNextAndCopiesKeepTheirOwn)
{
    MemoryFields window(ui::tbeam::kWindow.controls);
    const int height = window.find("h");
    const int sectionClass = window.find("t");
    ASSERT_GE(height, 0);
    ASSERT_GE(sectionClass, 0);
    for (int row = 0; row < 4; ++row) {
        window.open();
        const std::string cell = std::to_string(600 + row);
        const std::string caption = std::string(row % 2 == 0 ? 40 : 3, 'x') + std::to_string(row);
        window.lendTextAt(height, cell);
        window.setText("stray", "s");
        window.setTextAt(sectionClass, caption);
        window.setText("ml", window.textAt(sectionClass)); // a view of another control's text
        window.setText("t", window.textAt(sectionClass));  // and of its own
        window.setText("h", window.text("h") + "0");       // a lent text replaced by a copy
        window.printLine(std::string(row % 2 == 0 ? 3 : 50, 'p'));
        window.printLine("second");
        EXPECT_EQ(window.text("h"), cell + "0");
        EXPECT_EQ(window.text("t"), caption);
        EXPECT_EQ(window.text("ml"), caption);
        EXPECT_EQ(window.written(), (std::vector<std::string>{"h", "stray", "t", "ml"}));
        EXPECT_EQ(window.printed(), (std::vector<std::string>{std::string(row % 2 == 0 ? 3 : 50, 'p'), "second"}));

        MemoryFields copy = window;
        window.setText("t", "changed");
        window.setText("ml", "");
        EXPECT_EQ(copy.text("t"), caption);
        EXPECT_EQ(copy.text("ml"), caption);
        const MemoryFields moved = std::move(copy);
        EXPECT_EQ(moved.text("t"), caption);
        EXPECT_EQ(moved.text("h"), cell + "0");

        window.open();
        EXPECT_EQ(window.text("h"), "");
        EXPECT_EQ(window.text("t"), "T形梁截面类型");
        EXPECT_EQ(window.text("ml"), "");
        EXPECT_EQ(window.text("stray"), "");
        EXPECT_TRUE(window.written().empty());
        EXPECT_TRUE(window.printed().empty());
        EXPECT_EQ(moved.text("t"), caption);
    }
}

} // namespace
} // namespace zentorra

// The in-memory window the batch command and the tests run calculations in: built from the same
// controls table as the desktop window, and brought back to exactly that state before every row.

#include <gtest/gtest.h>

#include "ban_controls.h"
#include "core/fields.h"
#include "tt_controls.h"
#include "xzm_controls.h"

namespace zentorra {
namespace {

TEST(MemoryFields, OpensWithTheTextsAndChoicesOfItsTable)
{
    for (const ui::WindowDef* def : {&ui::ban::kWindow, &ui::tt::kWindow, &ui::xzm::kWindow}) {
        const MemoryFields window(def->controls);
        for (const ui::Control& c : def->controls) {
            if (c.kind == ui::Kind::Line || c.kind == ui::Kind::Picture)
                continue;
            EXPECT_EQ(window.text(c.name), c.text) << def->name << " " << c.name;
            EXPECT_EQ(window.isSelected(c.name), c.selected) << def->name << " " << c.name;
        }
    }
    const MemoryFields slab(ui::ban::kWindow.controls);
    EXPECT_EQ(slab.text("h"), "0");
    EXPECT_EQ(slab.text("a"), "35");
    EXPECT_EQ(slab.text("C1"), "C20");
    EXPECT_EQ(slab.text("m"), "");
}

TEST(MemoryFields, OpeningAgainUndoesEverythingARowDid)
{
    MemoryFields window(ui::tt::kWindow.controls);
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
    MemoryFields window(ui::xzm::kWindow.controls);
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

} // namespace
} // namespace zentorra

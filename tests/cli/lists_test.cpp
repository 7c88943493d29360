// How a table cell names a list entry: each window's own spelling of its grades, and the
// engineer's.

#include <gtest/gtest.h>

#include <array>

#include "forms/beam_controls.h"
#include "forms/shear_controls.h"
#include "forms/slab_controls.h"
#include "forms/tbeam_controls.h"
#include "table/lists.h"

namespace zentorra::batch {
namespace {

std::span<const std::string_view> entriesOf(const ui::WindowDef& window, std::string_view list)
{
    const ui::Control* control = ui::findControl(window, list);
    EXPECT_NE(control, nullptr) << list;
    return control ? control->entries : std::span<const std::string_view>{};
}

struct MatchCase {
    const ui::WindowDef* window;
    const char* list;
    const char* cell;
    int index;
};

constexpr int kNotPicked = ListMatcher::kNotPicked;
constexpr int kNoMatch = ListMatcher::kNoMatch;

constexpr std::array<ListAlias, 3> kDiameters{{{"6", 0}, {"8", 1}, {"10", 2}}};
constexpr std::array<ListAlias, 1> kConcentrated{{{"集中力", 1}}};

class ListCells : public testing::TestWithParam<MatchCase> {};

TEST_P(ListCells, NameTheEntryTheEngineerMeans)
{
    const MatchCase& c = GetParam();
    const std::string_view list = c.list;
    std::span<const ListAlias> aliases;
    if (c.window == &ui::shear::kWindow && list == "c5")
        aliases = kDiameters;
    if (c.window == &ui::shear::kWindow && list == "c4")
        aliases = kConcentrated;
    const ListMatcher matcher(entriesOf(*c.window, list), aliases);
    EXPECT_EQ(matcher.match(c.cell), c.index) << c.window->name << " " << c.list << " \"" << c.cell << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListCells,
    testing::Values(
        // Empty or blank: never picked; anything else must name an entry.
        MatchCase{&ui::slab::kWindow, "C1", "", kNotPicked}, MatchCase{&ui::slab::kWindow, "C1", " \t　", kNotPicked},
        MatchCase{&ui::slab::kWindow, "C1", "C35", 3}, MatchCase{&ui::slab::kWindow, "C1", " C 25 ", 1},
        MatchCase{&ui::slab::kWindow, "C1", "C40", kNoMatch}, MatchCase{&ui::slab::kWindow, "C1", "c20", kNoMatch},
        // The slab's steel list stops at II.
        MatchCase{&ui::slab::kWindow, "C2", "Ⅱ", 1}, MatchCase{&ui::slab::kWindow, "C2", "III", kNoMatch},
        // The beam mixes Roman numeral characters with Latin letters; either spelling finds each.
        MatchCase{&ui::beam::kWindow, "C2", "I", 0}, MatchCase{&ui::beam::kWindow, "C2", "Ⅱ", 1},
        MatchCase{&ui::beam::kWindow, "C2", "Ⅲ", 2}, MatchCase{&ui::beam::kWindow, "C2", "III", 2},
        MatchCase{&ui::beam::kWindow, "C2", "IV", kNoMatch}, MatchCase{&ui::beam::kWindow, "C2", "2", kNoMatch},
        // The T-beam pads its entries with blanks and ideographic spaces.
        MatchCase{&ui::tbeam::kWindow, "C1", "C30", 2}, MatchCase{&ui::tbeam::kWindow, "C1", "  C30", 2},
        MatchCase{&ui::tbeam::kWindow, "C2", "III", 2}, MatchCase{&ui::tbeam::kWindow, "C2", "　　Ⅰ", 0},
        // The shear window: padded grades, diameters with or without φ, the load type short or whole.
        MatchCase{&ui::shear::kWindow, "C3", "III", 2}, MatchCase{&ui::shear::kWindow, "C2", " III", 2},
        MatchCase{&ui::shear::kWindow, "c5", "φ10", 2}, MatchCase{&ui::shear::kWindow, "c5", "8", 1},
        MatchCase{&ui::shear::kWindow, "c5", "12", kNoMatch}, MatchCase{&ui::shear::kWindow, "c4", "是", 0},
        MatchCase{&ui::shear::kWindow, "c4", "   是", 0}, MatchCase{&ui::shear::kWindow, "c4", "集中力", 1},
        MatchCase{&ui::shear::kWindow, "c4", "不,集中力", 1}, MatchCase{&ui::shear::kWindow, "c4", "否", kNoMatch}));

// A matcher keeps a scratch text between cells; each cell, in any order, still gets its own answer.
TEST(ListMatcher, AnswersTheSameWhenCellsRepeat)
{
    const std::span<const std::string_view> entries = entriesOf(ui::shear::kWindow, "c5");
    const ListMatcher reused(entries, kDiameters);
    const char* const cells[] = {"φ6", "6", "8", "φ8", "10", "φ10", "", " ", "12", "φ 8", "8 ", "６", "φ12"};
    for (int round = 0; round < 3; ++round) {
        for (const char* cell : cells) {
            const ListMatcher fresh(entries, kDiameters);
            EXPECT_EQ(reused.match(cell), fresh.match(cell)) << "\"" << cell << "\" round " << round;
        }
    }
    EXPECT_EQ(reused.match("φ 8"), 1);
    EXPECT_EQ(reused.match("６"), kNoMatch); // a full-width digit is no diameter
}

// Where two entries fold alike, a cell spelled exactly as one of them names that one; a cell
// spelled as neither names the first.
TEST(ListMatcher, PrefersTheEntrySpelledExactly)
{
    constexpr std::array<std::string_view, 3> entries{"  I", "I", " II"};
    const ListMatcher matcher(entries);
    EXPECT_EQ(matcher.match("  I"), 0);
    EXPECT_EQ(matcher.match("I"), 1);
    EXPECT_EQ(matcher.match(" I"), 0);
    EXPECT_EQ(matcher.match("II"), 2);
}

TEST(FoldListText, DropsBlanksAndSpellsRomanNumeralsInLatin)
{
    EXPECT_EQ(foldListText("　　Ⅲ"), "III");
    EXPECT_EQ(foldListText(" \tC 2 0"), "C20");
    EXPECT_EQ(foldListText("ⅠⅡ"), "III");
    EXPECT_EQ(foldListText("φ6"), "φ6");
}

} // namespace
} // namespace zentorra::batch

#pragma once

// How a table cell names an entry of a window's drop-down list: the engineer writes the grade as
// he would say it ("C25", "II", "φ8"), not as the list happens to pad or spell it.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/wiring.h"

namespace zentorra::batch {

// A further spelling of one entry, compared after the same folding as the entries.
using ListAlias = wiring::EntryAlias;

// Appends to `out` the text with blanks, tabs and ideographic spaces dropped and the Roman numeral
// characters Ⅰ Ⅱ Ⅲ spelled with Latin capitals: "　　Ⅱ" and "  II" both fold to "II".
void foldListText(std::string_view text, std::string& out);
std::string foldListText(std::string_view text);

// The entries of one list, folded once.
class ListMatcher {
public:
    static constexpr int kNotPicked = -1; // the cell is empty, or blanks only
    static constexpr int kNoMatch = -2;   // the cell names no entry

    ListMatcher(std::span<const std::string_view> entries, std::span<const ListAlias> aliases = {});

    // The index of the entry the cell names, kNotPicked or kNoMatch.
    int match(std::string_view cell) const;

private:
    std::vector<std::string_view> entries_;              // the entries as the list spells them
    std::vector<std::pair<std::string, int>> spellings_; // folded text and entry index
    bool entriesFoldApart_ = true;                       // no two entries fold to the same text
    mutable std::string scratch_;
};

} // namespace zentorra::batch

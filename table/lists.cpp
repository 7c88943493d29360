#include "table/lists.h"

namespace zentorra::batch {

namespace {

// List cells are a few bytes long: a byte loop beats a call to memcmp.
bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Whether folding leaves the text as it is: no blank, no tab, and no lead byte of the ideographic
// space (E3) or of Ⅰ Ⅱ Ⅲ (E2). Most cells are such, and are then compared without a copy.
bool foldsToItself(std::string_view text)
{
    for (const char c : text)
        if (c == ' ' || c == '\t' || c == '\xE3' || c == '\xE2')
            return false;
    return true;
}

} // namespace

void foldListText(std::string_view text, std::string& out)
{
    static constexpr std::string_view kIdeographicSpace = "\u3000";
    static constexpr std::string_view kRoman[] = {"\u2160", "\u2161", "\u2162"}; // Ⅰ Ⅱ Ⅲ
    static constexpr std::string_view kLatin[] = {"I", "II", "III"};

    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.starts_with(kIdeographicSpace)) {
            i += kIdeographicSpace.size();
            continue;
        }
        bool roman = false;
        for (std::size_t k = 0; k < 3 && !roman; ++k) {
            if (rest.starts_with(kRoman[k])) {
                out += kLatin[k];
                i += kRoman[k].size();
                roman = true;
            }
        }
        if (!roman) {
            out += c;
            ++i;
        }
    }
}

std::string foldListText(std::string_view text)
{
    std::string folded;
    foldListText(text, folded);
    return folded;
}

ListMatcher::ListMatcher(std::span<const std::string_view> entries, std::span<const ListAlias> aliases)
    : entries_(entries.begin(), entries.end())
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        spellings_.emplace_back(foldListText(entries[i]), static_cast<int>(i));
    for (const ListAlias& alias : aliases)
        spellings_.emplace_back(foldListText(alias.text), alias.index);
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (spellings_[i].first == spellings_[j].first)
                entriesFoldApart_ = false;
}

int ListMatcher::match(std::string_view cell) const
{
    if (cell.empty())
        return kNotPicked;
    // A cell spelled exactly as an entry names that entry, even where another folds alike. When
    // no two entries fold alike, the folded spellings find the same entry.
    if (!entriesFoldApart_)
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (sameText(entries_[i], cell))
                return static_cast<int>(i);
    std::string_view folded = cell;
    if (!foldsToItself(cell)) {
        scratch_.clear();
        foldListText(cell, scratch_);
        folded = scratch_;
    }
    if (folded.empty())
        return kNotPicked;
    for (const auto& [spelling, index] : spellings_)
        if (sameText(spelling, folded))
            return index;
    return kNoMatch;
}

} // namespace zentorra::batch

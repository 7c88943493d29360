#include "core/memory_fields.h"

#include <algorithm>
#include <bit>

#include "core/inlining.h"

namespace zentorra {

namespace {

// Control names are a few bytes long: a byte loop beats a call to memcmp.
bool sameBytes(const char* a, const char* b, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// A name's length with its first and last two bytes, spread by a multiplicative hash: the names
// of one window differ there ("Label20", "Label21", "Text1").
std::uint64_t contentHash(std::string_view name)
{
    std::uint64_t key = name.size();
    if (!name.empty()) {
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint64_t>(static_cast<unsigned char>(name[i]));
        };
        key |= byte(0) << 16 | byte(name.size() - 1) << 24 | byte(name.size() >= 2 ? name.size() - 2 : 0) << 32;
    }
    return key * 0x9E3779B97F4A7C15ull;
}

} // namespace

MemoryFields::MemoryFields(std::map<std::string, std::string, std::less<>> texts) : Fields(KeptRecorder{})
{
    for (auto& [name, text] : texts)
        strays_.emplace(name, Stray{std::move(text)});
}

MemoryFields::MemoryFields(std::span<const ui::Control> controls) : Fields(KeptRecorder{})
{
    for (const ui::Control& c : controls) {
        if (c.kind == ui::Kind::Line || c.kind == ui::Kind::Picture)
            continue;
        if (c.kind == ui::Kind::Option)
            options_.push_back(static_cast<int>(slots_.size()));
        slots_.push_back(Slot{c.name, c.text, c.kind, c.selected, c.selected, 0, generation_, ShownText(c.text)});
    }
    if (slots_.empty())
        return;
    // A quarter full at most, so that a probe mostly stops at the first or second entry. The
    // first slot of a name comes first in its probe sequence, so it is the one found.
    std::size_t size = 16;
    while (size < 4 * slots_.size())
        size *= 2;
    byContent_.assign(size, 0);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        std::size_t at = contentHash(slots_[i].name) >> (64 - std::countr_zero(size));
        while (byContent_[at] != 0)
            at = (at + 1) & (size - 1);
        byContent_[at] = static_cast<std::uint32_t>(i + 1);
    }
}

void MemoryFields::open()
{
    ++generation_;
    writes_ = 0;
    if (!strays_.empty())
        strays_.clear();
    if (!printed_.empty())
        recycle(printed_);
    if (!messages_.empty())
        recycle(messages_);
    checks_.clear();
}

// Literals of one file lie a few bytes apart: a multiplicative hash spreads them. The index is
// the first entry of the address's set of two.
inline std::size_t MemoryFields::rememberedIndex(const char* data)
{
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data));
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> (64 - kRememberedBits)) & ~std::size_t{1};
}

// Inline in this file: every read and write by name of a calculation starts with it. It calls
// nothing, so that a by-name call that finds its slot here saves no registers: the rest is in
// functions it ends by calling.
// The set's second entry is looked at only after a miss, by findByContent.
inline const MemoryFields::Slot* MemoryFields::remembered(std::string_view control) const
{
    return rememberedIn(remembered_[rememberedIndex(control.data())], control);
}

inline const MemoryFields::Slot* MemoryFields::rememberedIn(const Remembered& entry, std::string_view control) const
{
    if (entry.data != control.data() || entry.size != control.size())
        return nullptr;
    // The text at an address may change (a string reused for another name), so the bytes are
    // checked, unless the name is the very text of the table, which never changes.
    const Slot& slot = slots_[static_cast<std::size_t>(entry.place)];
    if (slot.name.data() == control.data() || sameBytes(slot.name.data(), control.data(), control.size()))
        return &slot;
    return nullptr;
}

ZENTORRA_OUT_OF_LINE int MemoryFields::findByContent(std::string_view control) const
{
    if (const Slot* slot = rememberedIn(remembered_[rememberedIndex(control.data()) + 1], control))
        return static_cast<int>(slot - slots_.data());
    if (byContent_.empty())
        return -1;
    const std::size_t mask = byContent_.size() - 1;
    for (std::size_t at = contentHash(control) >> (64 - std::countr_zero(byContent_.size()));; at = (at + 1) & mask) {
        const int place = static_cast<int>(byContent_[at]) - 1;
        if (place < 0)
            return -1;
        if (slots_[static_cast<std::size_t>(place)].name == control) {
            // The newest first; the one it moves aside stays found.
            Remembered* set = &remembered_[rememberedIndex(control.data())];
            set[1] = set[0];
            set[0] = Remembered{control.data(), static_cast<std::uint32_t>(control.size()), place};
            return place;
        }
    }
}

int MemoryFields::find(std::string_view control) const
{
    if (const Slot* slot = remembered(control))
        return static_cast<int>(slot - slots_.data());
    return findByContent(control);
}

void MemoryFields::setTextAt(int place, std::string_view text)
{
    if (Slot* slot = slotToWrite(place))
        slot->text.copy(text);
}

std::vector<std::string> MemoryFields::written() const
{
    std::vector<std::pair<std::uint32_t, std::string_view>> writes;
    for (const Slot& slot : slots_)
        if (slot.generation == generation_ && slot.writtenAt != 0)
            writes.emplace_back(slot.writtenAt, slot.name);
    for (const auto& [name, stray] : strays_)
        if (stray.writtenAt != 0)
            writes.emplace_back(stray.writtenAt, name);
    std::sort(writes.begin(), writes.end());
    std::vector<std::string> names;
    for (const auto& write : writes)
        names.emplace_back(write.second);
    return names;
}

void MemoryFields::clearOtherOptions(const void* keep)
{
    for (const int place : options_) {
        Slot& other = slots_[static_cast<std::size_t>(place)];
        if (&other != keep && shownSelected(other))
            thisRow(other).selected = false;
    }
    for (auto& [name, stray] : strays_)
        if (&stray != keep)
            stray.selected = false;
}

void MemoryFields::setSelectedAt(int place, bool selected)
{
    if (FaultTrap::dropsEffects())
        return;
    Slot& slot = slots_[static_cast<std::size_t>(place)];
    if (selected && slot.kind == ui::Kind::Option)
        clearOtherOptions(&slot);
    thisRow(slot).selected = selected;
}

void MemoryFields::addLine(std::vector<std::string>& lines, std::string_view line)
{
    if (spareLines_.empty()) {
        lines.emplace_back(line);
        return;
    }
    lines.push_back(std::move(spareLines_.back()));
    spareLines_.pop_back();
    lines.back().assign(line);
}

void MemoryFields::recycle(std::vector<std::string>& lines)
{
    for (std::string& line : lines)
        spareLines_.push_back(std::move(line));
    lines.clear();
}

// Out of the by-name calls, which then need no registers saved for the map on their hot path.
ZENTORRA_OUT_OF_LINE const MemoryFields::Stray* MemoryFields::findStray(std::string_view control) const
{
    const auto it = strays_.find(control);
    return it == strays_.end() ? nullptr : &it->second;
}

ZENTORRA_OUT_OF_LINE MemoryFields::Stray& MemoryFields::strayToWrite(std::string_view control)
{
    auto it = strays_.find(control);
    if (it == strays_.end())
        it = strays_.emplace(std::string(control), Stray{}).first;
    return it->second;
}

std::string MemoryFields::text(std::string_view control) const
{
    const int place = find(control);
    if (place >= 0)
        return std::string(shownText(slots_[static_cast<std::size_t>(place)]));
    const Stray* const stray = findStray(control);
    return stray ? stray->text : std::string();
}

bool MemoryFields::viewText(std::string_view control, std::string_view& text) const
{
    if (const Slot* slot = remembered(control)) {
        text = shownText(*slot);
        return true;
    }
    return viewTextByContent(control, text);
}

ZENTORRA_OUT_OF_LINE bool MemoryFields::viewTextByContent(std::string_view control, std::string_view& text) const
{
    const int place = findByContent(control);
    if (place >= 0) {
        text = shownText(slots_[static_cast<std::size_t>(place)]);
        return true;
    }
    const Stray* const stray = findStray(control);
    text = stray ? std::string_view(stray->text) : std::string_view();
    return true;
}

void MemoryFields::setText(std::string_view control, std::string_view text)
{
    if (const Slot* slot = remembered(control))
        return setTextAt(static_cast<int>(slot - slots_.data()), text);
    setTextByContent(control, text);
}

void MemoryFields::takeText(std::string_view control, std::string&& text)
{
    const Slot* slot = remembered(control);
    if (!slot)
        return setTextByContent(control, text);
    if (Slot* written = slotToWrite(static_cast<int>(slot - slots_.data())))
        written->text.take(std::move(text));
}

ZENTORRA_OUT_OF_LINE void MemoryFields::setTextByContent(std::string_view control, std::string_view text)
{
    const int place = findByContent(control);
    if (place >= 0) {
        setTextAt(place, text);
        return;
    }
    if (FaultTrap::dropsEffects())
        return;
    Stray& stray = strayToWrite(control);
    stray.text.assign(text);
    if (stray.writtenAt == 0)
        stray.writtenAt = ++writes_;
}

bool MemoryFields::isSelected(std::string_view option) const
{
    const int place = find(option);
    if (place >= 0)
        return shownSelected(slots_[static_cast<std::size_t>(place)]);
    const Stray* const stray = findStray(option);
    return stray && stray->selected;
}

void MemoryFields::setSelected(std::string_view option, bool selected)
{
    const int place = find(option);
    if (place >= 0) {
        setSelectedAt(place, selected);
        return;
    }
    if (FaultTrap::dropsEffects())
        return;
    Stray& stray = strayToWrite(option);
    if (selected)
        clearOtherOptions(&stray);
    stray.selected = selected;
}

} // namespace zentorra

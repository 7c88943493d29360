#include "fields.h"

#include <algorithm>

namespace zentorra {

namespace {

// A control's text read by `tryRead`; a fault names the control, raised once. The text is viewed
// where the fields hold it, and copied only where they must make it.
template <typename T, typename TryRead> T readControl(const Fields& fields, std::string_view control, TryRead tryRead)
{
    T value{};
    Fault fault;
    {
        std::string_view text;
        if (fields.viewText(control, text)) {
            fault = tryRead(text, value);
        } else {
            const std::string made = fields.text(control);
            fault = tryRead(made, value);
        }
    }
    // Raised where nothing is left to destroy on the way out: an unwinding that stops to clean up
    // a frame costs as much again.
    if (fault)
        raiseFault(*fault, control);
    return value;
}

} // namespace

double readStrictReal(const Fields& fields, std::string_view control)
{
    return readControl<double>(fields, control, tryStrictReal);
}

double readLeadingReal(const Fields& fields, std::string_view control)
{
    return readControl<double>(fields, control, tryLeadingReal);
}

float readStrictSingle(const Fields& fields, std::string_view control)
{
    return readControl<float>(fields, control, tryStrictSingle);
}

std::int16_t readStrictInt16(const Fields& fields, std::string_view control)
{
    return readControl<std::int16_t>(fields, control, tryStrictInt16);
}

Checked readStrictValue(const Fields& fields, std::string_view control)
{
    return Checked(readStrictReal(fields, control), control);
}

Checked readLeadingValue(const Fields& fields, std::string_view control)
{
    return Checked(readLeadingReal(fields, control), control);
}

Checked readShownValue(const Fields& fields, std::string_view control)
{
    return Checked(readControl<double>(fields, control, tryLeadingShownReal), control);
}

MemoryFields::MemoryFields(std::map<std::string, std::string, std::less<>> texts)
{
    for (auto& [name, text] : texts)
        strays_.emplace(name, Stray{std::move(text)});
}

MemoryFields::MemoryFields(std::span<const ui::Control> controls)
{
    for (const ui::Control& c : controls) {
        if (c.kind == ui::Kind::Line || c.kind == ui::Kind::Picture)
            continue;
        slots_.push_back(
            Slot{c.name, headOf(c.name), c.kind, c.text, c.selected, std::string(c.text), c.selected, false, false});
    }
}

std::uint64_t MemoryFields::headOf(std::string_view name)
{
    // Up to seven bytes of the name and its length in the eighth: control names are a few bytes
    // long, so this one number mostly is the name.
    std::uint64_t head = std::min<std::size_t>(name.size(), 255);
    const std::size_t n = std::min<std::size_t>(name.size(), 7);
    for (std::size_t i = 0; i < n; ++i)
        head |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])) << (8 * (i + 1));
    return head;
}

bool MemoryFields::names(const Slot& slot, std::string_view control, std::uint64_t head)
{
    if (slot.head != head)
        return false;
    if (control.size() <= 7)
        return true;
    return slot.name == control;
}

void MemoryFields::open()
{
    for (const int place : changed_) {
        Slot& slot = slots_[static_cast<std::size_t>(place)];
        slot.text.assign(slot.openingText);
        slot.selected = slot.openingSelected;
        slot.changed = false;
        slot.written = false;
    }
    changed_.clear();
    written_.clear();
    if (!strays_.empty())
        strays_.clear();
    printed_.clear();
    messages_.clear();
}

int MemoryFields::find(std::string_view control) const
{
    if (slots_.empty())
        return -1;
    const std::uint64_t head = headOf(control);
    // Literals of one file lie a few bytes apart: a multiplicative hash spreads them.
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(control.data()));
    Remembered& remembered = remembered_[(address * 0x9E3779B97F4A7C15ull) >> 56];
    // A hit is checked against the name, since the text at an address may change.
    if (remembered.data == control.data() && remembered.place >= 0 &&
        names(slots_[static_cast<std::size_t>(remembered.place)], control, head))
        return remembered.place;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (names(slots_[i], control, head)) {
            remembered = Remembered{control.data(), static_cast<int>(i)};
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MemoryFields::touch(Slot& slot)
{
    if (!slot.changed) {
        slot.changed = true;
        changed_.push_back(static_cast<int>(&slot - slots_.data()));
    }
}

void MemoryFields::setTextAt(int place, std::string_view text)
{
    if (FaultTrap::dropsEffects())
        return;
    Slot& slot = slots_[static_cast<std::size_t>(place)];
    touch(slot);
    if (!slot.written) {
        slot.written = true;
        written_.push_back(slot.name);
    }
    slot.text.assign(text);
}

void MemoryFields::clearOtherOptions(const void* keep)
{
    for (Slot& other : slots_) {
        if (&other != keep && other.kind == ui::Kind::Option && other.selected) {
            touch(other);
            other.selected = false;
        }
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
    touch(slot);
    slot.selected = selected;
}

std::string MemoryFields::text(std::string_view control) const
{
    const int place = find(control);
    if (place >= 0)
        return slots_[static_cast<std::size_t>(place)].text;
    const auto it = strays_.find(control);
    return it == strays_.end() ? std::string() : it->second.text;
}

bool MemoryFields::viewText(std::string_view control, std::string_view& text) const
{
    const int place = find(control);
    if (place >= 0) {
        text = slots_[static_cast<std::size_t>(place)].text;
        return true;
    }
    const auto it = strays_.find(control);
    text = it == strays_.end() ? std::string_view() : std::string_view(it->second.text);
    return true;
}

void MemoryFields::setText(std::string_view control, std::string_view text)
{
    const int place = find(control);
    if (place >= 0) {
        setTextAt(place, text);
        return;
    }
    if (FaultTrap::dropsEffects())
        return;
    auto it = strays_.find(control);
    if (it == strays_.end())
        it = strays_.emplace(std::string(control), Stray{}).first;
    it->second.text.assign(text);
    if (!it->second.written) {
        it->second.written = true;
        written_.push_back(it->first);
    }
}

bool MemoryFields::isSelected(std::string_view option) const
{
    const int place = find(option);
    if (place >= 0)
        return slots_[static_cast<std::size_t>(place)].selected;
    const auto it = strays_.find(option);
    return it != strays_.end() && it->second.selected;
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
    auto it = strays_.find(option);
    if (it == strays_.end())
        it = strays_.emplace(std::string(option), Stray{}).first;
    if (selected)
        clearOtherOptions(&it->second);
    it->second.selected = selected;
}

} // namespace zentorra

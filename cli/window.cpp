/*
 * Keeps one slot per control of a window definition, in table order. Lookups go by name through
 * find(), which first tries a 256-entry cache keyed by the address of the name's characters and
 * falls back to a linear scan comparing packed name heads. Every setter marks its slot changed
 * through touch(), so open() resets only those slots. Names the table lacks go to a side map for
 * text, while option names it lacks are ignored. Printed lines and messages are collected until
 * the next open().
 */
#include "window.h"

#include <algorithm>

namespace zentorra::batch {

MemoryWindow::MemoryWindow(const ui::WindowDef& window)
{
    for (const ui::Control& c : window.controls) {
        // Lines and pictures get no slot, so find() never returns them and text set under their
        // names goes to strays_.
        if (c.kind == ui::Kind::Line || c.kind == ui::Kind::Picture)
            continue;
        slots_.push_back(
            Slot{c.name, headOf(c.name), c.kind, c.text, c.selected, std::string(c.text), c.selected, false});
    }
}

// For "h0" the length 2 sits in the low byte, 'h' (0x68) in the next and '0' (0x30) above it,
// giving 0x306802.
std::uint64_t MemoryWindow::headOf(std::string_view name)
{
    // Up to seven bytes of the name and its length in the eighth: control names are a few bytes
    // long, so this one number mostly is the name.
    std::uint64_t head = std::min<std::size_t>(name.size(), 255);
    const std::size_t n = std::min<std::size_t>(name.size(), 7);
    for (std::size_t i = 0; i < n; ++i)
        head |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])) << (8 * (i + 1));
    return head;
}

bool MemoryWindow::names(const Slot& slot, std::string_view control, std::uint64_t head)
{
    if (slot.head != head)
        return false;
    // A name of seven bytes or fewer is held whole in its head, so equal heads mean equal names;
    // longer names need a full comparison.
    if (control.size() <= 7)
        return true;
    return slot.name == control;
}

void MemoryWindow::open()
{
    // Slots never touched since the last open() still hold their opening state and are skipped.
    for (const int place : changed_) {
        Slot& slot = slots_[static_cast<std::size_t>(place)];
        slot.text.assign(slot.openingText);
        slot.selected = slot.openingSelected;
        slot.changed = false;
    }
    changed_.clear();
    if (!strays_.empty())
        strays_.clear();
    printed_.clear();
    messages_.clear();
}

int MemoryWindow::find(std::string_view control) const
{
    const std::uint64_t head = headOf(control);
    // Literals of one file lie a few bytes apart: a multiplicative hash spreads them.
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(control.data()));
    // The top 8 bits of the product pick one of the 256 entries.
    Remembered& remembered = remembered_[(address * 0x9E3779B97F4A7C15ull) >> 56];
    // A hit is checked against the name, since the text at an address may change.
    if (remembered.data == control.data() && remembered.place >= 0 &&
        names(slots_[static_cast<std::size_t>(remembered.place)], control, head))
        return remembered.place;
    // The first matching slot wins. A name no slot holds is not cached and is scanned for on every
    // call.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (names(slots_[i], control, head)) {
            // A different name that hashes to the same entry simply replaces it.
            remembered = Remembered{control.data(), static_cast<int>(i)};
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MemoryWindow::touch(Slot& slot)
{
    if (!slot.changed) {
        slot.changed = true;
        // The place is taken from the pointer difference; slots_ does not grow after construction,
        // so the pointer stays inside it.
        changed_.push_back(static_cast<int>(&slot - slots_.data()));
    }
}

void MemoryWindow::setTextAt(int place, std::string_view text)
{
    Slot& slot = slots_[static_cast<std::size_t>(place)];
    touch(slot);
    slot.text.assign(text);
}

void MemoryWindow::setSelectedAt(int place, bool selected)
{
    Slot& slot = slots_[static_cast<std::size_t>(place)];
    // Selecting one option clears the others of the window's group, as a click does.
    if (selected && slot.kind == ui::Kind::Option) {
        for (Slot& other : slots_) {
            if (other.kind == ui::Kind::Option && other.selected) {
                // Cleared options are touched as well, so open() restores their opening choice.
                touch(other);
                other.selected = false;
            }
        }
    }
    touch(slot);
    slot.selected = selected;
}

std::string MemoryWindow::text(std::string_view control) const
{
    const int place = find(control);
    if (place >= 0)
        return slots_[static_cast<std::size_t>(place)].text;
    // The transparent comparator lets the view be looked up without building a string.
    const auto it = strays_.find(control);
    return it == strays_.end() ? std::string() : it->second;
}

void MemoryWindow::setText(std::string_view control, std::string_view text)
{
    const int place = find(control);
    if (place >= 0)
        setTextAt(place, text);
    else
        strays_.insert_or_assign(std::string(control), std::string(text));
}

bool MemoryWindow::isSelected(std::string_view option) const
{
    const int place = find(option);
    return place >= 0 && slots_[static_cast<std::size_t>(place)].selected;
}

void MemoryWindow::setSelected(std::string_view option, bool selected)
{
    const int place = find(option);
    // Unlike setText, an unknown name is dropped rather than stored.
    if (place >= 0)
        setSelectedAt(place, selected);
}

} // namespace zentorra::batch

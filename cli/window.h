#pragma once

// A calculation window held in memory, built from the same controls table as the desktop window:
// every text box, label and list starts with its opening text and every option button with its
// opening choice. open() brings a window that has computed back to how it was first opened,
// touching only the controls that changed, so that a table of many rows costs no rebuilding.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/fields.h"
#include "ui/controls.h"

namespace zentorra::batch {

class MemoryWindow final : public Fields {
public:
    explicit MemoryWindow(const ui::WindowDef& window);

    // Opening texts and choices back, nothing printed, no message shown.
    void open();

    // The place of a control in this window, or -1; the by-place calls skip the name lookup.
    int find(std::string_view control) const;
    const std::string& textAt(int place) const { return slots_[static_cast<std::size_t>(place)].text; }
    void setTextAt(int place, std::string_view text);
    void setSelectedAt(int place, bool selected);

    std::string text(std::string_view control) const override;
    void setText(std::string_view control, std::string_view text) override;
    bool isSelected(std::string_view option) const override;
    void setSelected(std::string_view option, bool selected) override;
    void printLine(std::string_view line) override { printed_.emplace_back(line); }
    void clearPrinted() override { printed_.clear(); }
    void message(std::string_view text) override { messages_.emplace_back(text); }

    const std::vector<std::string>& printed() const { return printed_; }
    const std::vector<std::string>& messages() const { return messages_; }

private:
    struct Slot {
        std::string_view name;
        std::uint64_t head; // headOf(name)
        ui::Kind kind;
        std::string_view openingText;
        bool openingSelected;
        std::string text;
        bool selected;
        bool changed;
    };

    static std::uint64_t headOf(std::string_view name);
    static bool names(const Slot& slot, std::string_view control, std::uint64_t head);
    void touch(Slot& slot);

    // The handlers name their controls with string literals, whose addresses never change: a
    // name met before is found again by its address and one comparison, without a search.
    struct Remembered {
        const char* data = nullptr;
        int place = -1;
    };
    static constexpr std::size_t kRemembered = 256; // the hash keeps the top 8 bits
    mutable std::array<Remembered, kRemembered> remembered_{};

    std::vector<Slot> slots_;
    std::vector<int> changed_; // places of the slots changed since open()
    // Text set under a name the table does not hold, kept as in-memory fields keep any name; no
    // calculation writes one.
    std::map<std::string, std::string, std::less<>> strays_;
    std::vector<std::string> printed_;
    std::vector<std::string> messages_;
};

} // namespace zentorra::batch

#pragma once

// A window held in memory, for the batch command, the tests, the fuzz targets and the page.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/calc_fault.h"
#include "core/checks.h"
#include "core/fields.h"
#include "forms/controls.h"

namespace zentorra {

// A window held in memory. Built from a controls table, every text box, label and list starts
// with its opening text and every option button with its opening choice, and open() brings it
// back to that at once, whatever changed, so that a table of many rows costs no rebuilding. A
// name the table does not hold is kept as any text: built without a table (or from a map of
// texts) it holds whatever it is given. Selecting one option button clears the window's other
// options, as a click does, since the options of one window form one group. Every change is
// dropped while a FaultTrap on this thread holds a fault, so that a calculation leaves what it
// had done up to its fault.
//
// The batch runs a calculation through this class millions of times, so the calls a calculation
// makes on every row (finding a control by name, viewing and setting its text) are kept to a
// few instructions, and the strings of one row keep their buffers for the next.
class MemoryFields : public Fields {
public:
    MemoryFields() : Fields(KeptRecorder{}) {}
    explicit MemoryFields(std::map<std::string, std::string, std::less<>> texts);
    explicit MemoryFields(std::span<const ui::Control> controls); // a window's controls table

    // Opening texts and choices back, nothing printed, no message shown, nothing written.
    void open();

    // The place of a table control, or -1; the by-place calls skip the name lookup.
    int find(std::string_view control) const;
    std::string_view textAt(int place) const { return shownText(slots_[static_cast<std::size_t>(place)]); }
    void setTextAt(int place, std::string_view text);
    // setTextAt without a copy: the control shows the caller's bytes, which must stay as they are
    // until open() or the next write to that control (a table cell during its row, a constant).
    // Inline: the batch lends every input cell of every row.
    void lendTextAt(int place, std::string_view text)
    {
        if (Slot* slot = slotToWrite(place))
            slot->text.lend(text);
    }
    void setSelectedAt(int place, bool selected);

    std::string text(std::string_view control) const override;
    bool viewText(std::string_view control, std::string_view& text) const override;
    void setText(std::string_view control, std::string_view text) override;
    void takeText(std::string_view control, std::string&& text) override;
    bool isSelected(std::string_view option) const override;
    void setSelected(std::string_view option, bool selected) override;
    void printLine(std::string_view line) override
    {
        if (!FaultTrap::dropsEffects())
            addLine(printed_, line);
    }
    void clearPrinted() override
    {
        if (!FaultTrap::dropsEffects())
            recycle(printed_);
    }
    void message(std::string_view text) override
    {
        if (!FaultTrap::dropsEffects())
            addLine(messages_, text);
    }
    // Final: a recorder is set with setSheetRecorder, where recorder() reads it inline.
    SheetRecorder* sheetRecorder() const final { return keptRecorder(); }
    void checked(std::span<const checks::Outcome> outcomes) override
    {
        if (!FaultTrap::dropsEffects())
            checks_.assign(outcomes.begin(), outcomes.end());
    }

    // Where the calculations run on this window record their sheets; nullptr (the default): nowhere.
    void setSheetRecorder(SheetRecorder* recorder) { keepRecorder(recorder); }

    const std::vector<std::string>& printed() const { return printed_; }
    const std::vector<std::string>& messages() const { return messages_; }
    // The checks the last calculation judged since open(); empty when it stopped before them.
    const std::vector<checks::Outcome>& judged() const { return checks_; }
    // Controls whose text was set since construction or open(), in the order of their first write.
    std::vector<std::string> written() const;

private:
    // The text a control shows: a view of bytes that outlive it (its opening text in the table, a
    // lent text) or of its own copy, whose buffer is kept from row to row. A copy or move of it
    // views its own copy where the original viewed the original's.
    class ShownText {
    public:
        explicit ShownText(std::string_view lent) : view_(lent) {}
        ShownText(const ShownText& other) : owned_(other.owned_), view_(other.owns() ? owned_ : other.view_) {}
        ShownText(ShownText&& other) noexcept : view_(other.view_)
        {
            const bool owns = other.owns();
            owned_ = std::move(other.owned_);
            if (owns)
                view_ = owned_;
        }
        ShownText& operator=(ShownText other) noexcept
        {
            const bool owns = other.owns();
            owned_.swap(other.owned_);
            view_ = owns ? std::string_view(owned_) : other.view_;
            return *this;
        }

        std::string_view view() const { return view_; }
        void lend(std::string_view text) { view_ = text; }
        void copy(std::string_view text)
        {
            owned_.assign(text);
            view_ = owned_;
        }
        void take(std::string&& text)
        {
            owned_ = std::move(text);
            view_ = owned_;
        }

    private:
        bool owns() const { return view_.data() == owned_.data(); }

        std::string owned_;
        std::string_view view_;
    };

    struct Slot {
        std::string_view name;
        std::string_view openingText;
        ui::Kind kind;
        bool openingSelected;
        // The state of the control since open() number `generation`; when that is not the last
        // open(), it is stale and the control shows its opening text and choice.
        bool selected;
        std::uint32_t writtenAt; // the first write since open() it had, counting from 1; 0: none
        std::uint64_t generation;
        ShownText text;
    };
    // A name outside the table; an option button unless only its text was set.
    struct Stray {
        std::string text;
        bool selected = false;
        std::uint32_t writtenAt = 0;
    };

    struct Remembered;
    static std::size_t rememberedIndex(const char* data);
    const Slot* remembered(std::string_view control) const;
    const Slot* rememberedIn(const Remembered& entry, std::string_view control) const;
    bool viewTextByContent(std::string_view control, std::string_view& text) const;
    void setTextByContent(std::string_view control, std::string_view text);
    const Stray* findStray(std::string_view control) const;
    Stray& strayToWrite(std::string_view control);
    int findByContent(std::string_view control) const;
    std::string_view shownText(const Slot& slot) const
    {
        return slot.generation == generation_ ? slot.text.view() : slot.openingText;
    }
    bool shownSelected(const Slot& slot) const
    {
        return slot.generation == generation_ ? slot.selected : slot.openingSelected;
    }
    // The slot brought to this open(), with the opening text and choice where it was stale.
    Slot& thisRow(Slot& slot)
    {
        if (slot.generation != generation_) {
            slot.generation = generation_;
            slot.text.lend(slot.openingText);
            slot.selected = slot.openingSelected;
            slot.writtenAt = 0;
        }
        return slot;
    }
    // The slot a text is about to be written to, counted as written; nullptr while a trapped
    // fault drops every write.
    Slot* slotToWrite(int place)
    {
        if (FaultTrap::dropsEffects())
            return nullptr;
        Slot& slot = thisRow(slots_[static_cast<std::size_t>(place)]);
        if (slot.writtenAt == 0)
            slot.writtenAt = ++writes_;
        return &slot;
    }
    void clearOtherOptions(const void* keep);
    // Lines kept in `lines`, in a buffer left by an earlier row where there is one.
    void addLine(std::vector<std::string>& lines, std::string_view line);
    void recycle(std::vector<std::string>& lines);

    // The handlers name their controls with string literals, whose addresses never change: a
    // name met before is found again by its address, its length and a check of its bytes.
    struct Remembered {
        const char* data = nullptr;
        std::uint32_t size = ~std::uint32_t{0}; // with no data: an unused entry never matches
        int place = -1;
    };
    // A window's handlers use a few dozen literals. Entries go in sets of two: among a few dozen
    // addresses two of one set are likely in a table of this size (and would cost both a search on
    // every row, by where the linker happened to put them), three are not.
    static constexpr int kRememberedBits = 10;
    mutable std::array<Remembered, std::size_t{1} << kRememberedBits> remembered_{};

    // Every slot by a hash of its name's length and end bytes, with linear probing: places + 1,
    // 0 for an empty entry. Names met by an address not yet remembered are found here.
    std::vector<std::uint32_t> byContent_;

    std::vector<Slot> slots_;
    std::vector<int> options_; // places of the option buttons
    // Counts the calls of open() (never wrapping, at 64 bits); a slot of another generation shows
    // its opening state, so that open() resets nothing slot by slot.
    std::uint64_t generation_ = 1;
    std::uint32_t writes_ = 0; // first writes since open()
    std::map<std::string, Stray, std::less<>> strays_;
    std::vector<std::string> printed_;
    std::vector<std::string> messages_;
    std::vector<std::string> spareLines_; // buffers of lines cleared, for the next ones
    std::vector<checks::Outcome> checks_;
};

} // namespace zentorra

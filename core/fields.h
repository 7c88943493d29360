#pragma once

// The small surface a calculation sees of its window: control texts by control name, the option
// buttons, text printed on the window and message boxes. The Qt window implements it; so does
// MemoryFields, which lets a calculation run without any window (tests, the batch command, the
// fuzz targets).

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "checked.h"
#include "controls.h"

namespace zentorra {

class SheetRecorder;

class Fields {
public:
    virtual ~Fields() = default;

    // Text of a text box, caption of a label, or the edit text of a list.
    virtual std::string text(std::string_view control) const = 0;
    virtual void setText(std::string_view control, std::string_view text) = 0;

    // The same text without a copy, where the fields hold it as it is: the view is valid until
    // that control's text next changes. False where the text must be made (a toolkit's window
    // converts it); text() gives it then.
    virtual bool viewText(std::string_view /*control*/, std::string_view& /*text*/) const { return false; }

    // Value of an option button.
    virtual bool isSelected(std::string_view option) const = 0;
    virtual void setSelected(std::string_view option, bool selected) = 0;

    // One line printed on the window below the previous ones, and erasing them all.
    virtual void printLine(std::string_view line) = 0;
    virtual void clearPrinted() = 0;

    // A modal message box with an OK button; returns when the user has closed it.
    virtual void message(std::string_view text) = 0;

    // Where the running calculation writes its sheet, or nullptr when nobody asked for one.
    virtual SheetRecorder* sheetRecorder() const { return nullptr; }
};

// Conversions of a control's current text. A fault they raise names the control, so that the
// engineer is told which field to correct.
double readStrictReal(const Fields& fields, std::string_view control);
double readLeadingReal(const Fields& fields, std::string_view control);
float readStrictSingle(const Fields& fields, std::string_view control);
std::int16_t readStrictInt16(const Fields& fields, std::string_view control);

// The same reads as checked values that carry the control's name into a division-by-zero fault.
Checked readStrictValue(const Fields& fields, std::string_view control);
Checked readLeadingValue(const Fields& fields, std::string_view control);
// A field the running calculation has itself written, read leniently as it is displayed.
Checked readShownValue(const Fields& fields, std::string_view control);

// A window held in memory. Built from a controls table, every text box, label and list starts
// with its opening text and every option button with its opening choice, and open() brings it
// back to that, touching only the controls that changed, so that a table of many rows costs no
// rebuilding. A name the table does not hold is kept as any text: built without a table (or from
// a map of texts) it holds whatever it is given. Selecting one option button clears the window's
// other options, as a click does, since the options of one window form one group. Every change
// is dropped while a FaultTrap on this thread holds a fault, so that a trapped calculation leaves
// what a thrown fault would.
class MemoryFields : public Fields {
public:
    MemoryFields() = default;
    explicit MemoryFields(std::map<std::string, std::string, std::less<>> texts);
    explicit MemoryFields(std::span<const ui::Control> controls); // a window's controls table

    // Opening texts and choices back, nothing printed, no message shown, nothing written.
    void open();

    // The place of a table control, or -1; the by-place calls skip the name lookup.
    int find(std::string_view control) const;
    const std::string& textAt(int place) const { return slots_[static_cast<std::size_t>(place)].text; }
    void setTextAt(int place, std::string_view text);
    void setSelectedAt(int place, bool selected);

    std::string text(std::string_view control) const override;
    bool viewText(std::string_view control, std::string_view& text) const override;
    void setText(std::string_view control, std::string_view text) override;
    bool isSelected(std::string_view option) const override;
    void setSelected(std::string_view option, bool selected) override;
    void printLine(std::string_view line) override
    {
        if (!FaultTrap::dropsEffects())
            printed_.emplace_back(line);
    }
    void clearPrinted() override
    {
        if (!FaultTrap::dropsEffects())
            printed_.clear();
    }
    void message(std::string_view text) override
    {
        if (!FaultTrap::dropsEffects())
            messages_.emplace_back(text);
    }
    SheetRecorder* sheetRecorder() const override { return recorder_; }

    // Where the calculations run on this window record their sheets; nullptr (the default): nowhere.
    void setSheetRecorder(SheetRecorder* recorder) { recorder_ = recorder; }

    const std::vector<std::string>& printed() const { return printed_; }
    const std::vector<std::string>& messages() const { return messages_; }
    // Controls whose text was set since construction or open(), in the order of their first write.
    std::vector<std::string> written() const { return {written_.begin(), written_.end()}; }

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
        bool written;
    };
    // A name outside the table; an option button unless only its text was set.
    struct Stray {
        std::string text;
        bool selected = false;
        bool written = false;
    };

    static std::uint64_t headOf(std::string_view name);
    static bool names(const Slot& slot, std::string_view control, std::uint64_t head);
    void touch(Slot& slot);
    void clearOtherOptions(const void* keep);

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
    std::map<std::string, Stray, std::less<>> strays_;
    std::vector<std::string> printed_;
    std::vector<std::string> messages_;
    std::vector<std::string_view> written_; // slot names and stray keys, both stable
    SheetRecorder* recorder_ = nullptr;
};

} // namespace zentorra

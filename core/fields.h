#pragma once

// The small surface a calculation sees of its window: control texts by control name, the option
// buttons, text printed on the window and message boxes. The Qt window implements it; so does
// MemoryFields, which lets a calculation run without any window (tests, the batch command).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "checked.h"

namespace zentorra {

class SheetRecorder;

class Fields {
public:
    virtual ~Fields() = default;

    // Text of a text box, caption of a label, or the edit text of a list.
    virtual std::string text(std::string_view control) const = 0;
    virtual void setText(std::string_view control, std::string_view text) = 0;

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
double strictReal(const Fields& fields, std::string_view control);
double leadingReal(const Fields& fields, std::string_view control);
float strictSingle(const Fields& fields, std::string_view control);
std::int16_t strictInt16(const Fields& fields, std::string_view control);

// The same reads as checked values that carry the control's name into a division-by-zero fault.
Checked strictValue(const Fields& fields, std::string_view control);
Checked leadingValue(const Fields& fields, std::string_view control);
// A field the running calculation has itself written, read leniently as it is displayed.
Checked shownValue(const Fields& fields, std::string_view control);

// Fields held in memory: a window as first opened, without the window.
class MemoryFields : public Fields {
public:
    MemoryFields() = default;
    explicit MemoryFields(std::map<std::string, std::string, std::less<>> texts) : texts_(std::move(texts)) {}

    std::string text(std::string_view control) const override;
    void setText(std::string_view control, std::string_view text) override;
    bool isSelected(std::string_view option) const override;
    void setSelected(std::string_view option, bool selected) override;
    void printLine(std::string_view line) override { printed_.emplace_back(line); }
    void clearPrinted() override { printed_.clear(); }
    void message(std::string_view text) override { messages_.emplace_back(text); }

    const std::vector<std::string>& printed() const { return printed_; }
    const std::vector<std::string>& messages() const { return messages_; }
    // Controls written since construction, in the order of their first write.
    const std::vector<std::string>& written() const { return written_; }

private:
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, bool, std::less<>> selected_;
    std::vector<std::string> printed_;
    std::vector<std::string> messages_;
    std::vector<std::string> written_;
};

} // namespace zentorra

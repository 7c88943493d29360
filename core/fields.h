#pragma once

// The small surface a calculation sees of its window: control texts by control name, the option
// buttons, text printed on the window and message boxes. The Qt window implements it; so does
// MemoryFields (core/memory_fields.h), which lets a calculation run without any window (tests,
// the batch command, the fuzz targets).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/checked.h"
#include "core/checks.h"
#include "forms/controls.h"

namespace zentorra {

class SheetRecorder;

class Fields {
public:
    virtual ~Fields() = default;

    // Text of a text box, caption of a label, or the edit text of a list.
    virtual std::string text(std::string_view control) const = 0;
    virtual void setText(std::string_view control, std::string_view text) = 0;
    // The same for a text made for this control alone (a result just written out): fields that
    // keep their own copy take it over instead. Fields that watch their writes override both.
    virtual void takeText(std::string_view control, std::string&& text) { setText(control, text); }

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
    // The same, read inline where the fields keep it: a calculation asks on every step and input.
    SheetRecorder* recorder() const { return keepsRecorder_ ? keptRecorder_ : sheetRecorder(); }

    // The outcomes of the running calculation's design checks, once it has judged them all.
    virtual void checked(std::span<const checks::Outcome> /*outcomes*/) {}

protected:
    // Fields built with KeptRecorder set their recorder with keepRecorder and return keptRecorder()
    // from sheetRecorder().
    struct KeptRecorder {};
    Fields() = default;
    explicit Fields(KeptRecorder) : keepsRecorder_(true) {}
    void keepRecorder(SheetRecorder* recorder) { keptRecorder_ = recorder; }
    SheetRecorder* keptRecorder() const { return keptRecorder_; }

private:
    SheetRecorder* keptRecorder_ = nullptr;
    bool keepsRecorder_ = false;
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

// Calls `use` with a view of the control's text, made into a string only where the fields cannot
// lend it as it is.
template <typename Use> decltype(auto) withText(const Fields& fields, std::string_view control, Use&& use)
{
    std::string_view text;
    if (fields.viewText(control, text))
        return use(text);
    const std::string made = fields.text(control);
    return use(std::string_view(made));
}

// The control's text lent where the fields hold it, otherwise made into `made`; valid while both
// the control's text and `made` are.
inline std::string_view textView(const Fields& fields, std::string_view control, std::string& made)
{
    std::string_view text;
    if (fields.viewText(control, text))
        return text;
    made = fields.text(control);
    return made;
}

// The control's text into `into`, whose buffer is reused.
inline void copyText(const Fields& fields, std::string_view control, std::string& into)
{
    withText(fields, control, [&](std::string_view text) { into.assign(text); });
}

} // namespace zentorra

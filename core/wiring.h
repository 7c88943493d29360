#pragma once

// A window's wiring, written once next to its handlers: which handler each control event runs,
// and what each calculation button reads and writes. The desktop window, the batch command, the
// fuzz targets and the tests all run a window's handlers through this table, so a rule cannot
// differ between them. Plain data, no toolkit.

#include <span>
#include <string_view>

#include "core/bars.h"
#include "core/fields.h"

namespace zentorra::wiring {

enum class Event {
    Load,      // the window opens (its controls are built)
    Click,     // a button, a label, or a list whose entry is picked
    LostFocus, // the focus leaves a text box
};

// One input or result as the engineer reads it.
struct Quantity {
    std::string_view control; // the control's name; also the batch column that holds it
    std::string_view label;   // the Chinese label beside it: "板的厚度"
    std::string_view symbol;  // as a design text writes it: "h0", "αs", "As"
    std::string_view unit;    // "mm", "kN·m", "N/mm²", "%"; empty for a pure number or a text
};

// A further spelling by which a table cell names one entry of a list or one option of a group.
struct EntryAlias {
    std::string_view text;
    int index;
};

// A drop-down list whose pick sets a working value of the window.
struct ListInput {
    std::string_view control; // the list's name; also its batch column
    std::string_view label;   // "砼标号"
    std::string_view picks;   // what an entry chooses, in the engineer's words
    std::span<const EntryAlias> aliases = {};
};

// Option buttons of which one is chosen, read by a calculation as one input.
struct OptionGroup {
    std::string_view column; // the batch column that chooses an option: "section"
    std::string_view label;  // "截面类型"
    std::span<const std::string_view> options;
    std::span<const EntryAlias> aliases = {};
};

// What one calculation button reads and writes. Its inputs as a table row holds them are its
// fields, then its lists in the order they are picked, then its option groups.
struct Calculation {
    std::string_view button; // the button's control name
    std::span<const Quantity> fields;
    std::span<const std::string_view> lists;        // names from the window's lists, in the order picked
    std::span<const std::string_view> optionGroups; // columns from the window's option groups
    std::span<const Quantity> results;              // controls written, in the order shown
    bool printsLines = false;                       // it may print lines on the window
    bool showsMessages = false;                     // it may show message boxes
};

// Everything a window takes in and gives out, for code that needs it without running it.
struct WindowData {
    std::string_view window;                   // "ban", "lian", "tt", "xzm"
    std::span<const Quantity> fields;          // every text box the user types into
    std::span<const ListInput> lists;          // every list, in the order a table row picks them
    std::span<const OptionGroup> optionGroups; // every group of option buttons
    std::span<const Calculation> calculations; // every button that computes
};

// One control event and the handler it runs. `Variables` are the window's own values, which
// live as long as the window object.
template <typename Variables> struct Handler {
    std::string_view control; // empty for Load
    Event event = Event::Click;
    // Load and Click; `listIndex` is the entry picked for a list and -1 otherwise.
    void (*run)(Variables& variables, Fields& fields, int listIndex) = nullptr;
    // LostFocus: the check, true when the field failed it and takes the focus back.
    bool (*fails)(Fields& fields) = nullptr;
    bool returnsToMenu = false; // a Click that closes the window and shows the menu
};

// The bars placed for what a calculation button computed, from the fields it left and the
// window's own values; run only after the calculation completed.
template <typename Variables> struct BarsRule {
    std::string_view button;
    BarColumns columns = BarColumns::None;
    MemberBars (*choose)(const Variables& variables, const Fields& fields) = nullptr;
};

template <typename Variables> struct Wiring {
    using VariablesType = Variables;
    WindowData data;
    std::span<const Handler<Variables>> handlers;
    std::span<const BarsRule<Variables>> bars = {};
};

// The bar rule of a calculation button, or nullptr for one that computes no steel.
template <typename Variables>
constexpr const BarsRule<Variables>* findBarsRule(const Wiring<Variables>& wiring, std::string_view button)
{
    for (const BarsRule<Variables>& rule : wiring.bars)
        if (rule.button == button)
            return &rule;
    return nullptr;
}

// The data of the four calculation windows, in the menu's order, and the one of that name or nullptr.
std::span<const WindowData* const> windows();
const WindowData* findWindow(std::string_view window);

// The handler of that event of that control, or nullptr.
template <typename Variables>
constexpr const Handler<Variables>* findHandler(const Wiring<Variables>& wiring, Event event, std::string_view control)
{
    for (const Handler<Variables>& handler : wiring.handlers)
        if (handler.event == event && handler.control == control)
            return &handler;
    return nullptr;
}

// Runs the handler of that event, if the control has one; returns whether a LostFocus check
// failed. A fault the handler raises goes to the trap the caller armed.
template <typename Variables>
bool raise(const Wiring<Variables>& wiring, Variables& variables, Fields& fields, Event event,
           std::string_view control = {}, int listIndex = -1)
{
    const Handler<Variables>* handler = findHandler(wiring, event, control);
    if (!handler)
        return false;
    if (handler->fails)
        return handler->fails(fields);
    if (handler->run)
        handler->run(variables, fields, listIndex);
    return false;
}

constexpr const Calculation* findCalculation(const WindowData& data, std::string_view button)
{
    for (const Calculation& calculation : data.calculations)
        if (calculation.button == button)
            return &calculation;
    return nullptr;
}

constexpr const ListInput* findList(const WindowData& data, std::string_view control)
{
    for (const ListInput& list : data.lists)
        if (list.control == control)
            return &list;
    return nullptr;
}

// The input or result of that control in the window, or nullptr.
constexpr const Quantity* findQuantity(const WindowData& data, std::string_view control)
{
    for (const Quantity& field : data.fields)
        if (field.control == control)
            return &field;
    for (const Calculation& calculation : data.calculations)
        for (const Quantity& result : calculation.results)
            if (result.control == control)
                return &result;
    return nullptr;
}

constexpr const OptionGroup* findOptionGroup(const WindowData& data, std::string_view column)
{
    for (const OptionGroup& group : data.optionGroups)
        if (group.column == column)
            return &group;
    return nullptr;
}

} // namespace zentorra::wiring

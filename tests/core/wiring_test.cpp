// Every name a wiring table gives is a control of its window, of the kind the table uses it as,
// so a renamed or removed control cannot leave a handler, a batch column or a label behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/registry.h"
#include "forms/menu_controls.h"

namespace zentorra::wiring {
namespace {

// Removes only plain spaces, so a field label and the window's caption match even when one of them
// has spaces between words; tabs and other whitespace are kept and still count.
std::string withoutBlanks(std::string_view text)
{
    std::string out(text);
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

// The kind of the control of that name, with a failure naming it when the window has none.
std::optional<ui::Kind> kindOf(const ui::WindowDef& def, std::string_view name)
{
    const ui::Control* control = ui::findControl(def, name);
    // Uses EXPECT rather than ASSERT so the check goes on after a missing control; the nullopt
    // returned then fails the caller's own kind comparison too, so a missing name reports twice.
    EXPECT_NE(control, nullptr) << def.name << " has no control " << name;
    return control ? std::optional(control->kind) : std::nullopt;
}

bool isButton(std::optional<ui::Kind> kind)
{
    // An empty optional equals neither enumerator, so a control the window lacks is never taken
    // for a button.
    return kind == ui::Kind::Button || kind == ui::Kind::PictureButton;
}

void expectInputsAndResultsAreControls(const WindowData& data, const ui::WindowDef& def)
{
    EXPECT_EQ(data.window, def.name);
    // An input's label is the caption the window shows beside it.
    for (const Quantity& field : data.fields) {
        EXPECT_EQ(kindOf(def, field.control), ui::Kind::TextBox) << field.control;
        if (const ui::Control* control = ui::findControl(def, field.control)) {
            // Field labels are compared with spaces ignored, while list labels on the next loop
            // must match exactly.
            EXPECT_EQ(withoutBlanks(field.label), withoutBlanks(control->accessibleName)) << field.control;
        }
    }
    for (const ListInput& list : data.lists) {
        EXPECT_EQ(kindOf(def, list.control), ui::Kind::List) << list.control;
        if (const ui::Control* control = ui::findControl(def, list.control)) {
            EXPECT_EQ(list.label, control->accessibleName) << list.control;
            // The cast turns a negative alias index into a huge size, so it fails the bound as
            // well as one past the last entry.
            for (const EntryAlias& alias : list.aliases)
                EXPECT_LT(static_cast<std::size_t>(alias.index), control->entries.size()) << alias.text;
        }
    }
    for (const OptionGroup& group : data.optionGroups) {
        for (const std::string_view option : group.options)
            EXPECT_EQ(kindOf(def, option), ui::Kind::Option) << option;
        // Group aliases index the group's own list of option names, not entries of a window
        // control.
        for (const EntryAlias& alias : group.aliases)
            EXPECT_LT(static_cast<std::size_t>(alias.index), group.options.size()) << alias.text;
    }
    for (const Calculation& calculation : data.calculations) {
        EXPECT_TRUE(isButton(kindOf(def, calculation.button))) << calculation.button;
        // A calculation may read only fields the window declares, matched by control name alone,
        // so its label is not checked again here.
        for (const Quantity& field : calculation.fields)
            EXPECT_TRUE(std::any_of(data.fields.begin(), data.fields.end(), [&](const Quantity& q) {
                return q.control == field.control;
            })) << field.control;
        for (const std::string_view list : calculation.lists)
            EXPECT_NE(findList(data, list), nullptr) << list;
        for (const std::string_view group : calculation.optionGroups)
            EXPECT_NE(findOptionGroup(data, group), nullptr) << group;
        for (const Quantity& result : calculation.results) {
            const auto kind = kindOf(def, result.control);
            EXPECT_TRUE(kind == ui::Kind::TextBox || kind == ui::Kind::Label) << result.control;
        }
    }
}

template <typename Variables> void expectWiredToControls(const Wiring<Variables>& wiring, const ui::WindowDef& def)
{
    SCOPED_TRACE(std::string(def.name));
    expectInputsAndResultsAreControls(wiring.data, def);
    for (const Handler<Variables>& handler : wiring.handlers) {
        switch (handler.event) {
        case Event::Load:
            EXPECT_TRUE(handler.control.empty());
            EXPECT_NE(handler.run, nullptr);
            break;
        case Event::Click: {
            const auto kind = kindOf(def, handler.control);
            EXPECT_TRUE(isButton(kind) || kind == ui::Kind::Label || kind == ui::Kind::List) << handler.control;
            // Exactly one of the two must hold: a click either runs code or returns to the menu,
            // never both and never neither.
            EXPECT_NE(handler.run != nullptr, handler.returnsToMenu) << handler.control;
            break;
        }
        case Event::LostFocus:
            EXPECT_EQ(kindOf(def, handler.control), ui::Kind::TextBox) << handler.control;
            // A text box handler that fires on leaving the box must carry a check that can fail.
            EXPECT_NE(handler.fails, nullptr) << handler.control;
            break;
        }
        // The lookup for this handler's event and control must lead back to this very entry, so a
        // second entry for the same pair makes this check fail.
        EXPECT_EQ(findHandler(wiring, handler.event, handler.control), &handler)
            << handler.control << " has two handlers for one event";
    }
    // Every list and every calculation button runs a handler.
    for (const ListInput& list : wiring.data.lists)
        EXPECT_NE(findHandler(wiring, Event::Click, list.control), nullptr) << list.control;
    for (const Calculation& calculation : wiring.data.calculations)
        EXPECT_NE(findHandler(wiring, Event::Click, calculation.button), nullptr) << calculation.button;
    // The window's data must also be what the lookup by window name returns, so two windows cannot
    // share one name.
    EXPECT_EQ(findWindow(wiring.data.window), &wiring.data);
}

TEST(Wiring, EveryNameIsAControlOfItsWindow)
{
    // The lambda is generic because each window's wiring has its own Variables type, and it is
    // called once per registered window.
    registry::visitWindows([](const registry::WindowEntry& entry, const auto& wiring) {
        SCOPED_TRACE(entry.def.name);
        EXPECT_EQ(entry.def.name, wiring.data.window);
        expectWiredToControls(wiring, entry.def);
        // Every calculation offered names a calculation button of the window, and the menu a button.
        for (const registry::CalcEntry& calc : entry.calcs)
            EXPECT_NE(findCalculation(wiring.data, calc.button), nullptr) << calc.name;
        // Each window's menu button is looked up on the menu window, not on the window it opens.
        EXPECT_NE(ui::findControl(ui::banlian::kWindow, entry.menuButton), nullptr) << entry.menuButton;
    });
}

} // namespace
} // namespace zentorra::wiring

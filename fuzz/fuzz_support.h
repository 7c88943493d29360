#pragma once

// What the fuzz targets share: stopping the run on a broken law, the fault kinds a calculation may
// end with, fields that remember what one action wrote, and the event scripts the window targets
// read their inputs from.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/calc_fault.h"
#include "core/memory_fields.h"
#include "core/numeric.h"
#include "core/wiring.h"

namespace zentorra::fuzz {

// Prints the law and traps, so that libFuzzer keeps the input that broke it.
[[noreturn]] inline void violated(const char* law, std::string_view detail = {})
{
    std::fprintf(stderr, "law broken: %s [%.*s]\n", law, static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    __builtin_trap();
}

inline void require(bool holds, const char* law, std::string_view detail = {})
{
    if (!holds)
        violated(law, detail);
}

inline bool isNamedKind(FaultKind kind)
{
    switch (kind) {
    case FaultKind::TypeMismatch:
    case FaultKind::Overflow:
    case FaultKind::DivisionByZero:
    case FaultKind::InvalidOperation:
    case FaultKind::InvalidArgument:
        return true;
    }
    return false;
}

// Runs one handler under a trap: it must run to its end, or keep a fault of a named kind whose text
// is not empty; any exception breaks the law. Returns whether it ran to its end without a fault.
template <class Handler> bool runsToEndOrNamedFault(Handler&& handler)
{
    try {
        const std::optional<CalcFault> fault = runTrapped(handler);
        if (!fault)
            return true;
        require(isNamedKind(fault->kind()), "a fault has a named kind");
        require(!faultKindName(fault->kind()).empty() && fault->what()[0] != '\0', "a fault has a text");
        return false;
    } catch (const std::exception& e) {
        violated("no exception from a calculation", e.what());
    } catch (...) {
        violated("no exception from a calculation");
    }
}

inline bool containsNonNumberWord(std::string_view text)
{
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        std::string word(text.substr(i, 3));
        for (char& c : word)
            c = static_cast<char>(c | 0x20);
        if (word == "nan" || word == "inf")
            return true;
    }
    return false;
}

// A text a calculation wrote as a number: it names no infinity or NaN and reads back as a number
// in the user's settings.
inline void requireNumberText(std::string_view text, std::string_view control)
{
    require(!containsNonNumberWord(text), "a written number is finite", control);
    // RealText of the very greatest doubles names a value just past the range (documented).
    if (const std::optional<CalcFault> fault = runTrapped([&] { StrictReal(text); }))
        require(fault->kind() == FaultKind::Overflow, "a written number reads back", control);
}

// Fields that keep the controls one action wrote, in the order of the writes.
// A write a faulted calculation still attempts reaches no control, so it is not kept either.
class RecordingFields : public MemoryFields {
public:
    void setText(std::string_view control, std::string_view text) override
    {
        if (!FaultTrap::dropsEffects())
            writes.emplace_back(std::string(control), std::string(text));
        MemoryFields::setText(control, text);
    }
    void takeText(std::string_view control, std::string&& text) override
    {
        if (!FaultTrap::dropsEffects())
            writes.emplace_back(std::string(control), text);
        MemoryFields::takeText(control, std::move(text));
    }
    void message(std::string_view text) override
    {
        if (!FaultTrap::dropsEffects())
            shownMessages.emplace_back(text);
        MemoryFields::message(text);
    }
    void printLine(std::string_view line) override
    {
        if (!FaultTrap::dropsEffects())
            printedLines.emplace_back(line);
        MemoryFields::printLine(line);
    }
    void startAction()
    {
        writes.clear();
        shownMessages.clear();
        printedLines.clear();
    }

    std::vector<std::pair<std::string, std::string>> writes;
    std::vector<std::string> shownMessages;
    std::vector<std::string> printedLines;
};

// A pick in a list through the window's wiring: the Click its table gives that list; nothing for a
// name that is no list of the window.
template <class Variables>
void pickThrough(const wiring::Wiring<Variables>& wiring, Variables& variables, Fields& fields, std::string_view list,
                 int index)
{
    if (wiring::findList(wiring.data, list))
        wiring::raise(wiring, variables, fields, wiring::Event::Click, list, index);
}

// A click on a button or label through the window's wiring.
template <class Variables>
void clickThrough(const wiring::Wiring<Variables>& wiring, Variables& variables, Fields& fields,
                  std::string_view control)
{
    wiring::raise(wiring, variables, fields, wiring::Event::Click, control);
}

// One step of a window's event script. The script is the fuzz input cut at '|':
//   "h=120"     sets the text of control h
//   "C1@2"      picks entry 2 of list C1 (any integer; -1 is no entry)
//   "t1~1"      selects (1) or clears (0) option button t1
//   "!calc"     runs the action named calc
//   "$2"        switches to the user's number settings 2 (see settingsFor)
// Anything else is skipped.
struct Event {
    enum class Kind { SetText, Pick, Option, Action, Settings } kind;
    std::string control; // or the action's name
    std::string text;
    int index = 0;
    bool selected = false;
};

inline int scriptInteger(std::string_view text)
{
    // Saturating, so that any digits give an index and none overflows.
    long long value = 0;
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < 100000000)
            value = value * 10 + (text[i] - '0');
    return static_cast<int>(negative ? -value : value);
}

inline std::vector<Event> parseScript(const std::uint8_t* data, std::size_t size)
{
    std::vector<Event> events;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t begin = 0;
    while (begin <= input.size()) {
        std::size_t end = input.find('|', begin);
        if (end == std::string_view::npos)
            end = input.size();
        const std::string_view token = input.substr(begin, end - begin);
        begin = end + 1;
        if (token.empty())
            continue;
        if (token[0] == '!') {
            events.push_back({Event::Kind::Action, std::string(token.substr(1))});
        } else if (token[0] == '$') {
            Event e{Event::Kind::Settings};
            e.index = scriptInteger(token.substr(1));
            events.push_back(e);
        } else if (const std::size_t eq = token.find('='); eq != std::string_view::npos) {
            events.push_back(
                {Event::Kind::SetText, std::string(token.substr(0, eq)), std::string(token.substr(eq + 1))});
        } else if (const std::size_t at = token.find('@'); at != std::string_view::npos) {
            Event e{Event::Kind::Pick, std::string(token.substr(0, at))};
            e.index = scriptInteger(token.substr(at + 1));
            events.push_back(e);
        } else if (const std::size_t tilde = token.find('~'); tilde != std::string_view::npos) {
            Event e{Event::Kind::Option, std::string(token.substr(0, tilde))};
            e.selected = token.substr(tilde + 1) != "0";
            events.push_back(e);
        }
    }
    return events;
}

// The user's number settings a fuzz input picks by one byte: the period and the comma as decimal
// separator, with the grouping characters met in practice.
inline NumberSettings settingsFor(unsigned selector)
{
    static const NumberSettings kSettings[] = {
        {".", ","}, {".", ""}, {",", "."}, {",", "\xc2\xa0"}, {",", " "}, {".", "'"},
    };
    return kSettings[selector % (sizeof kSettings / sizeof kSettings[0])];
}

// Plays a script on a window: `window.pick(list, index)` and `window.act(action)` run its
// handlers and check their laws on `window.fields`, a RecordingFields.
template <class Window> void playScript(const std::uint8_t* data, std::size_t size, Window& window)
{
    setNumberSettings(settingsFor(0));
    for (const Event& e : parseScript(data, size)) {
        switch (e.kind) {
        case Event::Kind::SetText:
            window.fields.MemoryFields::setText(e.control, e.text);
            break;
        case Event::Kind::Option:
            window.fields.setSelected(e.control, e.selected);
            break;
        case Event::Kind::Settings:
            setNumberSettings(settingsFor(static_cast<unsigned>(e.index)));
            break;
        case Event::Kind::Pick:
            window.fields.startAction();
            window.pick(e.control, e.index);
            break;
        case Event::Kind::Action:
            window.fields.startAction();
            window.act(e.control);
            break;
        }
    }
}

// The controls an action wrote, in order.
inline std::vector<std::string> writtenControls(const RecordingFields& fields)
{
    std::vector<std::string> controls;
    for (const auto& [control, text] : fields.writes)
        controls.push_back(control);
    return controls;
}

// The writes are the first ones of one of the `orders` (the paths a handler may take), each once;
// all of that path's when the handler ran to its end.
inline void requireWritesInOrder(const RecordingFields& fields, const std::vector<std::vector<std::string>>& orders,
                                 bool ranToEnd, const char* law)
{
    const std::vector<std::string> written = writtenControls(fields);
    for (const auto& order : orders) {
        if (written.size() > order.size() || !std::equal(written.begin(), written.end(), order.begin()))
            continue;
        if (!ranToEnd || written.size() == order.size())
            return;
    }
    std::string detail;
    for (const auto& control : written)
        detail += control + " ";
    violated(law, detail);
}

// The text an action wrote last into `control`, or nothing.
inline const std::string* writtenText(const RecordingFields& fields, std::string_view control)
{
    const std::string* text = nullptr;
    for (const auto& [name, value] : fields.writes)
        if (name == control)
            text = &value;
    return text;
}

} // namespace zentorra::fuzz

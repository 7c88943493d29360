// The thin C interface the page calls: each calculation window held in memory as its controls
// table builds it and run through its wiring table, as ui/toolkit.cpp runs the desktop window.
// Strings cross as UTF-8 in the module's memory: the page writes them into buffers from
// zt_alloc, and reads what zt_* returns until the next call.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/batch.h"
#include "core/calc_fault.h"
#include "core/carried_inputs.h"
#include "core/memory_fields.h"
#include "core/registry.h"
#include "core/sheet.h"
#include "sheet/html.h"
#include "table/columns.h"
#include "table/csv.h"
#include "table/member.h"
#include "web/json.h"

#define ZT_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace zentorra::web {

namespace {

// What a raised event tells the page besides the window's new texts.
enum RaiseResult : int {
    kFocusBack = 1,    // a LostFocus check failed: the field takes the focus back
    kToMenu = 2,       // the window closes and the menu shows
    kSheetChanged = 4, // a calculation ran: its sheet is new
    kNoSuchWindow = 8,
};

class Session {
public:
    Session(const ui::WindowDef& def, const wiring::WindowData& data)
        : def_(def), data_(data), fields_(def.controls), picks_(data.lists.size(), -1),
          carried_(carriedInputsOf(data.window))
    {
        fields_.setSheetRecorder(&recorder_);
    }
    virtual ~Session() = default;

    MemoryFields& fields() { return fields_; }
    const ui::WindowDef& def() const { return def_; }
    const wiring::WindowData& data() const { return data_; }
    const SheetRecorder& recorder() const { return recorder_; }

    // The window's controls built afresh, then its Load event; the window's own values stay.
    int open()
    {
        fields_.open();
        calculated_ = false;
        stale_ = false;
        pickedWith_.clear();
        // A window with a Load handler sets its working values back to 0 there: the picks of an
        // earlier opening no longer count.
        if (hasLoad())
            std::fill(picks_.begin(), picks_.end(), -1);
        return run(wiring::Event::Load, {}, -1);
    }

    // Runs the handler of that event as the desktop window does, a fault reported in a message
    // box (one line more in the messages) and on the sheet.
    int run(wiring::Event event, std::string_view control, int listIndex)
    {
        fields_.clearMessages();
        const int runsBefore = recorder_.runs();
        bool failed = false;
        bool toMenu = false;
        const std::optional<CalcFault> fault = runTrapped([&] { failed = raise(event, control, listIndex, toMenu); });
        const std::string faultText = fault ? faultMessage(*fault, def_) : std::string();
        if (event == wiring::Event::Click && listIndex >= 0)
            for (std::size_t k = 0; k < data_.lists.size(); ++k)
                if (data_.lists[k].control == control) {
                    picks_[k] = listIndex;
                    // Picking the entry shown again recomputes what the pick sets.
                    stale_ = calculated_;
                    if (carried_ && carried_->pick == control) {
                        pickedWith_.clear();
                        for (const std::string_view source : carried_->sources)
                            pickedWith_[std::string(source)] = fields_.text(source);
                    }
                }
        if (!faultText.empty())
            fields_.message(faultText);
        int result = (failed ? kFocusBack : 0) | (toMenu ? kToMenu : 0);
        if (recorder_.runs() != runsBefore) {
            if (!faultText.empty())
                recorder_.fault(faultText);
            else if (event == wiring::Event::Click && recorder_.hasSheet())
                // The calculation completed: its sheet gets the bars placed, as on the desktop.
                runTrapped([&] { placeBars(control, recorder_.sheet()); });
            nameQuantities(recorder_.sheet(), data_);
            result |= kSheetChanged;
            calculated_ = true;
            stale_ = false;
        }
        return result;
    }

    // What the member file keeps of the window now.
    batch::MemberInputs memberInputs()
    {
        batch::MemberInputs inputs;
        for (const wiring::Quantity& field : data_.fields)
            inputs.fields.push_back(fields_.text(field.control));
        inputs.picks = picks_;
        for (const wiring::OptionGroup& group : data_.optionGroups) {
            int chosen = -1;
            for (std::size_t i = 0; i < group.options.size(); ++i)
                if (fields_.isSelected(group.options[i]))
                    chosen = static_cast<int>(i);
            inputs.options.push_back(chosen);
        }
        inputs.copied = copied_;
        return inputs;
    }

    // The member read from a file, as the desktop opens one: the results as the window opened,
    // then what a user types, chooses and picks. The RaiseResult flags of the picks.
    int openMember(const batch::MemberInputs& inputs)
    {
        for (const wiring::Calculation& calculation : data_.calculations)
            for (const wiring::Quantity& result : calculation.results)
                fields_.setText(result.control, ui::findControl(def_, result.control)->text);
        fields_.clearPrinted();
        copied_ = inputs.copied;
        stale_ = calculated_;
        for (std::size_t i = 0; i < data_.fields.size(); ++i)
            fields_.setText(data_.fields[i].control, inputs.fields[i]);
        for (std::size_t g = 0; g < data_.optionGroups.size(); ++g)
            if (inputs.options[g] >= 0)
                fields_.setSelected(data_.optionGroups[g].options[static_cast<std::size_t>(inputs.options[g])], true);
        int result = 0;
        for (std::size_t k = 0; k < data_.lists.size(); ++k) {
            const int pick = inputs.picks[k];
            if (pick < 0)
                continue;
            const std::string_view list = data_.lists[k].control;
            fields_.setText(list, ui::findControl(def_, list)->entries[static_cast<std::size_t>(pick)]);
            result |= run(wiring::Event::Click, list, pick);
        }
        return result;
    }

    // Inputs and results as the window shows them, as the desktop's 复制结果 copies them.
    batch::ResultsCells results()
    {
        batch::ResultsCells table;
        std::vector<std::string_view> listed;
        const auto add = [&](std::string_view control, std::string title, std::string value) {
            listed.push_back(control);
            table.titles.push_back(std::move(title));
            table.values.push_back(std::move(value));
        };
        for (const wiring::Quantity& field : data_.fields)
            add(field.control, batch::columnHeading(field), fields_.text(field.control));
        for (const wiring::ListInput& list : data_.lists)
            add(list.control, std::string(list.label), fields_.text(list.control));
        for (const wiring::OptionGroup& group : data_.optionGroups) {
            std::string chosen;
            for (const std::string_view option : group.options)
                if (fields_.isSelected(option))
                    chosen = ui::findControl(def_, option)->text;
            add(group.column, std::string(group.label), chosen);
        }
        bool prints = false;
        for (const wiring::Calculation& calculation : data_.calculations) {
            prints = prints || calculation.printsLines;
            for (const wiring::Quantity& result : calculation.results)
                if (std::find(listed.begin(), listed.end(), result.control) == listed.end())
                    add(result.control, batch::columnHeading(result), fields_.text(result.control));
        }
        const auto joined = [](std::span<const std::string> lines) {
            std::string text;
            for (std::size_t i = 0; i < lines.size(); ++i)
                text += (i > 0 ? "\n" : "") + lines[i];
            return text;
        };
        if (prints)
            add({}, "计算过程", joined(fields_.printed()));
        add({}, "提示", joined(fields_.lastMessages()));
        if (recorder_.hasSheet() && recorder_.sheet().bars && recorder_.sheet().fault.empty()) {
            const MemberBars& bars = *recorder_.sheet().bars;
            const BarColumns columns = barColumnsOf(bars);
            const std::vector<std::string> cells = barCells(bars, columns);
            const std::span<const BarColumn> titles = barColumns(columns);
            for (std::size_t i = 0; i < titles.size() && i < cells.size(); ++i)
                add({}, std::string(titles[i].title), cells[i]);
        }
        return table;
    }

    // What the user typed or chose, from the page: a change of an input leaves the results on
    // screen those of the last calculation.
    void typed(std::string_view control, std::string_view text)
    {
        if (fields_.text(control) != text && isInput(control))
            stale_ = calculated_;
        fields_.setText(control, text);
    }
    void chose(std::string_view option, bool selected)
    {
        if (fields_.isSelected(option) != selected && isInput(option))
            stale_ = calculated_;
        fields_.setSelected(option, selected);
    }

    // The check strip: {"verdict":"满足"|"不满足：…"|"计算中止：…"|"","fails":bool,"bars":"…",
    // "warning":"…","hint":"…","title":"…","columns":[…],"rows":[{"cells":[…],"holds":bool}],
    // "notes":[…]}; verdict, bars, rows and notes empty until a calculation ran since the window opened.
    std::string checksJson() const
    {
        const bool shown = calculated_ && recorder_.hasSheet();
        const Sheet& sheet = recorder_.sheet();
        std::string out = "{";
        const auto key = [&](std::string_view name) {
            if (out.size() > 1)
                out += ',';
            appendJsonKey(out, name);
        };
        const auto strings = [&](std::string_view name, const auto& items) {
            key(name);
            out += '[';
            bool first = true;
            for (const auto& item : items) {
                if (!first)
                    out += ',';
                first = false;
                appendJsonString(out, item);
            }
            out += ']';
        };
        key("verdict");
        appendJsonString(out, shown ? verdictLine(sheet) : std::string());
        key("fails");
        out += shown && verdictOf(sheet) != Verdict::Ok ? "true" : "false";
        key("bars");
        appendJsonString(out, shown && sheet.bars && sheet.fault.empty() ? barsSummary(*sheet.bars) : std::string());
        std::vector<std::string_view> warnings;
        if (stale_)
            warnings.push_back(kInputsChangedWarning);
        for (const auto& [source, text] : pickedWith_)
            if (fields_.text(source) != text) {
                warnings.push_back(carried_->warning);
                break;
            }
        std::string warning;
        for (const std::string_view w : warnings)
            warning += (warning.empty() ? "" : "；") + std::string(w);
        key("warning");
        appendJsonString(out, warning);
        key("hint");
        appendJsonString(out, kCheckStripHint);
        key("title");
        appendJsonString(out, "验算 — " + sheet.title);
        strings("columns", kCheckTableColumns);
        key("rows");
        out += '[';
        if (shown)
            for (std::size_t i = 0; i < sheet.checks.size(); ++i) {
                const SheetCheck& check = sheet.checks[i];
                out += i > 0 ? ",{" : "{";
                appendJsonKey(out, "cells");
                out += '[';
                const std::string cells[] = {check.words, check.quantity, check.relation, check.limit,
                                             checkResultWords(check)};
                for (std::size_t c = 0; c < std::size(cells); ++c) {
                    if (c > 0)
                        out += ',';
                    appendJsonString(out, cells[c]);
                }
                out += "],";
                appendJsonKey(out, "holds");
                out += check.holds ? "true}" : "false}";
            }
        out += ']';
        const std::vector<std::string> notes =
            shown ? std::vector<std::string>{sheet.notChecked, "结论：" + conclusionText(sheet)}
                  : std::vector<std::string>{};
        strings("notes", notes);
        out += '}';
        return out;
    }

protected:
    virtual bool raise(wiring::Event event, std::string_view control, int listIndex, bool& toMenu) = 0;
    virtual bool hasLoad() const = 0;
    virtual void placeBars(std::string_view button, Sheet& sheet) = 0;

    const ui::WindowDef& def_;
    const wiring::WindowData& data_;

private:
    class Fields final : public MemoryFields {
    public:
        using MemoryFields::MemoryFields;
        void clearMessages() { shown_ = messages().size(); }
        // The messages of the last handler only.
        std::span<const std::string> lastMessages() const
        {
            return std::span(messages()).subspan(std::min(shown_, messages().size()));
        }

    private:
        std::size_t shown_ = 0;
    };

public:
    std::string stateJson()
    {
        std::string out = "{";
        appendJsonKey(out, "texts");
        char separator = '{';
        for (const ui::Control& c : def_.controls) {
            if (c.kind == ui::Kind::Line || c.kind == ui::Kind::Picture || c.kind == ui::Kind::Option)
                continue;
            out += separator;
            separator = ',';
            appendJsonKey(out, c.name);
            appendJsonString(out, fields_.text(c.name));
        }
        out += separator == '{' ? "{}" : "}";
        out += ',';
        appendJsonKey(out, "selected");
        separator = '{';
        for (const ui::Control& c : def_.controls) {
            if (c.kind != ui::Kind::Option)
                continue;
            out += separator;
            separator = ',';
            appendJsonKey(out, c.name);
            out += fields_.isSelected(c.name) ? "true" : "false";
        }
        out += separator == '{' ? "{}" : "}";
        const auto lines = [&](std::string_view key, std::span<const std::string> items) {
            out += ',';
            appendJsonKey(out, key);
            out += '[';
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0)
                    out += ',';
                appendJsonString(out, items[i]);
            }
            out += ']';
        };
        lines("printed", fields_.printed());
        lines("messages", fields_.lastMessages());
        out += '}';
        return out;
    }

private:
    bool isInput(std::string_view control) const
    {
        for (const wiring::Quantity& field : data_.fields)
            if (field.control == control)
                return true;
        for (const wiring::ListInput& list : data_.lists)
            if (list.control == control)
                return true;
        for (const wiring::OptionGroup& group : data_.optionGroups)
            if (std::find(group.options.begin(), group.options.end(), control) != group.options.end())
                return true;
        return false;
    }

    Fields fields_;
    SheetRecorder recorder_;
    std::vector<int> picks_; // per list of the window: the entry last picked, -1 for none
    std::vector<std::pair<std::string, std::string>> copied_; // the member file's `member` column
    const CarriedInputs* carried_;
    bool calculated_ = false;                                    // a calculation ran since the window opened
    bool stale_ = false;                                         // an input changed since then
    std::map<std::string, std::string, std::less<>> pickedWith_; // the carried sources' texts at the last pick
};

template <typename Variables> class WiredSession final : public Session {
public:
    WiredSession(const ui::WindowDef& def, const wiring::Wiring<Variables>& wiring)
        : Session(def, wiring.data), wiring_(wiring)
    {
    }

private:
    bool raise(wiring::Event event, std::string_view control, int listIndex, bool& toMenu) override
    {
        const wiring::Handler<Variables>* handler = wiring::findHandler(wiring_, event, control);
        if (!handler)
            return false;
        if (handler->returnsToMenu) {
            toMenu = true;
            return false;
        }
        return wiring::raise(wiring_, variables_, fields(), event, control, listIndex);
    }

    bool hasLoad() const override { return wiring::findHandler(wiring_, wiring::Event::Load, {}) != nullptr; }

    void placeBars(std::string_view button, Sheet& sheet) override
    {
        if (const wiring::BarsRule<Variables>* bars = wiring::findBarsRule(wiring_, button))
            sheet.bars = bars->choose(variables_, fields());
    }

    const wiring::Wiring<Variables>& wiring_;
    Variables variables_{}; // kept while the window is closed, as on the desktop
};

template <typename Variables>
std::unique_ptr<Session> wired(const ui::WindowDef& def, const wiring::Wiring<Variables>& wiring)
{
    return std::make_unique<WiredSession<Variables>>(def, wiring);
}

// The windows of the registry, each made when the page first names it and kept while the page
// lives, as the desktop keeps a window's variables.
Session* session(std::string_view window)
{
    static std::map<std::string, std::unique_ptr<Session>, std::less<>> made;
    if (const auto found = made.find(window); found != made.end())
        return found->second.get();
    Session* named = nullptr;
    registry::visitWindows([&](const registry::WindowEntry& entry, const auto& wiring) {
        if (!named && wiring.data.window == window) {
            std::unique_ptr<Session>& held = made[std::string(window)];
            held = wired(entry.def, wiring);
            named = held.get();
        }
    });
    return named;
}

// The answer of the last call that returns a string, kept until the next.
std::string& answer()
{
    static std::string text;
    return text;
}

int& memberFlags()
{
    static int flags = 0;
    return flags;
}

std::string& batchError()
{
    static std::string text;
    return text;
}

int runBatch(std::span<const std::string_view> args, const char* table, int length)
{
    batch::StringSink output;
    batch::StringSource input(std::string_view(table, static_cast<std::size_t>(length)));
    std::string error;
    const int status = batch::runCommand(args, input, output, error);
    answer() = std::move(output.text);
    batchError() = std::move(error);
    return status;
}

const char* give(std::string text)
{
    answer() = std::move(text);
    return answer().c_str();
}

} // namespace

} // namespace zentorra::web

using namespace zentorra;
using namespace zentorra::web;

ZT_EXPORT(zt_alloc) char* zt_alloc(int size)
{
    return static_cast<char*>(std::malloc(static_cast<std::size_t>(size) + 1));
}

ZT_EXPORT(zt_free) void zt_free(char* buffer)
{
    std::free(buffer);
}

// Opens the window (its controls afresh, then Load); the RaiseResult flags.
ZT_EXPORT(zt_open) int zt_open(const char* window)
{
    Session* s = session(window);
    return s ? s->open() : kNoSuchWindow;
}

// What the user typed into a text box or the edit part of a list.
ZT_EXPORT(zt_set_text) void zt_set_text(const char* window, const char* control, const char* text)
{
    if (Session* s = session(window))
        s->typed(control, text);
}

ZT_EXPORT(zt_set_selected) void zt_set_selected(const char* window, const char* option, int selected)
{
    if (Session* s = session(window))
        s->chose(option, selected != 0);
}

// event: 0 Load, 1 Click (a list's pick with its entry's index), 2 LostFocus. The RaiseResult flags.
ZT_EXPORT(zt_raise) int zt_raise(const char* window, const char* control, int event, int listIndex)
{
    Session* s = session(window);
    if (!s || event < 0 || event > 2)
        return kNoSuchWindow;
    return s->run(static_cast<wiring::Event>(event), control, listIndex);
}

// The window as it now is: {"texts":{control:text},"selected":{option:true|false},"printed":[lines],
// "messages":[the last handler's message boxes, in order]}.
ZT_EXPORT(zt_state) const char* zt_state(const char* window)
{
    Session* s = session(window);
    return give(s ? s->stateJson() : std::string("null"));
}

// The window's check strip and its full check table (Session::checksJson).
ZT_EXPORT(zt_checks) const char* zt_checks(const char* window)
{
    Session* s = session(window);
    return give(s ? s->checksJson() : std::string("null"));
}

// The sheet of the last calculation run on the window, as one HTML file; empty when none ran.
ZT_EXPORT(zt_sheet_html) const char* zt_sheet_html(const char* window)
{
    Session* s = session(window);
    if (!s || !s->recorder().hasSheet())
        return give({});
    return give(sheet::sheetHtml(s->recorder().sheet()));
}

// The batch command on a table in memory, as `zentorra-batch CALC` reads it from standard input:
// its exit status; the answer, or the one-line reason, from zt_batch_answer and zt_batch_error.
ZT_EXPORT(zt_batch) int zt_batch(const char* calc, const char* table, int length)
{
    const std::string_view args[] = {calc};
    return runBatch(args, table, length);
}

// zt_batch with its book, as `zentorra-batch CALC --sheets /book.html` writes it: the batch worker
// holds the folder "/" in memory and reads the book from there.
ZT_EXPORT(zt_batch_book) int zt_batch_book(const char* calc, const char* table, int length)
{
    const std::string_view args[] = {calc, "--sheets", "/book.html"};
    return runBatch(args, table, length);
}

ZT_EXPORT(zt_batch_answer) const char* zt_batch_answer()
{
    return answer().data();
}

ZT_EXPORT(zt_batch_answer_length) int zt_batch_answer_length()
{
    return static_cast<int>(answer().size());
}

ZT_EXPORT(zt_batch_error) const char* zt_batch_error()
{
    return batchError().c_str();
}

// The batch's calculations, their names one a line, in the order its help lists them.
ZT_EXPORT(zt_batch_calcs) const char* zt_batch_calcs()
{
    std::string names;
    for (const batch::Calc& calc : batch::calcs())
        names += std::string(calc.name) + "\n";
    return give(std::move(names));
}

// The member file of what the window holds, as the desktop's 文件 → 保存 writes it.
ZT_EXPORT(zt_member_text) const char* zt_member_text(const char* window)
{
    Session* s = session(window);
    return give(s ? batch::memberFileText(s->data(), s->def(), s->memberInputs()) : std::string());
}

// The name the desktop suggests for a new member file, without ".csv".
ZT_EXPORT(zt_member_name) const char* zt_member_name(const char* window)
{
    Session* s = session(window);
    return give(s ? std::string(batch::memberCalcName(s->data())) : std::string());
}

// Opens a member file's bytes in the window: empty when it opened, else the message that says
// why not (nothing changed). zt_member_flags then gives the RaiseResult flags of the lists it picked.
ZT_EXPORT(zt_member_open)
const char* zt_member_open(const char* window, const char* fileName, const char* bytes, int length)
{
    Session* s = session(window);
    if (!s)
        return give("no such window");
    batch::MemberInputs inputs;
    std::string fault =
        batch::readMemberFile(std::string_view(bytes, static_cast<std::size_t>(length)), s->data(), s->def(), inputs);
    memberFlags() = fault.empty() ? s->openMember(inputs) : 0;
    return give(fault.empty() ? std::string() : "无法打开文件“" + std::string(fileName) + "”：" + fault + "。");
}

ZT_EXPORT(zt_member_flags) int zt_member_flags()
{
    return memberFlags();
}

// 复制结果: the window's inputs and results as tab-separated text (what = 0) or an HTML table (1).
ZT_EXPORT(zt_results) const char* zt_results(const char* window, int what)
{
    Session* s = session(window);
    if (!s)
        return give({});
    const batch::ResultsCells table = s->results();
    return give(what == 0 ? batch::tabSeparatedResults(table) : batch::htmlResults(table));
}

#include "table/calcs.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>

#include "core/calc_fault.h"
#include "core/memory_fields.h"
#include "core/registry.h"
#include "table/calc_column.h"

namespace zentorra::batch {

namespace {

// Output columns that are no control: the lines printed on the window and the message boxes.
inline constexpr std::string_view kPrintedColumn = "printed";
inline constexpr std::string_view kMessageColumn = "message";

// The lines one under the other in `joined`, whose buffer is reused from row to row.
std::string_view joinLines(const std::vector<std::string>& lines, std::string& joined)
{
    joined.clear();
    for (const std::string& line : lines) {
        if (!joined.empty())
            joined += '\n';
        joined += line;
    }
    return joined;
}

// One row through a fresh window, as its wiring says: the window opens (Load), the fields are set,
// the option groups chosen, the lists picked in the calculation's order (each showing the entry
// picked, then raising its Click), and the calculation's button clicked. Every control and
// handler is looked up once, when the header is known.
template <typename Variables> class WiredRunner final : public RowRunner {
public:
    WiredRunner(const wiring::Wiring<Variables>& wiring, const ui::WindowDef& def,
                const wiring::Calculation& calculation, std::span<const std::string_view> columns,
                std::span<const std::string_view> outputs)
        : window_(def.controls), windowData_(wiring.data), def_(def)
    {
        for (const wiring::Handler<Variables>& handler : wiring.handlers)
            if (handler.event == wiring::Event::Load && handler.run)
                loads_.push_back(handler.run);
        press_ = wiring::findHandler(wiring, wiring::Event::Click, calculation.button)->run;
        bars_ = wiring::findBarsRule(wiring, calculation.button);
        barColumnCount_ = bars_ ? barColumns(bars_->columns).size() : 0;
        // A row may hold every input of the window, also those this button does not read.
        for (const wiring::ListInput& input : wiring.data.lists) {
            const std::string_view name = input.control;
            const ui::Control* control = ui::findControl(def, name);
            const wiring::ListInput* list = &input;
            const wiring::Handler<Variables>* click = wiring::findHandler(wiring, wiring::Event::Click, name);
            lists_.push_back(List{name, control->entries, ListMatcher(control->entries, list->aliases),
                                  window_.find(name), click ? click->run : nullptr});
        }
        for (const wiring::OptionGroup& each : wiring.data.optionGroups) {
            const std::string_view column = each.column;
            const wiring::OptionGroup* group = &each;
            std::vector<std::string_view> captions;
            std::vector<int> places;
            for (const std::string_view option : group->options) {
                captions.push_back(ui::findControl(def, option)->text);
                places.push_back(window_.find(option));
            }
            groups_.push_back(Group{column, ListMatcher(captions, group->aliases), std::move(places)});
        }

        for (const std::string_view name : columns) {
            Column column;
            if (name == kCalcColumn || name == kMemberColumn || name == kProjectColumn) {
                column.role = Role::Skip; // the calc cell is checked by the table; the member is no input
            } else if (const int group = indexOf(groups_, name); group >= 0) {
                column.role = Role::OptionGroup;
                column.index = static_cast<std::size_t>(group);
            } else if (const int list = indexOf(lists_, name); list >= 0) {
                column.role = Role::List;
                column.index = static_cast<std::size_t>(list);
            } else {
                column.role = Role::Field;
                column.place = window_.find(name);
                column.name = name;
            }
            columns_.push_back(column);
        }
        for (const std::string_view name : outputs) {
            Output output;
            if (name == kPrintedColumn)
                output.role = OutputRole::Printed;
            else if (name == kMessageColumn)
                output.role = OutputRole::Message;
            else
                output.place = window_.find(name);
            outputs_.push_back(output);
        }
        picks_.resize(lists_.size());
        chosen_.resize(groups_.size());
        // The per-row loops visit only the columns of their kind.
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i].role == Role::Field)
                fieldColumns_.push_back(FieldColumn{i, columns_[i].place, columns_[i].name});
            else if (columns_[i].role == Role::List || columns_[i].role == Role::OptionGroup)
                choiceColumns_.push_back(i);
        }
    }

    void run(const CsvRecord& row, CsvWriter& out) override
    {
        out.cells(row);

        // Every list and option cell must name an entry before anything is computed.
        std::fill(picks_.begin(), picks_.end(), ListMatcher::kNotPicked);
        std::fill(chosen_.begin(), chosen_.end(), ListMatcher::kNotPicked);
        bool bad = false;
        for (const std::size_t i : choiceColumns_) {
            const Column& column = columns_[i];
            if (column.role == Role::List) {
                picks_[column.index] = lists_[column.index].matcher.match(row[i]);
                bad = bad || picks_[column.index] == ListMatcher::kNoMatch;
            } else if (column.role == Role::OptionGroup) {
                chosen_[column.index] = groups_[column.index].matcher.match(row[i]);
                bad = bad || chosen_[column.index] == ListMatcher::kNoMatch;
            }
        }
        if (bad) {
            for (std::size_t i = 0; i < outputs_.size(); ++i)
                out.cell({});
            out.cell(kBadInput);
            out.cell({});
            out.cell({});
            for (std::size_t i = 0; i < barColumnCount_; ++i)
                out.cell({});
            out.endRecord();
            if (recorder_) {
                recorder_->begin({}, {});
                recorder_->fault("表中列表或截面类型的单元格不对应任何选项，此行未计算。");
            }
            return;
        }

        std::string_view fault;
        std::optional<MemberBars> placed;
        const int runsBefore = recorder_ ? recorder_->runs() : 0;
        window_.open();
        Variables variables{};
        // A fault is kept by the trap: the calculation runs on to its end with its writes to the
        // window and the sheet dropped, and the variables it leaves go with the row.
        std::optional<CalcFault> trapped;
        {
            const FaultTrap trap;
            for (const auto load : loads_)
                load(variables, window_, -1);
            for (const FieldColumn& field : fieldColumns_) {
                if (field.place >= 0)
                    window_.lendTextAt(field.place, row[field.column]); // the row outlives the calculation
                else
                    window_.setText(field.name, row[field.column]);
            }
            for (std::size_t g = 0; g < groups_.size(); ++g)
                if (chosen_[g] >= 0)
                    window_.setSelectedAt(groups_[g].places[static_cast<std::size_t>(chosen_[g])], true);
            for (std::size_t k = 0; k < lists_.size(); ++k) {
                const int pick = picks_[k];
                if (pick < 0)
                    continue;
                const List& list = lists_[k];
                window_.lendTextAt(list.place, list.entries[static_cast<std::size_t>(pick)]);
                if (list.click)
                    list.click(variables, window_, pick);
                if (trap.faulted())
                    break;
            }
            if (!trap.faulted())
                press_(variables, window_, -1);
            if (!trap.faulted() && bars_) {
                placed = bars_->choose(variables, window_);
                if (recorder_)
                    recordBars(recorder_->sheet(), *placed);
            }
            if (trap.faulted()) {
                fault = faultKindName(trap.kind());
                if (recorder_)
                    trapped = trap.fault();
            }
        }
        if (trapped) {
            if (recorder_->runs() == runsBefore)
                recorder_->begin({}, {});
            recorder_->fault(faultMessage(*trapped, def_));
        }
        if (recorder_)
            nameQuantities(recorder_->sheet(), windowData_);

        for (const Output& output : outputs_) {
            switch (output.role) {
            case OutputRole::Control:
                out.cell(output.place >= 0 ? window_.textAt(output.place) : "");
                break;
            case OutputRole::Printed:
                out.cell(joinLines(window_.printed(), joined_));
                break;
            case OutputRole::Message:
                out.cell(joinLines(window_.messages(), joined_));
                break;
            }
        }
        out.cell(fault);
        writeVerdict(fault.empty(), placed, out);
        if (bars_) {
            if (placed && fault.empty()) {
                barCells(*placed, bars_->columns, barCells_);
                for (const std::string& cell : barCells_)
                    out.cell(cell);
            } else {
                for (std::size_t i = 0; i < barColumnCount_; ++i)
                    out.cell({});
            }
        }
        out.endRecord();
    }

    void recordSheets(SheetRecorder* recorder) override
    {
        recorder_ = recorder;
        window_.setSheetRecorder(recorder);
    }

private:
    // A row that stopped has no verdict, whatever checks it judged before the fault. The checks of
    // the bars placed come after the calculation's own.
    void writeVerdict(bool completed, const std::optional<MemberBars>& placed, CsvWriter& out)
    {
        const std::vector<checks::Outcome>& judged = window_.judged();
        if (!completed || judged.empty()) {
            out.cell({});
            out.cell({});
            return;
        }
        failed_.clear();
        for (const checks::Outcome& outcome : judged) {
            if (outcome.holds)
                continue;
            if (!failed_.empty())
                failed_ += ';';
            failed_ += outcome.rule->name;
        }
        if (placed)
            for (const BarVerdict& check : barVerdicts(*placed)) {
                const std::string_view name = check.rule->name;
                if (check.passes || (failed_.find(name) != std::string::npos)) // the top bars fail as the bottom ones
                    continue;
                if (!failed_.empty())
                    failed_ += ';';
                failed_ += name;
            }
        out.cell(failed_.empty() ? kVerdictOk : kVerdictFails);
        out.cell(failed_);
    }

    using Run = void (*)(Variables&, Fields&, int);
    struct List {
        std::string_view name;
        std::span<const std::string_view> entries;
        ListMatcher matcher;
        int place;
        Run click;
    };
    struct Group {
        std::string_view name;
        ListMatcher matcher;
        std::vector<int> places;
    };
    enum class Role { Field, List, OptionGroup, Skip };
    struct Column {
        Role role = Role::Field;
        std::size_t index = 0;
        int place = -1;
        std::string_view name;
    };
    enum class OutputRole { Control, Printed, Message };
    struct Output {
        OutputRole role = OutputRole::Control;
        int place = -1;
    };

    template <typename Named> static int indexOf(const std::vector<Named>& named, std::string_view name)
    {
        for (std::size_t k = 0; k < named.size(); ++k)
            if (named[k].name == name)
                return static_cast<int>(k);
        return -1;
    }

    MemoryFields window_;
    const wiring::WindowData& windowData_;
    const ui::WindowDef& def_;
    SheetRecorder* recorder_ = nullptr;
    std::vector<Run> loads_;
    Run press_ = nullptr;
    const wiring::BarsRule<Variables>* bars_ = nullptr;
    std::size_t barColumnCount_ = 0;
    std::vector<List> lists_;
    std::vector<Group> groups_;
    std::vector<Column> columns_;
    struct FieldColumn {
        std::size_t column;
        int place;
        std::string_view name;
    };
    std::vector<FieldColumn> fieldColumns_;  // the Field columns
    std::vector<std::size_t> choiceColumns_; // indices of the List and OptionGroup columns
    std::vector<Output> outputs_;
    std::vector<int> picks_;
    std::vector<int> chosen_;
    std::string joined_;
    std::string failed_;                // the failed checks' names, its buffer reused from row to row
    std::vector<std::string> barCells_; // the bar cells of a row, their buffers reused
};

struct CalcColumns {
    std::vector<std::string_view> inputs;
    std::vector<std::string_view> outputs;
};

// The inputs are those of the whole window, so that a row saved from the window runs through
// each of its calculations; the outputs are the calculation's own.
CalcColumns columnsOf(const wiring::WindowData& window, const wiring::Calculation& calculation)
{
    CalcColumns columns;
    for (const wiring::Quantity& field : window.fields)
        columns.inputs.push_back(field.control);
    for (const wiring::ListInput& list : window.lists)
        columns.inputs.push_back(list.control);
    for (const wiring::OptionGroup& group : window.optionGroups)
        columns.inputs.push_back(group.column);
    for (const wiring::Quantity& result : calculation.results)
        columns.outputs.push_back(result.control);
    if (calculation.printsLines)
        columns.outputs.push_back(kPrintedColumn);
    if (calculation.showsMessages)
        columns.outputs.push_back(kMessageColumn);
    return columns;
}

// Every calculation with its columns, made from the registry of windows once.
struct Registry {
    std::deque<CalcColumns> columns; // a deque, so that the calcs' spans stay valid as it grows
    std::vector<Calc> calcs;
};

const Registry& registry()
{
    static const Registry made = [] {
        Registry r;
        registry::visitWindows([&r](const registry::WindowEntry& entry, const auto& wiring) {
            using Variables = typename std::remove_reference_t<decltype(wiring)>::VariablesType;
            for (const registry::CalcEntry& offered : entry.calcs) {
                const wiring::Calculation* calculation = wiring::findCalculation(wiring.data, offered.button);
                const CalcColumns& columns = r.columns.emplace_back(columnsOf(wiring.data, *calculation));
                const auto* bars = wiring::findBarsRule(wiring, offered.button);
                r.calcs.push_back(Calc{
                    offered.name, wiring.data.window, ui::findControl(entry.def, offered.button)->text, columns.inputs,
                    columns.outputs, offered.example, bars ? bars->columns : BarColumns::None,
                    [&wiring, &def = entry.def, calculation, outputs = std::span(columns.outputs)](
                        std::span<const std::string_view> header) -> std::unique_ptr<RowRunner> {
                        return std::make_unique<WiredRunner<Variables>>(wiring, def, *calculation, header, outputs);
                    }});
            }
        });
        return r;
    }();
    return made;
}

} // namespace

std::vector<std::string_view> checkNames(const Calc& calc)
{
    std::vector<std::string_view> names;
    if (const checks::Table* table = checks::findTable(calc.name))
        for (const checks::Rule* rule : table->rules)
            if (std::find(names.begin(), names.end(), rule->name) == names.end())
                names.push_back(rule->name);
    return names;
}

std::span<const Calc> calcs()
{
    return registry().calcs;
}

const Calc* findCalc(std::string_view name)
{
    for (const Calc& calc : calcs())
        if (calc.name == name)
            return &calc;
    return nullptr;
}

} // namespace zentorra::batch

/*
 * Holds the table of calculations the batch command offers, each binding a window, its input and
 * output column names, a sample table and a factory for a row runner. JobRunner<Job> sorts the
 * header's columns once into fields, lists, the section and the skipped calc column. For each row
 * it echoes the inputs and matches every list and section cell; if any cell fails, the row gets
 * blank outputs and kBadInput. Otherwise it opens the window, builds a new Job, sets the fields,
 * the section option and the list picks, calculates, and writes the outputs and the fault kind.
 */
#include "calcs.h"

#include <array>
#include <string>

#include "calc_column.h"
#include "core/ban.h"
#include "core/calc_fault.h"
#include "core/lian.h"
#include "core/tt.h"
#include "core/xzm.h"
#include "ui/ban_controls.h"
#include "ui/lian_controls.h"
#include "ui/tt_controls.h"
#include "ui/xzm_controls.h"
#include "window.h"

namespace zentorra::batch {

namespace {

// A list column of a calculation, in the order the row picks it.
struct ListColumn {
    std::string_view name;
    std::span<const ListAlias> aliases;
};

// The column that chooses the option button of the section type, and how a cell names one.
inline constexpr std::string_view kSectionColumn = "section";
// "T" chooses the first name in the Job's sectionOptions (index 0) and "L" the second.
inline constexpr std::array<ListAlias, 2> kSectionLetters{{{"T", 0}, {"L", 1}}};

// Output columns that are no control: the lines printed on the window and the message boxes.
inline constexpr std::string_view kPrintedColumn = "printed";
// These two names are recognised only among output columns, where they collect the window's
// printed lines and message boxes.
inline constexpr std::string_view kMessageColumn = "message";

// Lets a cell give the stirrup diameter as a number: "8" picks entry 1 of the list.
inline constexpr std::array<ListAlias, 3> kStirrupDiameterNumbers{{{"6", 0}, {"8", 1}, {"10", 2}}};
inline constexpr std::array<ListAlias, 1> kConcentratedForceShort{{{"集中力", xzm::kConcentratedForce}}};

// What a row does with the window of one calculation. `lists` are picked in their order after the
// fields are set; `sectionOptions` name the option buttons a `section` cell chooses between.
struct SlabJob {
    // The window definition every runner of this job copies into its MemoryWindow.
    static const ui::WindowDef& window() { return ui::ban::kWindow; }
    // C1 picks the concrete grade and C2 the steel grade, as pick() below dispatches on the
    // position.
    static constexpr std::array<ListColumn, 2> lists{{{"C1", {}}, {"C2", {}}}};
    static constexpr std::array<std::string_view, 0> sectionOptions{};

    ban::State state;
    void open(Fields&) {}
    // List 0 is the concrete grade; any other position is the steel grade.
    void pick(std::size_t list, int index, Fields&)
    {
        if (list == 0)
            ban::pickConcreteGrade(state, index);
        else
            ban::pickSteelGrade(state, index);
    }
    void calculate(Fields& fields) { ban::designReinforcement(state, fields); }
};

// Shared by BeamJob and BeamGivenJob, which differ only in the load case calculate() runs; LianJob
// itself has no calculate.
struct LianJob {
    static const ui::WindowDef& window() { return ui::lian::kWindow; }
    static constexpr std::array<ListColumn, 2> lists{{{"C1", {}}, {"C2", {}}}};
    static constexpr std::array<std::string_view, 0> sectionOptions{};

    lian::State state;
    void open(Fields&) {}
    void pick(std::size_t list, int index, Fields&)
    {
        if (list == 0)
            lian::pickConcreteGrade(state, index);
        else
            lian::pickSteelGrade(state, index);
    }
};

struct BeamJob : LianJob {
    void calculate(Fields& fields) { lian::designLoadCaseOne(state, fields); }
};

struct BeamGivenJob : LianJob {
    void calculate(Fields& fields) { lian::designLoadCaseTwo(state, fields); }
};

// Its two option buttons let a `section` cell choose; FlangeJob and TbeamJob differ only in
// calculate().
struct TtJob {
    static const ui::WindowDef& window() { return ui::tt::kWindow; }
    static constexpr std::array<ListColumn, 2> lists{{{"C1", {}}, {"C2", {}}}};
    static constexpr std::array<std::string_view, 2> sectionOptions{"Option1", "Option2"};

    tt::State state;
    void open(Fields&) {}
    void pick(std::size_t list, int index, Fields&)
    {
        if (list == 0)
            tt::pickConcreteGrade(state, index);
        else
            tt::pickSteelGrade(state, index);
    }
};

struct FlangeJob : TtJob {
    void calculate(Fields& fields) { tt::computeFlangeWidth(state, fields); }
};

struct TbeamJob : TtJob {
    void calculate(Fields& fields) { tt::designReinforcement(state, fields); }
};

// Five lists; c5 and c4 also accept the short forms above, the others only the control's entries.
struct ShearJob {
    static const ui::WindowDef& window() { return ui::xzm::kWindow; }
    // The load type last: it computes with the fields and the strengths picked before it.
    static constexpr std::array<ListColumn, 5> lists{{
        {"c1", {}},
        {"C2", {}},
        {"C3", {}},
        {"c5", kStirrupDiameterNumbers},
        {"c4", kConcentratedForceShort},
    }};
    static constexpr std::array<std::string_view, 0> sectionOptions{};

    xzm::State state;
    // Handed to designStirrups with the state; it lives only for one row, since each row builds a
    // new Job.
    xzm::SavedInputs saved;
    // Runs before any field of the row is set, so it loads from the window as just opened.
    void open(Fields& fields) { xzm::load(state, fields); }
    // `list` is the position in `lists`: 0 concrete, 1 bent bar, 2 stirrup grade, 3 stirrup
    // diameter, any other the load type, the only one that reads the fields.
    void pick(std::size_t list, int index, Fields& fields)
    {
        switch (list) {
        case 0:
            xzm::pickConcreteGrade(state, index);
            break;
        case 1:
            xzm::pickBentBarGrade(state, index);
            break;
        case 2:
            xzm::pickStirrupGrade(state, index);
            break;
        case 3:
            xzm::pickStirrupDiameter(state, index);
            break;
        default:
            xzm::pickLoadType(state, index, fields);
            break;
        }
    }
    void calculate(Fields& fields) { xzm::designStirrups(state, saved, fields); }
};

// Puts '\n' between lines and none at the end: {"a","b"} gives "a\nb", and no lines give an empty
// cell.
std::string joinLines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines) {
        if (!joined.empty())
            joined += '\n';
        joined += line;
    }
    return joined;
}

template <typename Job> class JobRunner final : public RowRunner {
public:
    // Every name in Job::lists and Job::sectionOptions must name a control of the window, since
    // findControl's result is dereferenced without a check.
    JobRunner(std::span<const std::string_view> columns, std::span<const std::string_view> outputs)
        : window_(Job::window())
    {
        for (const ListColumn& column : Job::lists) {
            const ui::Control* list = ui::findControl(Job::window(), column.name);
            entries_.push_back(list->entries);
            matchers_.emplace_back(list->entries, column.aliases);
            listPlaces_.push_back(window_.find(column.name));
        }
        // Only a window with section options gets a matcher; otherwise sectionMatcher_ stays empty
        // and a `section` column falls through to an ordinary field.
        if constexpr (Job::sectionOptions.size() > 0) {
            std::array<std::string_view, Job::sectionOptions.size()> captions;
            for (std::size_t i = 0; i < captions.size(); ++i) {
                // The option buttons' captions are what the cell is matched against, besides the
                // letters T and L.
                captions[i] = ui::findControl(Job::window(), Job::sectionOptions[i])->text;
                sectionPlaces_.push_back(window_.find(Job::sectionOptions[i]));
            }
            sectionMatcher_.emplace_back(captions, kSectionLetters);
        }

        // One Column per header cell, in header order, so columns_[i] describes row[i] in run().
        for (const std::string_view name : columns) {
            Column column;
            if (name == kCalcColumn) {
                column.role = Role::Skip; // checked by the table before the row comes here
            } else if (name == kSectionColumn && !sectionMatcher_.empty()) {
                column.role = Role::Section;
            } else if (const int list = listIndexOf(name); list >= 0) {
                column.role = Role::List;
                column.list = static_cast<std::size_t>(list);
            } else {
                // A name the window lacks gets a negative place, and run() sets it by name
                // instead.
                column.role = Role::Field;
                column.place = window_.find(name);
                column.name = name;
            }
            columns_.push_back(column);
        }
        // A name that is neither printed nor message is read from a control; with no such control
        // the cell is empty.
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
    }

    // Writes the input cells, one cell per output and the fault cell, so every record has the same
    // width whether or not it computed.
    void run(const CsvReader& row, CsvWriter& out) override
    {
        for (std::size_t i = 0; i < columns_.size(); ++i)
            out.cell(row[i]);

        // Every list cell must name an entry before anything is computed.
        std::array<int, Job::lists.size()> picks;
        // Lists with no column in the header keep kNotPicked and are left as the window opens
        // them.
        picks.fill(ListMatcher::kNotPicked);
        int section = ListMatcher::kNotPicked;
        bool bad = false;
        // Every list and section cell is matched even after one fails; `bad` only collects the
        // result.
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const Column& column = columns_[i];
            if (column.role == Role::List) {
                picks[column.list] = matchers_[column.list].match(row[i]);
                bad = bad || picks[column.list] == ListMatcher::kNoMatch;
            } else if (column.role == Role::Section) {
                section = sectionMatcher_.front().match(row[i]);
                bad = bad || section == ListMatcher::kNoMatch;
            }
        }
        // Leaves the window untouched and writes the same shape as writeUncomputedRow: blank
        // outputs, then kBadInput.
        if (bad) {
            for (std::size_t i = 0; i < outputs_.size(); ++i)
                out.cell({});
            out.cell(kBadInput);
            out.endRecord();
            return;
        }

        // Stays empty when the calculation ends without a CalcFault, giving an empty fault cell.
        std::string_view fault;
        // Reopened for each row, and the Job is built anew, so nothing picked or computed carries
        // over to the next row.
        window_.open();
        Job job;
        try {
            job.open(window_);
            // Fields go in header order, all before the section and the list picks.
            for (std::size_t i = 0; i < columns_.size(); ++i) {
                const Column& column = columns_[i];
                if (column.role != Role::Field)
                    continue;
                if (column.place >= 0)
                    window_.setTextAt(column.place, row[i]);
                else
                    window_.setText(column.name, row[i]);
            }
            if (section >= 0)
                window_.setSelectedAt(sectionPlaces_[static_cast<std::size_t>(section)], true);
            // Picks follow Job::lists order, not the header's, so ShearJob's load type always
            // comes after the grades and the diameter.
            for (std::size_t k = 0; k < picks.size(); ++k) {
                if (picks[k] < 0)
                    continue;
                // The list shows the entry picked, then its Click runs.
                window_.setTextAt(listPlaces_[k], entries_[k][static_cast<std::size_t>(picks[k])]);
                job.pick(k, picks[k], window_);
            }
            job.calculate(window_);
        } catch (const CalcFault& f) {
            fault = faultKindName(f.kind());
        }

        for (const Output& output : outputs_) {
            switch (output.role) {
            case OutputRole::Control:
                out.cell(output.place >= 0 ? std::string_view(window_.textAt(output.place)) : "");
                break;
            case OutputRole::Printed:
                out.cell(joinLines(window_.printed()));
                break;
            case OutputRole::Message:
                out.cell(joinLines(window_.messages()));
                break;
            }
        }
        out.cell(fault);
        out.endRecord();
    }

private:
    enum class Role { Field, List, Section, Skip };
    struct Column {
        Role role = Role::Field;
        std::size_t list = 0;
        // Negative when the window has no control of that name.
        int place = -1;
        std::string_view name;
    };
    enum class OutputRole { Control, Printed, Message };
    struct Output {
        OutputRole role = OutputRole::Control;
        int place = -1;
    };

    // The position of `name` in Job::lists, or -1 when it is no list column.
    static int listIndexOf(std::string_view name)
    {
        for (std::size_t k = 0; k < Job::lists.size(); ++k)
            if (Job::lists[k].name == name)
                return static_cast<int>(k);
        return -1;
    }

    MemoryWindow window_;
    // The entry texts of each list control, so a pick index can show its entry before the pick
    // runs.
    std::vector<std::span<const std::string_view>> entries_;
    std::vector<ListMatcher> matchers_;
    std::vector<int> listPlaces_;
    std::vector<ListMatcher> sectionMatcher_; // one, for a window with a section type
    std::vector<int> sectionPlaces_;
    std::vector<Column> columns_;
    std::vector<Output> outputs_;
};

// Binds the output array as a template argument, so each Calc gets a plain function that needs
// only the header's columns.
template <typename Job, const auto& Outputs>
std::unique_ptr<RowRunner> makeRunner(std::span<const std::string_view> columns)
{
    return std::make_unique<JobRunner<Job>>(columns, Outputs);
}

// The slab sample below gives every one of these inputs.
inline constexpr std::array<std::string_view, 5> kSlabInputs{"h", "a", "m", "C1", "C2"};
inline constexpr std::array<std::string_view, 3> kSlabOutputs{"y", "r", "x"};

inline constexpr std::array<std::string_view, 8> kBeamInputs{"h", "b", "ass", "asss", "m", "at", "C1", "C2"};
inline constexpr std::array<std::string_view, 8> kBeamOutputs{"a",   "rs", "mmax",    "ag",
                                                              "asg", "p",  "Label11", "Label23"};

// Both calculations of the T-beam window take every input of the window, each reading what it needs.
inline constexpr std::array<std::string_view, 11> kFlangeInputs{"h",    "b", "hf", "bf", "l",      "ass",
                                                                "asss", "m", "C1", "C2", "section"};
inline constexpr std::array<std::string_view, 1> kFlangeOutputs{"bf"};

// Both calculations of the T-beam window share the same inputs.
inline constexpr std::array<std::string_view, 11> kTbeamInputs = kFlangeInputs;
inline constexpr std::array<std::string_view, 8> kTbeamOutputs{"ml", "t", "a", "rs", "asg", "ag", "mu1", "mu2"};

inline constexpr std::array<std::string_view, 13> kShearInputs{"b", "h",  "hf", "ass", "v",  "tr", "asb",
                                                               "a", "c1", "C2", "C3",  "c5", "c4"};
// The shear window reports through its printed lines and message boxes as well as its controls.
inline constexpr std::array<std::string_view, 5> kShearOutputs{"tr", "Label20", "ss", kPrintedColumn, kMessageColumn};

// beam and beam-given share the lian window and flange and tbeam the tt window, so calcCellFits
// lets a row name either one of a pair. A sample table may leave out inputs, as flange's omits bf,
// m, C1 and C2; lists with no column stay unpicked.
inline constexpr std::array kCalcs{
    Calc{"slab", "ban", "计算", kSlabInputs, kSlabOutputs,
         "h,a,m,C1,C2\n"
         "120,20,10,C20,I\n"
         "150,35,80,C20,I\n",
         makeRunner<SlabJob, kSlabOutputs>},
    Calc{"beam", "lian", "工况一", kBeamInputs, kBeamOutputs,
         "h,b,ass,asss,m,C1,C2\n"
         "500,250,35,35,100,C20,I\n"
         "500,250,35,35,250,C20,I\n",
         makeRunner<BeamJob, kBeamOutputs>},
    Calc{"beam-given", "lian", "工况二", kBeamInputs, kBeamOutputs,
         "h,b,ass,asss,at,m,C1,C2\n"
         "500,250,35,35,600,200,C20,I\n"
         "500,250,35,35,600,70,C20,I\n",
         makeRunner<BeamGivenJob, kBeamOutputs>},
    Calc{"flange", "tt", "计算", kFlangeInputs, kFlangeOutputs,
         "h,b,hf,l,ass,asss,section\n"
         "600,250,100,6000,35,35,T\n"
         "600,250,100,6000,35,35,L\n",
         makeRunner<FlangeJob, kFlangeOutputs>},
    Calc{"tbeam", "tt", "开始计算", kTbeamInputs, kTbeamOutputs,
         "h,b,hf,bf,l,ass,asss,m,C1,C2\n"
         "600,250,100,1450,6000,35,35,300,C20,I\n"
         "600,250,80,600,6000,35,35,500,C25,II\n",
         makeRunner<TbeamJob, kTbeamOutputs>},
    Calc{"shear", "xzm", "计算", kShearInputs, kShearOutputs,
         "b,h,hf,ass,v,c1,C3,c5,c4\n"
         "250,500,0,35,150,C20,I,8,是\n"
         "250,500,0,35,80,C20,I,8,是\n",
         makeRunner<ShearJob, kShearOutputs>},
};

} // namespace

// A span over the static table, valid for the program's lifetime.
std::span<const Calc> calcs()
{
    return kCalcs;
}

// The first calculation whose name equals `name` exactly, or nullptr when none does.
const Calc* findCalc(std::string_view name)
{
    for (const Calc& calc : kCalcs)
        if (calc.name == name)
            return &calc;
    return nullptr;
}

} // namespace zentorra::batch

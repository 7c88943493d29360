#pragma once

// The calculations the batch command runs: for each, the window it opens in memory, the handler
// it presses, the columns it reads and the columns it writes.

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/sheet.h"
#include "table/csv.h"
#include "table/lists.h"

namespace zentorra::batch {

// One row of the table through a fresh window: fields set, lists picked, the handler run, the
// results written after the input cells. A runner is used by one thread at a time; the batch
// gives each thread its own.
class RowRunner {
public:
    virtual ~RowRunner() = default;
    virtual void run(const CsvRecord& row, CsvWriter& out) = 0;
    // From here on each row's sheet is recorded into `recorder`, fault message and all; a row not
    // computed gets a sheet with its reason.
    virtual void recordSheets(SheetRecorder* recorder) = 0;
};

struct Calc {
    std::string_view name;    // as typed on the command line: "slab"
    std::string_view window;  // the window whose calculation it is: "ban"
    std::string_view handler; // the caption of the button pressed: "计算"
    std::span<const std::string_view> inputs;
    std::span<const std::string_view> outputs;
    std::string_view example; // a small input table, shown with its answer by --help
    BarColumns bars;          // the columns of the bars placed, after the fault column
    // A runner for a table whose header names `columns`, all of them among `inputs`, none twice.
    std::function<std::unique_ptr<RowRunner>(std::span<const std::string_view> columns)> makeRunner;
};

// Every calculation the batch command knows, in the order --help lists them.
std::span<const Calc> calcs();
const Calc* findCalc(std::string_view name);

// A free text naming the member a row designs; any table may have it, and the answer copies it.
inline constexpr std::string_view kMemberColumn = "member";
// The project (工程名称) a row's sheet names; like the member, no input of the calculation.
inline constexpr std::string_view kProjectColumn = "project";

// The column "fault" after the results, and the name of a row that was not computed. The columns
// of the bars placed follow it.
inline constexpr std::string_view kFaultColumn = "fault";
inline constexpr std::string_view kBadInput = "bad-input";

// The two columns after "fault": the verdict of the design checks ("ok", "fails", or empty for a
// row that stopped or was not computed) and the names of the checks that failed, joined by ';'.
inline constexpr std::string_view kVerdictColumn = "verdict";
inline constexpr std::string_view kFailedChecksColumn = "failed-checks";
inline constexpr std::string_view kVerdictOk = "ok";
inline constexpr std::string_view kVerdictFails = "fails";

// The names of the checks a calculation may judge, each once, in the order judged.
std::vector<std::string_view> checkNames(const Calc& calc);

} // namespace zentorra::batch

#pragma once

// The column `calc` a table may carry (a window writes it first in the file it saves): the name of
// the calculation the row was written for.

#include <string_view>

#include "table/calcs.h"
#include "table/csv.h"

namespace zentorra::batch {

inline constexpr std::string_view kCalcColumn = "calc";

// True when a `calc` cell lets its row run through `calc`: it names `calc` or another calculation of
// the same window (a window saves one name for all of them). The caller trims the blanks around it.
bool calcCellFits(const Calc& calc, std::string_view cell);

// The answer of a row that is not computed: its cells as given, the outputs empty, "bad-input".
void writeUncomputedRow(const Calc& calc, const CsvRecord& row, CsvWriter& out);

} // namespace zentorra::batch

#pragma once

// The columns of a calculation as the batch command's help lists them, each with its unit.

#include <string>

#include "calcs.h"

namespace zentorra::batch {

// Two lines or more, each starting with `indent`: the input columns with their units, then one
// line per output column with its symbol, meaning and unit.
std::string describeColumns(const Calc& calc, std::string_view indent);

} // namespace zentorra::batch

#pragma once

// The columns of a calculation with their units, as the batch command's help lists them and as a
// window titles the results it copies.

#include <string>
#include <string_view>

#include "core/wiring.h"
#include "table/calcs.h"

namespace zentorra::batch {

// "板的厚度 h (mm)", "αs", "As (mm²)": the label, the symbol and the unit, the label left out where
// it only spells the symbol in Latin letters ("as" for αs).
std::string columnHeading(const wiring::Quantity& quantity);

// Lines starting with `indent`: the input columns with their units, then one line per output
// column with its symbol, label and unit.
std::string describeColumns(const Calc& calc, std::string_view indent);

} // namespace zentorra::batch

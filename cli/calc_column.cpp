/*
 * Helpers for the calc column: whether a cell names a calculation on the same window, and echoing
 * a row with blank outputs and kBadInput.
 */
#include "calc_column.h"

namespace zentorra::batch {

bool calcCellFits(const Calc& calc, std::string_view cell)
{
    const Calc* named = findCalc(cell);
    return named && named->window == calc.window;
}

void writeUncomputedRow(const Calc& calc, const CsvReader& row, CsvWriter& out)
{
    for (std::size_t i = 0; i < row.size(); ++i)
        out.cell(row[i]);
    for (std::size_t i = 0; i < calc.outputs.size(); ++i)
        out.cell({});
    out.cell(kBadInput);
    out.endRecord();
}

} // namespace zentorra::batch

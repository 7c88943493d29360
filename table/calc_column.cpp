/*
 * Decides whether a row's calc cell lets it run through a calculation, and writes a row answered
 * as not computed, as wide as a computed one.
 */
#include "table/calc_column.h"

namespace zentorra::batch {

bool calcCellFits(const Calc& calc, std::string_view cell)
{
    const Calc* named = findCalc(cell);
    return named && named->window == calc.window;
}

void writeUncomputedRow(const Calc& calc, const CsvRecord& row, CsvWriter& out)
{
    out.cells(row);
    for (std::size_t i = 0; i < calc.outputs.size(); ++i)
        out.cell({});
    // The fault cell, then empty verdict and failed-checks cells, in the order WiredRunner::run
    // writes them.
    out.cell(kBadInput);
    out.cell({});
    out.cell({});
    for (std::size_t i = 0; i < barColumns(calc.bars).size(); ++i)
        out.cell({});
    out.endRecord();
}

} // namespace zentorra::batch

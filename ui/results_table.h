#pragma once

// A window's inputs and results as a two-row table for the clipboard: titles with their units
// over the values as shown, as tab-separated text and as an HTML table, so that a paste into a
// spreadsheet fills one cell each.

#include <QString>
#include <memory>
#include <vector>

class QMimeData;

namespace zentorra::ui {

struct ResultsTable {
    std::vector<QString> titles; // "板厚 h (mm)"
    std::vector<QString> values; // as the window shows them
};

// Cells holding a tab, a line end or a double quote go in double quotes, quotes doubled, as
// spreadsheet programs read pasted text.
QString tabSeparated(const ResultsTable& table);
QString htmlTable(const ResultsTable& table);
std::unique_ptr<QMimeData> clipboardData(const ResultsTable& table);

} // namespace zentorra::ui

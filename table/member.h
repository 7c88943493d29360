#pragma once

// A calculation window's member file without a toolkit: the one-row table of the batch command
// (UTF-8 CSV with a byte order mark, first column `calc`, list cells naming entries) written from
// what a window holds and read back into it, and the window's inputs and results as the two-row
// table 复制结果 copies. The browser edition keeps its members through this, so that a file saved
// in the page opens on the desktop and runs through the batch, and the other way round.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/wiring.h"
#include "forms/controls.h"

namespace zentorra::batch {

// What a member file keeps of a window, in the order of its wiring data.
struct MemberInputs {
    std::vector<std::string> fields; // per field: its text
    std::vector<int> picks;          // per list: the entry last picked, -1 for none
    std::vector<int> options;        // per option group: the option chosen, -1 for none
    // The columns the batch copies through to its answer (`member`), as the file names them, with
    // their cells: the window shows none of them, and a save writes them back as they were.
    std::vector<std::pair<std::string, std::string>> copied;
};

// Whether the batch copies this column through unread.
bool copiedColumn(std::string_view name);

// The calculation of the window with the most results: its name goes in the calc column.
std::string_view memberCalcName(const wiring::WindowData& window);

std::string memberFileText(const wiring::WindowData& window, const ui::WindowDef& def, const MemberInputs& inputs);

// Empty, with `inputs` filled, when all of the file is right; else why not, in the words the
// desktop's message uses, and `inputs` untouched.
std::string readMemberFile(std::string_view bytes, const wiring::WindowData& window, const ui::WindowDef& def,
                           MemberInputs& inputs);

// Titles with units over the values as shown.
struct ResultsCells {
    std::vector<std::string> titles;
    std::vector<std::string> values;
};

// As a spreadsheet reads a paste: cells with a tab, a line end or a double quote quoted.
std::string tabSeparatedResults(const ResultsCells& table);
std::string htmlResults(const ResultsCells& table);

} // namespace zentorra::batch

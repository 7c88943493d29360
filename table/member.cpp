/*
 * Writes a window's inputs as a one-row member table and reads such a table back, and turns a
 * window's results into tab-separated text or an HTML table. memberFileText writes the calc
 * column, then the copied columns, then the inputs of the calculation that memberCalcName picks,
 * with one row of values under them. readMemberFile decodes the bytes through Utf16Source and a
 * detecting DecodingSource, reads the CSV, and checks the header and the single row against the
 * same calculation. It then matches list and option cells with ListMatcher, and changes `inputs`
 * only once every check has passed.
 */
#include "table/member.h"

#include <algorithm>

#include "table/calc_column.h"
#include "table/calcs.h"
#include "table/csv.h"
#include "table/encoding.h"
#include "table/lists.h"

namespace zentorra::batch {

namespace {

// Used for cells and column names in the messages, set in Chinese quotation marks.
std::string quoted(std::string_view cell)
{
    return "“" + std::string(cell) + "”";
}

// Joins with the Chinese enumeration comma: {"h", "a"} gives "h、a", and no names give an empty
// string.
std::string joinedNames(const std::vector<std::string_view>& names)
{
    std::string text;
    for (const std::string_view name : names)
        text += (text.empty() ? "" : "、") + std::string(name);
    return text;
}

// The captions follow the order of group.options, so the index ListMatcher returns is the option's
// index.
std::vector<std::string_view> optionCaptions(const ui::WindowDef& def, const wiring::OptionGroup& group)
{
    std::vector<std::string_view> captions;
    for (const std::string_view option : group.options)
        captions.push_back(ui::findControl(def, option)->text);
    return captions;
}

struct ReadTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// The first record becomes the header and every later record a row. Returns an empty string at the
// end of a readable table, otherwise a reason that names the line.
std::string readTable(std::string_view bytes, ReadTable& table)
{
    StringSource raw(bytes);
    Utf16Source unicode(raw);
    DecodingSource decoded(unicode, Encoding::Detect);
    CsvReader reader(decoded);
    for (;;) {
        const CsvReader::Status status = reader.next();
        // Checked before the status: bad text makes the reader fail on that row, and the decoder's
        // line and reason are the ones to report.
        if (decoded.reachedBadText())
            return "文字既不是 UTF-8 也不是 GBK（第 " + std::to_string(decoded.badLine()) + " 行）";
        if (status == CsvReader::Status::Error)
            return "不是有效的 CSV 表格（第 " + std::to_string(reader.line()) + " 行）";
        if (status == CsvReader::Status::End)
            return {};
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < reader.size(); ++i)
            cells.emplace_back(reader[i]);
        if (table.header.empty())
            table.header = std::move(cells);
        else
            table.rows.push_back(std::move(cells));
    }
}

// Text with no tab, line end or double quote is returned as it is. Other text is quoted, with
// inner quotes doubled: a"b gives "a""b".
std::string tabCell(std::string_view text)
{
    if (text.find_first_of("\t\n\r\"") == std::string_view::npos)
        return std::string(text);
    std::string cell = "\"";
    for (const char c : text)
        cell += c == '"' ? std::string("\"\"") : std::string(1, c);
    return cell + "\"";
}

std::string tabRow(const std::vector<std::string>& cells)
{
    std::string row;
    for (std::size_t i = 0; i < cells.size(); ++i)
        row += (i > 0 ? "\t" : "") + tabCell(cells[i]);
    return row + "\n";
}

// Escapes the four HTML special characters and turns each line end into <br>.
std::string htmlRow(const std::vector<std::string>& cells, std::string_view tag)
{
    std::string row = "<tr>";
    for (const std::string& cell : cells) {
        row += "<" + std::string(tag) + ">";
        for (std::size_t i = 0; i < cell.size(); ++i) {
            switch (cell[i]) {
            case '<':
                row += "&lt;";
                break;
            case '>':
                row += "&gt;";
                break;
            case '&':
                row += "&amp;";
                break;
            case '"':
                row += "&quot;";
                break;
            case '\r':
                // A CR LF pair is one line end: "a\r\nb" gives a<br>b, not two breaks.
                if (i + 1 < cell.size() && cell[i + 1] == '\n')
                    ++i;
                row += "<br>";
                break;
            case '\n':
                row += "<br>";
                break;
            default:
                row += cell[i];
            }
        }
        row += "</" + std::string(tag) + ">";
    }
    return row + "</tr>";
}

} // namespace

bool copiedColumn(std::string_view name)
{
    return name == kMemberColumn || name == kProjectColumn;
}

// Strict > keeps the earliest of calcs() on a tie in output count. Returns an empty view when no
// calculation belongs to the window.
std::string_view memberCalcName(const wiring::WindowData& window)
{
    const Calc* chosen = nullptr;
    for (const Calc& calc : calcs())
        if (calc.window == window.window && (!chosen || calc.outputs.size() > chosen->outputs.size()))
            chosen = &calc;
    return chosen ? chosen->name : std::string_view();
}

std::string memberFileText(const wiring::WindowData& window, const ui::WindowDef& def, const MemberInputs& inputs)
{
    const std::string_view calcName = memberCalcName(window);
    StringSink sink;
    {
        CsvWriter writer(sink);
        // Written raw so the byte-order mark comes before the first cell and is never quoted.
        writer.raw("\xEF\xBB\xBF"); // spreadsheet programs read UTF-8 by it
        writer.cell(kCalcColumn);
        for (const auto& [column, cell] : inputs.copied)
            writer.cell(column);
        for (const std::string_view column : findCalc(calcName)->inputs)
            writer.cell(column);
        writer.endRecord();
        writer.cell(calcName);
        for (const auto& [column, cell] : inputs.copied)
            writer.cell(cell);
        for (const std::string& text : inputs.fields)
            writer.cell(text);
        // A pick is written as the folded entry text, which ListMatcher finds again on reading. A
        // pick of -1, or one past the entries, writes an empty cell, which reads back as
        // kNotPicked.
        for (std::size_t k = 0; k < window.lists.size(); ++k) {
            const ui::Control* list = ui::findControl(def, window.lists[k].control);
            const int pick = k < inputs.picks.size() ? inputs.picks[k] : -1;
            writer.cell(pick >= 0 && static_cast<std::size_t>(pick) < list->entries.size()
                            ? foldListText(list->entries[static_cast<std::size_t>(pick)])
                            : std::string());
        }
        for (std::size_t g = 0; g < window.optionGroups.size(); ++g) {
            const wiring::OptionGroup& group = window.optionGroups[g];
            const int option = g < inputs.options.size() ? inputs.options[g] : -1;
            std::string chosen;
            if (option >= 0 && static_cast<std::size_t>(option) < group.options.size()) {
                // A letter where the table has one ("T", "L"), else the caption.
                chosen = ui::findControl(def, group.options[static_cast<std::size_t>(option)])->text;
                // The loop does not stop at a match, so the last alias for the option wins over
                // the caption.
                for (const wiring::EntryAlias& alias : group.aliases)
                    if (alias.index == option)
                        chosen = alias.text;
            }
            writer.cell(chosen);
        }
        writer.endRecord();
    }
    return sink.text;
}

std::string readMemberFile(std::string_view bytes, const wiring::WindowData& window, const ui::WindowDef& def,
                           MemberInputs& inputs)
{
    ReadTable table;
    if (std::string fault = readTable(bytes, table); !fault.empty())
        return fault;
    if (table.header.empty())
        return "文件是空的";
    if (table.rows.empty())
        return "只有表头，没有构件的数据";
    // The window holds one member, so a table with two or more rows is refused, giving the count.
    if (table.rows.size() > 1)
        return "有 " + std::to_string(table.rows.size()) + " 行构件，窗口一次只能打开一行";

    // Every column of the window once, `calc`, and what the batch copies through; nothing else.
    const std::string_view calcName = memberCalcName(window);
    const Calc& calc = *findCalc(calcName);
    std::vector<std::string_view> names;
    std::vector<std::string_view> unknown;
    // Header cells are compared with their blanks trimmed. The first repeated name returns at
    // once, before any unknown columns are reported.
    for (const std::string& cell : table.header) {
        const std::string_view name = trimBlanks(cell);
        if (std::find(names.begin(), names.end(), name) != names.end())
            return "列" + quoted(name) + "出现了两次";
        if (name != kCalcColumn && !copiedColumn(name) &&
            std::find(calc.inputs.begin(), calc.inputs.end(), name) == calc.inputs.end())
            unknown.push_back(name);
        names.push_back(name);
    }
    if (!unknown.empty())
        return "有本窗口没有的列：" + joinedNames(unknown);
    // The calc column is named first among the missing ones, then the calculation's inputs in
    // their own order.
    std::vector<std::string_view> missing;
    if (std::find(names.begin(), names.end(), kCalcColumn) == names.end())
        missing.push_back(kCalcColumn);
    for (const std::string_view input : calc.inputs)
        if (std::find(names.begin(), names.end(), input) == names.end())
            missing.push_back(input);
    if (!missing.empty())
        return "缺少列：" + joinedNames(missing);

    const std::vector<std::string>& row = table.rows.front();
    static const std::string kNoCell;
    // A row shorter than the header gives an empty cell for the columns past its end, not an
    // out-of-range read.
    const auto cellOf = [&](std::string_view column) -> const std::string& {
        const auto at = static_cast<std::size_t>(std::find(names.begin(), names.end(), column) - names.begin());
        return at < row.size() ? row[at] : kNoCell;
    };
    const std::string_view calcCell = trimBlanks(cellOf(kCalcColumn));
    // When the cell does not fit, the message tells a calculation of another window apart from a
    // name that is no calculation.
    if (!calcCellFits(calc, calcCell))
        return findCalc(calcCell)
                   ? "它是另一个窗口的计算 " + quoted(calcCell) + " 的构件"
                   : "calc 列的" + quoted(calcCell) + "不是本窗口的计算（应为 " + std::string(calcName) + "）";

    MemberInputs read;
    // Copied columns keep the header's untrimmed spelling so a save writes them back as they were.
    // A missing cell is kept as an empty string.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (copiedColumn(names[i]))
            read.copied.emplace_back(table.header[i], i < row.size() ? row[i] : std::string());
    for (const wiring::Quantity& field : window.fields)
        read.fields.push_back(cellOf(field.control));
    for (const wiring::ListInput& list : window.lists) {
        const std::string& cell = cellOf(list.control);
        // An empty or blank cell gives kNotPicked (-1), which is stored as "no entry picked". Only
        // kNoMatch refuses the file.
        const int pick = ListMatcher(ui::findControl(def, list.control)->entries, list.aliases).match(cell);
        if (pick == ListMatcher::kNoMatch)
            return quoted(list.control) + "列的" + quoted(cell) + "不是列表中的一项";
        read.picks.push_back(pick);
    }
    for (const wiring::OptionGroup& group : window.optionGroups) {
        const std::vector<std::string_view> captions = optionCaptions(def, group);
        const std::string& cell = cellOf(group.column);
        const int option = ListMatcher(captions, group.aliases).match(cell);
        if (option == ListMatcher::kNoMatch)
            return quoted(group.column) + "列的" + quoted(cell) + "不是可选的一项";
        read.options.push_back(option);
    }
    // Assigned only here, so any earlier return leaves the caller's inputs as they were.
    inputs = std::move(read);
    return {};
}

// Two lines, titles over values, each ending in a line feed.
std::string tabSeparatedResults(const ResultsCells& table)
{
    return tabRow(table.titles) + tabRow(table.values);
}

// The charset meta tells the reader of the HTML that the cells are UTF-8.
std::string htmlResults(const ResultsCells& table)
{
    return "<html><head><meta charset=\"utf-8\"></head><body><table border=\"1\">" + htmlRow(table.titles, "th") +
           htmlRow(table.values, "td") + "</table></body></html>";
}

} // namespace zentorra::batch

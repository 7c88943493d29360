/*
 * Builds the help text for one calculation's columns. The first part is an "in:" line listing the
 * input column names with their units, wrapped to 96 characters. The second part is one "out:"
 * line per output column, followed by a last line for the fault column. Output names are padded to
 * one common width, then followed by the symbol, meaning and unit from the window's column titles.
 * Widths are counted in UTF-8 characters, not bytes, so units such as "mm²" do not throw off the
 * wrapping.
 */
#include "columns.h"

#include <algorithm>

#include "ui/column_titles.h"

namespace zentorra::batch {

namespace {

// Characters of UTF-8 text: the bytes that start one.
std::size_t charactersIn(std::string_view text)
{
    // Continuation bytes have the form 10xxxxxx, so only the other bytes are counted. For example,
    // "mm²" is 4 bytes but 3 characters.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string unitOf(const ui::ColumnTitle* column)
{
    // With no column title the unit is empty, and the output line then ends in " ()".
    if (!column)
        return "";
    if (column->text)
        return "text";
    return column->unit.empty() ? "no unit" : std::string(column->unit);
}

} // namespace

std::string describeColumns(const Calc& calc, std::string_view indent)
{
    static constexpr std::size_t kLineWidth = 96; // in characters
    // Five spaces match the width of "in:  " and "out: ", so continued lines align under the first
    // item.
    const std::string continued(indent.size() + 5, ' ');
    std::string text = std::string(indent) + "in:  ";
    std::size_t lineWidth = text.size();
    for (std::size_t i = 0; i < calc.inputs.size(); ++i) {
        const ui::ColumnTitle* column = ui::findColumnTitle(calc.window, calc.inputs[i]);
        std::string item(calc.inputs[i]);
        // Text columns and unitless columns get no parenthesis.
        if (column && !column->text && !column->unit.empty())
            item += " (" + std::string(column->unit) + ")";
        if (i + 1 < calc.inputs.size())
            item += ",";
        // The first item never wraps, so a single over-long name can pass the width.
        if (i > 0 && lineWidth + 1 + charactersIn(item) > kLineWidth) {
            text += "\n" + continued;
            lineWidth = continued.size();
        } else if (i > 0) {
            text += ' ';
            ++lineWidth;
        }
        text += item;
        lineWidth += charactersIn(item);
    }
    text += "\n";

    // Since every name is at most this width, the resize below only pads and never cuts.
    std::size_t width = kFaultColumn.size();
    for (const std::string_view name : calc.outputs)
        width = std::max(width, name.size());
    // One pass past the last output writes the fault column line.
    for (std::size_t i = 0; i <= calc.outputs.size(); ++i) {
        const bool fault = i == calc.outputs.size();
        std::string name(fault ? kFaultColumn : calc.outputs[i]);
        name.resize(width + 2, ' ');
        text += (i == 0 ? std::string(indent) + "out: " : continued) + name;
        if (fault) {
            text += "where the calculation stopped, or empty (text, below)\n";
            continue;
        }
        const ui::ColumnTitle* column = ui::findColumnTitle(calc.window, calc.outputs[i]);
        if (column && !column->symbol.empty())
            text += std::string(column->symbol) + ", ";
        text += std::string(column ? column->meaning : "") + " (" + unitOf(column) + ")\n";
    }
    return text;
}

} // namespace zentorra::batch

/*
 * Builds the help text that lists a calculation's columns, and the heading a window gives a result
 * column. describeColumns looks up the calculation's window once, then each column's quantity in
 * it. A column with no quantity, or a calculation with no window, gets its bare name or "(text)".
 * Input names flow over lines of at most 96 characters. The output, fault, verdict and
 * failed-checks rows share one padded name column, followed by the wrapped check names and the bar
 * columns.
 */
#include "table/columns.h"

#include <algorithm>

namespace zentorra::batch {

namespace {

// Characters of UTF-8 text: the bytes that start one.
std::size_t charactersIn(std::string_view text)
{
    // Counting the bytes that are not 10xxxxxx continuation bytes counts code points: "mm²" is
    // four bytes but three characters, so wrapping follows what is shown.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool plainAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string describeOutput(const wiring::WindowData* window, std::string_view column)
{
    if (column == "printed")
        return "the lines printed on the window, joined by line ends (text)";
    if (column == "message")
        return "the texts of the message boxes shown, joined by line ends (text)";
    const wiring::Quantity* quantity = window ? wiring::findQuantity(*window, column) : nullptr;
    if (!quantity)
        return "(text)";
    std::string text(quantity->symbol);
    // The label is added only when it says more than the symbol (non-ASCII) or is the only name.
    // Label "板的厚度", symbol "h", unit "mm" gives "h, 板的厚度 (mm)".
    if (!plainAscii(quantity->label) || quantity->symbol.empty())
        text += (text.empty() ? "" : ", ") + std::string(quantity->label);
    if (!quantity->unit.empty())
        text += " (" + std::string(quantity->unit) + ")";
    else if (quantity->symbol.empty())
        text += " (text)";
    else
        text += " (no unit)";
    return text;
}

} // namespace

std::string columnHeading(const wiring::Quantity& quantity)
{
    std::string heading;
    // Here the label comes first, and stands alone without a symbol. Label "as", symbol "αs", no
    // unit gives just "αs".
    if (quantity.symbol.empty() || !plainAscii(quantity.label))
        heading = quantity.label;
    if (!quantity.symbol.empty()) {
        if (!heading.empty())
            heading += ' ';
        heading += quantity.symbol;
    }
    if (!quantity.unit.empty())
        heading += " (" + std::string(quantity.unit) + ")";
    return heading;
}

std::string describeColumns(const Calc& calc, std::string_view indent)
{
    const wiring::WindowData* window = wiring::findWindow(calc.window);
    static constexpr std::size_t kLineWidth = 96; // in characters
    // The five blanks match the width of "in:  " and "out: ", so continued lines align under the
    // first item.
    const std::string continued(indent.size() + 5, ' ');
    std::string text = std::string(indent) + "in:  ";
    std::size_t lineWidth = text.size();
    for (std::size_t i = 0; i < calc.inputs.size(); ++i) {
        const wiring::Quantity* quantity = window ? wiring::findQuantity(*window, calc.inputs[i]) : nullptr;
        std::string item(calc.inputs[i]);
        if (quantity && !quantity->unit.empty())
            item += " (" + std::string(quantity->unit) + ")";
        if (i + 1 < calc.inputs.size())
            item += ",";
        // The first item never wraps, so an item wider than a line is still printed. The 1 counts
        // the blank that would precede it.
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

    // Names are padded to the widest output name or "fault", plus two blanks, so every description
    // starts in one column.
    std::size_t width = kFaultColumn.size();
    for (const std::string_view name : calc.outputs)
        width = std::max(width, name.size());
    // The loop runs one step past the outputs to write the fault row last.
    for (std::size_t i = 0; i <= calc.outputs.size(); ++i) {
        const bool fault = i == calc.outputs.size();
        std::string name(fault ? kFaultColumn : calc.outputs[i]);
        name.resize(width + 2, ' ');
        text += (i == 0 ? std::string(indent) + "out: " : continued) + name;
        text += fault ? std::string("where the calculation stopped, or empty (text, below)")
                      : describeOutput(window, calc.outputs[i]);
        text += "\n";
    }
    const std::string verdictIndent = continued + std::string(width + 2, ' ');
    std::string name(kVerdictColumn);
    // verdict and failed-checks keep two blanks after them even when they are wider than the name
    // column.
    name.resize(std::max(width + 2, name.size() + 2), ' ');
    text += continued + name + "ok, fails, or empty where the calculation stopped\n";
    name = kFailedChecksColumn;
    name.resize(std::max(width + 2, name.size() + 2), ' ');
    text += continued + name + "the checks failed, joined by ';', of:\n";
    std::string line = verdictIndent;
    for (const std::string_view check : checkNames(calc)) {
        // The second test keeps a check wider than the line from leaving an empty line behind.
        if (line.size() + check.size() + 1 > kLineWidth && line.size() > verdictIndent.size()) {
            text += line + "\n";
            line = verdictIndent;
        }
        line += std::string(check) + " ";
    }
    // This drops the blank written after the last check.
    line.pop_back();
    text += line + "\n";
    for (const BarColumn& column : barColumns(calc.bars)) {
        std::string barName(column.name);
        barName.resize(std::max(width, barName.size()) + 2, ' ');
        text += continued + barName + std::string(column.title) + "（建议，由结果选出）\n";
    }
    return text;
}

} // namespace zentorra::batch

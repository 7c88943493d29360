/*
 * Renders a Sheet as HTML. appendHtmlHead writes the document start with an embedded screen and
 * print stylesheet, appendSheetHtml writes one sheet as a section, and appendHtmlTail closes the
 * document. sheetHtml chains the three for a single sheet, and a book calls the head once, the
 * section once per sheet and the tail once. Text from the sheet passes through htmlEscape, or
 * through withSubscripts where symbols need sub markup. The section sketch is drawn as inline SVG
 * from layoutSketch's geometry, with numbers written independently of the locale.
 */
#include "sheet/html.h"

#include <charconv>
#include <system_error>

#include "core/sheet_print.h"
#include "sheet/sketch.h"

namespace zentorra::sheet {

namespace {

// On screen, sections are centred at 180 mm. In print, each section ends its page, headings stay
// with what follows them, steps, rows and figures are not split, and thead repeats on each page.
constexpr std::string_view kStyle = R"(<style>
body { font-family: "Noto Serif CJK SC", "Source Han Serif SC", "SimSun", "宋体", "Songti SC", "AR PL UMing CN",
       serif; font-size: 10pt; line-height: 1.3; color: #000; background: #fff; margin: 0; }
h1, h2, th, p.branch, p.message, p.fault { font-family: "Noto Sans CJK SC", "Source Han Sans SC", "SimHei",
       "黑体", sans-serif; }
section.sheet, section.contents { max-width: 180mm; margin: 10mm auto; }
h1 { font-size: 15pt; text-align: center; margin: 0 0 2mm; }
h2 { font-size: 11pt; margin: 2mm 0 1mm; }
p { margin: 0.6mm 0; }
p.heading { text-align: center; margin: 0.5mm 0; }
table { border-collapse: collapse; width: 100%; }
th, td { border: 0.3mm solid #000; padding: 0.2mm 1.5mm; text-align: left; vertical-align: top; }
td.value { white-space: nowrap; }
p.step { padding-left: 4mm; text-indent: -4mm; }
p.branch, p.message { font-weight: bold; }
p.fault { font-weight: bold; border: 0.3mm solid #000; padding: 2mm; }
tr.fails td, p.verdict { font-weight: bold; }
p.note { font-size: 9.5pt; margin-top: 2mm; }
p.rules { font-size: 9pt; }
figure { margin: 3mm 0; text-align: center; }
figure svg { max-width: 100%; height: auto; }
p.running { font-size: 8.5pt; border-bottom: 0.3mm solid #000; padding-bottom: 0.5mm; margin: 0 0 2mm; }
table.identity td { border: none; padding: 0.3mm 2mm 0.3mm 0; }
table.signoff { margin-top: 2mm; font-size: 9pt; }
table.signoff td { height: 5mm; }
ol.statements { font-size: 8pt; padding-left: 5mm; margin: 1mm 0 1mm; }
div.data { display: flex; gap: 4mm; align-items: flex-start; }
div.data table { flex: 0 0 62%; width: 62%; }
div.data figure { flex: 1 1 auto; margin: 0; }
section.cover { max-width: 180mm; margin: 10mm auto; text-align: center; }
section.cover h1 { font-size: 22pt; margin-top: 60mm; }
section.cover p { font-size: 13pt; margin: 4mm 0; }
@page { size: A4; margin: 15mm 15mm 12mm 18mm; }
@media print {
  section.sheet, section.contents, section.cover { margin: 0; max-width: none; break-after: page;
                                                    page-break-after: always; }
  h2 { break-after: avoid; page-break-after: avoid; }
  h2, p.step, tr, figure, table.signoff, ol.statements { break-inside: avoid; page-break-inside: avoid; }
  thead { display: table-header-group; }
}
</style>
)";

// SVG wants the period whatever the locale, so no printf here.
std::string number(double value)
{
    char buffer[64];
    // Fixed notation with two decimals: 12.5 gives "12.50" and -3 gives "-3.00". A conversion
    // error writes "0".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Writes a four-column table (name, symbol, value, unit). Only the symbol gets subscript markup,
// and the value cell does not wrap.
void appendQuantities(std::string& out, const std::vector<PrintedQuantity>& quantities)
{
    out += "<table>\n<tr><th>名称</th><th>符号</th><th>数值</th><th>单位</th></tr>\n";
    for (const PrintedQuantity& q : quantities) {
        // A rounded value keeps the value the window showed as its tooltip.
        const std::string title = q.value == q.fullValue ? std::string() : " title=\"" + htmlEscape(q.fullValue) + "\"";
        out += "<tr><td>" + htmlEscape(q.name) + "</td><td>" + withSubscripts(q.symbol) + "</td><td class=\"value\"" +
               title + ">" + htmlEscape(q.value) + "</td><td>" + htmlEscape(q.unit) + "</td></tr>\n";
    }
    out += "</table>\n";
}

void appendIdentification(std::string& out, const Sheet& sheet)
{
    // A borderless two-row table: project with row and member, then program with calculation date.
    out += "<table class=\"identity\">\n";
    // A batch sheet names its row beside its member.
    const std::string row = sheet.row > 0 ? "第 " + std::to_string(sheet.row) + " 行　" : std::string();
    out += "<tr><td>工程名称：" + htmlEscape(sheet.project) + "</td><td>" + row + "构件：" + htmlEscape(sheet.member) +
           "</td></tr>\n";
    out += "<tr><td>" + htmlEscape(sheet.program) + "</td><td>计算日期：" + htmlEscape(sheet.dateTime) + "</td></tr>\n";
    out += "</table>\n";
}

// Three columns to sign in, on the sheet's first page: the name typed in and lines for the
// signature and the date.
void appendSignOff(std::string& out, const Sheet& sheet)
{
    const SheetSigners& s = sheet.signers;
    out += "<table class=\"signoff\">\n<tr><th>计算</th><th>校核</th><th>审核</th></tr>\n";
    out += "<tr><td>姓名：" + htmlEscape(s.calculatedBy) + "</td><td>姓名：" + htmlEscape(s.checkedBy) +
           "</td><td>姓名：" + htmlEscape(s.approvedBy) + "</td></tr>\n";
    out +=
        "<tr><td>签字：　　　　日期：</td><td>签字：　　　　日期：</td><td>签字：　　　　日期：</td></tr>\n</table>\n";
}

// The scale the sketch is drawn at on paper: "　比例 1:10".
std::string scaleCaption(const SheetSection& section)
{
    // Lays out the section alone just to read its scale. With no sketch or a denominator of 0 or
    // less the caption is empty, so the figcaption ends at its fixed text.
    const std::optional<Sketch> sketch = layoutSketch(section);
    if (!sketch || sketch->scaleDenominator <= 0)
        return {};
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, sketch->scaleDenominator);
    return error == std::errc() ? "　比例 1:" + std::string(buffer, end) : std::string();
}

} // namespace

// Escapes &, <, > and double quotes, which is enough for text content and double-quoted
// attributes; single quotes pass unchanged. It works byte by byte, and UTF-8 multibyte sequences
// pass through untouched because none of their bytes equal these ASCII characters.
std::string htmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string withSubscripts(std::string_view text)
{
    std::string out;
    // Each run is escaped on its own, and subscript runs are wrapped in sub tags.
    for (const TextRun& run : subscriptRuns(text))
        out += run.subscript ? "<sub>" + htmlEscape(run.text) + "</sub>" : htmlEscape(run.text);
    return out;
}

// The width and height are in mm, with a viewBox of the same numbers, so one user unit is one
// millimetre on paper. It draws the outline, then lines (0.18 thin or 0.35, optionally dashed),
// bars as filled circles, then texts centred on their point and rotated −90° about it when
// vertical. It returns empty when layoutSketch gives no sketch.
std::string sketchSvg(const SheetSection& section, const std::optional<MemberBars>& placed)
{
    const std::optional<Sketch> sketch = layoutSketch(section, placed);
    if (!sketch)
        return {};
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(sketch->width) + "mm\" height=\"" +
                      number(sketch->height) + "mm\" viewBox=\"0 0 " + number(sketch->width) + " " +
                      number(sketch->height) + "\" role=\"img\" aria-label=\"截面简图\">\n";
    out += "<polygon fill=\"none\" stroke=\"#000\" stroke-width=\"0.35\" points=\"";
    for (const Point& p : sketch->outline)
        out += number(p.x) + "," + number(p.y) + " ";
    out += "\"/>\n";
    for (const SketchLine& line : sketch->lines) {
        out += "<line x1=\"" + number(line.from.x) + "\" y1=\"" + number(line.from.y) + "\" x2=\"" + number(line.to.x) +
               "\" y2=\"" + number(line.to.y) + "\" stroke=\"#000\" stroke-width=\"" + (line.thin ? "0.18" : "0.35") +
               "\"" + (line.dashed ? " stroke-dasharray=\"1.5 1\"" : "") + "/>\n";
    }
    for (const SketchBar& bar : sketch->bars) {
        out += "<circle cx=\"" + number(bar.centre.x) + "\" cy=\"" + number(bar.centre.y) + "\" r=\"" +
               number(bar.radius) + "\" fill=\"#000\"/>\n";
    }
    for (const SketchText& text : sketch->texts) {
        out += "<text x=\"" + number(text.centre.x) + "\" y=\"" + number(text.centre.y) + "\" font-size=\"" +
               number(sketch->textHeight) +
               "\" text-anchor=\"middle\" dominant-baseline=\"central\" font-family=\"sans-serif\"";
        if (text.vertical)
            out += " transform=\"rotate(-90 " + number(text.centre.x) + " " + number(text.centre.y) + ")\"";
        out += ">" + htmlEscape(text.text) + "</text>\n";
    }
    out += "</svg>\n";
    return out;
}

// The stylesheet is inlined, so the file needs nothing beside it to display.
void appendHtmlHead(std::string& out, std::string_view title)
{
    out += "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    out += htmlEscape(title);
    out += "</title>\n";
    out += kStyle;
    out += "</head>\n<body>\n";
}

void appendSheetHtml(std::string& out, const Sheet& sheet)
{
    out += "<section class=\"sheet\"";
    // Only a sheet with a row above 0 gets the row-N id that the book's contents link to.
    if (sheet.row > 0)
        out += " id=\"row-" + std::to_string(sheet.row) + "\"";
    out += ">\n<p class=\"running\">" + htmlEscape(runningHeader(sheet)) + "</p>\n";
    out += "<h1>" + htmlEscape(sheet.title) + "</h1>\n";
    appendIdentification(out, sheet);
    appendSignOff(out, sheet);
    out += "<ol class=\"statements\">\n";
    for (const std::string& line : sheetStatements(sheet))
        out += "<li>" + withSubscripts(line) + "</li>\n";
    out += "</ol>\n";

    out += "<h2>1 设计资料</h2>\n";
    // The design data and the section side by side, as on the PDF page.
    out += "<div class=\"data\">\n";
    appendQuantities(out, printedInputs(sheet));
    if (sheet.section) {
        // Placed bars are drawn only when the sheet has no fault, matching the bars section below.
        const std::string svg = sketchSvg(*sheet.section, sheet.fault.empty() ? sheet.bars : std::nullopt);
        if (!svg.empty())
            out += "<figure>\n" + svg + "<figcaption>截面简图（单位：mm）" + scaleCaption(*sheet.section) +
                   "</figcaption>\n</figure>\n";
    }
    out += "</div>\n";

    out += "<h2>2 计算过程</h2>\n";
    for (const SheetStep& step : sheet.steps) {
        // Any kind other than Formula or Branch renders as a message with the 提示 prefix.
        const char* kind = step.kind == SheetStep::Kind::Formula  ? "step"
                           : step.kind == SheetStep::Kind::Branch ? "branch"
                                                                  : "message";
        out += std::string("<p class=\"") + kind + "\">";
        if (step.kind == SheetStep::Kind::Message)
            out += "提示：";
        out += withSubscripts(stepText(printedStep(sheet, step))) + "</p>\n";
    }

    out += "<h2>3 计算结果</h2>\n";
    if (!sheet.fault.empty())
        out += "<p class=\"fault\">计算中止：" + htmlEscape(sheet.fault) + "</p>\n";
    else
        appendQuantities(out, printedResults(sheet));
    const std::vector<std::string> barLines =
        sheet.bars && sheet.fault.empty() ? barSheetLines(*sheet.bars) : std::vector<std::string>();
    int sectionNumber = 4; // the number of the next section: the bars are numbered where there are any
    // With bars, the sections run 4 实配钢筋, 5 验算, 6 结论; without them, 4 验算, 5 结论.
    if (!barLines.empty()) {
        out += "<h2>" + std::to_string(sectionNumber++) + " 实配钢筋</h2>\n";
        for (const std::string& line : barLines)
            out += "<p class=\"step\">" + withSubscripts(line) + "</p>\n";
        out += "<p class=\"rules\">" + withSubscripts(barRulesText()) + "</p>\n";
    }

    out += "<h2>" + std::to_string(sectionNumber) + " 验算</h2>\n";
    // A sheet with no checks gets a sentence saying none were made instead of an empty table.
    if (sheet.checks.empty()) {
        out += "<p>计算未完成，未作验算。</p>\n";
    } else {
        out += "<table "
               "class=\"checks\">\n<thead><tr><th>验算项目</th><th>计算值</th><th></th><th>限值</th><th>结果</th></"
               "tr></thead>\n";
        for (const SheetCheck& check : sheet.checks) {
            // A failing check's row gets class fails, which the stylesheet sets in bold.
            out += std::string(check.holds ? "<tr>" : "<tr class=\"fails\">") + "<td>" + htmlEscape(check.words) +
                   "</td><td>" + withSubscripts(check.quantity) + "</td><td>" + htmlEscape(check.relation) +
                   "</td><td>" + withSubscripts(check.limit) + "</td><td>" + htmlEscape(checkResultWords(check)) +
                   "</td></tr>\n";
        }
        out += "</table>\n";
    }

    out += "<h2>" + std::to_string(sectionNumber + 1) + " 结论</h2>\n";
    out += "<p class=\"verdict\">" + withSubscripts(conclusionText(sheet)) + "</p>\n";
    out += "</section>\n";
}

void appendHtmlTail(std::string& out)
{
    out += "</body>\n</html>\n";
}

// Builds a complete document for one sheet, titled with the sheet's title.
std::string sheetHtml(const Sheet& sheet)
{
    std::string out;
    appendHtmlHead(out, sheet.title);
    appendSheetHtml(out, sheet);
    appendHtmlTail(out);
    return out;
}

} // namespace zentorra::sheet

#include "html.h"

#include <charconv>
#include <system_error>

#include "sketch.h"

namespace zentorra::sheet {

namespace {

constexpr std::string_view kStyle = R"(<style>
body { font-family: "SimSun", "宋体", "AR PL UMing CN", "Songti SC", serif; font-size: 11pt; color: #000;
       background: #fff; margin: 0; }
section.sheet, section.contents { max-width: 180mm; margin: 10mm auto; }
h1 { font-size: 16pt; text-align: center; margin: 0 0 3mm; }
h2 { font-size: 12.5pt; margin: 5mm 0 2mm; }
p { margin: 1mm 0; }
p.heading { text-align: center; margin: 0.5mm 0; }
table { border-collapse: collapse; width: 100%; }
th, td { border: 0.3mm solid #000; padding: 0.8mm 2mm; text-align: left; vertical-align: top; }
td.value { white-space: nowrap; }
p.step { padding-left: 4mm; text-indent: -4mm; }
p.branch, p.message { font-weight: bold; }
p.fault { font-weight: bold; border: 0.3mm solid #000; padding: 2mm; }
tr.fails td, p.verdict { font-weight: bold; }
p.note { font-size: 9.5pt; margin-top: 2mm; }
p.rules { font-size: 9pt; }
figure { margin: 3mm 0; text-align: center; }
figure svg { max-width: 100%; height: auto; }
@page { size: A4; margin: 18mm 15mm; }
@media print {
  section.sheet, section.contents { margin: 0; max-width: none; break-after: page; page-break-after: always; }
  h2, p.step, tr, figure { break-inside: avoid; page-break-inside: avoid; }
}
</style>
)";

// SVG wants the period whatever the locale, so no printf here.
std::string number(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

void appendQuantities(std::string& out, const std::vector<SheetQuantity>& quantities)
{
    out += "<table>\n<tr><th>名称</th><th>符号</th><th>数值</th><th>单位</th></tr>\n";
    for (const SheetQuantity& q : quantities) {
        out += "<tr><td>" + htmlEscape(q.name) + "</td><td>" + htmlEscape(q.symbol) + "</td><td class=\"value\">" +
               htmlEscape(q.value) + "</td><td>" + htmlEscape(q.unit) + "</td></tr>\n";
    }
    out += "</table>\n";
}

} // namespace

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
    if (sheet.row > 0)
        out += " id=\"row-" + std::to_string(sheet.row) + "\"";
    out += ">\n<h1>" + htmlEscape(sheet.title) + "</h1>\n";
    if (sheet.row > 0) {
        out += "<p class=\"heading\">第 " + std::to_string(sheet.row) + " 行";
        if (!sheet.member.empty())
            out += "　构件：" + htmlEscape(sheet.member);
        out += "</p>\n";
    }
    out += "<p class=\"heading\">" + htmlEscape(sheet.program) + "　" + htmlEscape(sheet.dateTime) + "</p>\n";
    out += "<p class=\"heading\">计算依据：" + htmlEscape(kDesignBasis) + "</p>\n";

    out += "<h2>1 设计资料</h2>\n";
    appendQuantities(out, sheet.inputs);
    if (sheet.section) {
        const std::string svg = sketchSvg(*sheet.section, sheet.fault.empty() ? sheet.bars : std::nullopt);
        if (!svg.empty())
            out += "<figure>\n" + svg + "<figcaption>截面简图（单位：mm）</figcaption>\n</figure>\n";
    }

    out += "<h2>2 计算过程</h2>\n";
    for (const SheetStep& step : sheet.steps) {
        const char* kind = step.kind == SheetStep::Kind::Formula  ? "step"
                           : step.kind == SheetStep::Kind::Branch ? "branch"
                                                                  : "message";
        out += std::string("<p class=\"") + kind + "\">";
        if (step.kind == SheetStep::Kind::Message)
            out += "提示：";
        out += htmlEscape(stepText(step)) + "</p>\n";
    }

    out += "<h2>3 计算结果</h2>\n";
    if (!sheet.fault.empty())
        out += "<p class=\"fault\">计算中止：" + htmlEscape(sheet.fault) + "</p>\n";
    else
        appendQuantities(out, sheet.results);
    const std::vector<std::string> barLines =
        sheet.bars && sheet.fault.empty() ? barSheetLines(*sheet.bars) : std::vector<std::string>();
    int sectionNumber = 4; // the number of the next section: the bars are numbered where there are any
    if (!barLines.empty()) {
        out += "<h2>" + std::to_string(sectionNumber++) + " 实配钢筋</h2>\n";
        for (const std::string& line : barLines)
            out += "<p class=\"step\">" + htmlEscape(line) + "</p>\n";
        out += "<p class=\"rules\">" + htmlEscape(barRulesText()) + "</p>\n";
    }

    out += "<h2>" + std::to_string(sectionNumber) + " 验算</h2>\n";
    if (sheet.checks.empty()) {
        out += "<p>计算未完成，未作验算。</p>\n";
    } else {
        out += "<table>\n<tr><th>验算项目</th><th>计算值</th><th></th><th>限值</th><th>结果</th></tr>\n";
        for (const SheetCheck& check : sheet.checks) {
            out += std::string(check.holds ? "<tr>" : "<tr class=\"fails\">") + "<td>" + htmlEscape(check.words) +
                   "</td><td>" + htmlEscape(check.quantity) + "</td><td>" + htmlEscape(check.relation) + "</td><td>" +
                   htmlEscape(check.limit) + "</td><td>" + htmlEscape(checkResultWords(check)) + "</td></tr>\n";
        }
        out += "</table>\n";
    }
    if (!sheet.notChecked.empty())
        out += "<p class=\"note\">" + htmlEscape(sheet.notChecked) + "</p>\n";

    out += "<h2>" + std::to_string(sectionNumber + 1) + " 结论</h2>\n";
    out += "<p class=\"verdict\">" + htmlEscape(conclusionText(sheet)) + "</p>\n";
    out += "</section>\n";
}

void appendHtmlTail(std::string& out)
{
    out += "</body>\n</html>\n";
}

std::string sheetHtml(const Sheet& sheet)
{
    std::string out;
    appendHtmlHead(out, sheet.title);
    appendSheetHtml(out, sheet);
    appendHtmlTail(out);
    return out;
}

} // namespace zentorra::sheet

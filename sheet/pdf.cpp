#include "sheet/pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/sheet_print.h"
#include "files/atomic_file.h"
#include "sheet/pdf_navigation.h"
#include "sheet/sketch.h"

namespace zentorra::sheet {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kHeaderHeight = 8.0;      // mm kept at the top of every page for the running header
constexpr double kFooterHeight = 7.0;      // mm kept free at the foot of every page for its number
constexpr double kCellPadding = 0.4;       // mm above and below the text of a table's cell
constexpr double kSpaceAfterTable = 1.2;   // mm
constexpr double kLeastSketchShare = 0.75; // the least a sketch is shrunk to beside its data
// A line with Chinese in it is set 1.44 em high by the CJK face, a quarter em more than Latin:
// so much of a text's first line is taken back, in em, mostly from the air below the ideographs,
// which sets a sheet as closely as print does.
constexpr double kFirstLineTrim = 0.22;
constexpr double kTrimAbove = 0.35;       // the share of the trim taken above the line
constexpr double kKeepWithHeading = 14.0; // mm that must follow a heading on its page
constexpr int kPdfResolution = 720;       // dots per inch: fine enough that rounding never shows

QString qs(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Latin, Greek and digits in a serif face, Chinese in a serif CJK face with a real bold, so that a
// heading's Chinese and Latin carry one weight; the package depends on both. The Song and Ming
// faces of the windows stand in where the CJK face is missing. The Latin face comes first because
// the PDF writer maps the CJK face's shared glyphs back to other characters, digits among them.
QFont sheetFont(double points, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Source Han Serif SC"), QStringLiteral("SimSun"), QStringLiteral("宋体"),
                      QStringLiteral("AR PL UMing CN")});
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

// A text to lay out: plain, or as HTML when it has subscripts.
struct Text {
    QString plain;
    QString html; // empty: no subscripts
};

Text richText(std::string_view utf8)
{
    Text text{qs(std::string(utf8)), {}};
    const std::vector<TextRun> runs = subscriptRuns(utf8);
    bool anySubscript = false;
    for (const TextRun& run : runs)
        anySubscript = anySubscript || run.subscript;
    if (!anySubscript)
        return text;
    for (const TextRun& run : runs) {
        const QString part = qs(run.text).toHtmlEscaped();
        text.html += run.subscript ? QStringLiteral("<sub>") + part + QStringLiteral("</sub>") : part;
    }
    return text;
}

Text plainText(const QString& text)
{
    return {text, {}};
}

Text stepLine(const Sheet& sheet, const SheetStep& step)
{
    Text text = richText(stepText(printedStep(sheet, step)));
    if (step.kind == SheetStep::Kind::Message) {
        text.plain.prepend(QStringLiteral("提示："));
        if (!text.html.isEmpty())
            text.html.prepend(QStringLiteral("提示："));
    }
    return text;
}

// A box drawn on a page, in device units from the page's printable corner.
struct PlacedBox {
    int page = 0; // counted from 1
    QRectF box;
};

// Lays sheets out page by page on a device; with no painter it only counts the pages, so the
// contents can give page numbers before anything is painted.
class Flow {
public:
    Flow(QPagedPaintDevice& device, QPainter* painter) : device_(device), painter_(painter)
    {
        perMm_ = device.logicalDpiX() / kMillimetresPerInch;
        const QRectF paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
        width_ = paintRect.width();
        top_ = mm(kHeaderHeight);
        bottom_ = paintRect.height() - mm(kFooterHeight);
        y_ = top_;
    }

    // What the pages from the next one on carry: the running header, and the program and date at
    // the foot.
    void setRunningHeader(const QString& header) { header_ = header; }
    void setFooterNotes(const QString& program, const QString& date)
    {
        program_ = program;
        date_ = date;
    }

    double mm(double millimetres) const { return millimetres * perMm_; }
    double width() const { return width_; }
    int page() const { return page_; }

    // Page numbers at the foot read "第 n 页 共 total 页"; 0: "第 n 页".
    void setTotalPages(int total) { totalPages_ = total; }

    // The next sheet or contents starts on a page of its own.
    void startDocumentPart()
    {
        if (started_) {
            newPage();
        } else {
            started_ = true;
            y_ = top_;
            header();
        }
    }

    // The room left on the page.
    double roomLeft() const { return bottom_ - y_; }
    bool atPageTop() const { return y_ <= top_; }

    void finishPage() { footer(); }

    void paragraph(const QString& text, const QFont& font, Qt::Alignment align = Qt::AlignLeft, double indentMm = 0.0,
                   double spaceAfterMm = 1.2)
    {
        paragraph(plainText(text), font, align, indentMm, spaceAfterMm);
    }

    // `keepMm` more must fit below it, so that a heading never stands alone at a page's foot.
    void paragraph(const Text& text, const QFont& font, Qt::Alignment align = Qt::AlignLeft, double indentMm = 0.0,
                   double spaceAfterMm = 1.2, double keepMm = 0.0)
    {
        const double indent = mm(indentMm);
        const double cut = trim(text, font);
        const double height = textHeight(text, font, width_ - indent, align) - cut;
        room(height + mm(keepMm));
        if (painter_)
            drawText(QRectF(indent, y_ - cut * kTrimAbove, width_ - indent, height + cut + 1), text, font, align);
        y_ += height + mm(spaceAfterMm);
    }

    // `prefix` and as much of `text` as fits on the rest of one line, cut with an ellipsis.
    QString oneLine(const QString& prefix, const QString& text, const QFont& font) const
    {
        const QFontMetricsF metrics(font, &device_);
        return prefix + metrics.elidedText(text, Qt::ElideRight, width_ - metrics.horizontalAdvance(prefix));
    }

    // A table with borders; `fractions` share the width among the columns. The header never
    // stands without a row below it, a page never ends or starts with one row of a longer table,
    // and the header is repeated at the top of a page the table runs onto. Where each row went is
    // added to `placedRows`, when given.
    void table(const std::vector<double>& fractions, const QStringList& header, const std::vector<QStringList>& rows,
               const QFont& font, std::vector<PlacedBox>* placedRows = nullptr)
    {
        std::vector<std::vector<Text>> rich;
        for (const QStringList& cells : rows) {
            std::vector<Text> line;
            for (const QString& cell : cells)
                line.push_back(plainText(cell));
            rich.push_back(std::move(line));
        }
        std::vector<Text> head;
        for (const QString& cell : header)
            head.push_back(plainText(cell));
        table(fractions, head, rich, font, placedRows);
    }

    void table(const std::vector<double>& fractions, const std::vector<Text>& header,
               const std::vector<std::vector<Text>>& rows, const QFont& font,
               std::vector<PlacedBox>* placedRows = nullptr)
    {
        const QFont headerFont = [&] {
            QFont f = font;
            f.setWeight(QFont::Bold);
            return f;
        }();
        std::vector<double> heights;
        for (const std::vector<Text>& cells : rows)
            heights.push_back(rowHeight(fractions, cells, font));
        const double headerHeight = header.empty() ? 0.0 : rowHeight(fractions, header, headerFont);
        // The header with the first two rows (or the only one) on one page.
        double opening = headerHeight;
        for (std::size_t i = 0; i < std::min<std::size_t>(2, heights.size()); ++i)
            opening += heights[i];
        room(opening);
        if (!header.empty())
            row(fractions, header, headerFont);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            double needed = heights[i];
            // The last row is not left to stand alone on the next page.
            if (i + 2 == rows.size())
                needed += heights[i + 1];
            if (y_ + needed > bottom_ && i > 0) {
                newPage();
                if (!header.empty())
                    row(fractions, header, headerFont);
            }
            row(fractions, rows[i], font);
            if (placedRows)
                placedRows->push_back({page_, QRectF(0, y_ - heights[i], width_, heights[i])});
        }
        y_ += mm(kSpaceAfterTable);
    }

    // The height a table takes with its header, when it does not break.
    double tableHeight(const std::vector<double>& fractions, const std::vector<Text>& header,
                       const std::vector<std::vector<Text>>& rows, const QFont& font) const
    {
        double height = header.empty() ? 0.0 : rowHeight(fractions, header, font);
        for (const std::vector<Text>& cells : rows)
            height += rowHeight(fractions, cells, font);
        return height + mm(kSpaceAfterTable);
    }

    // The height of the sketch printed beside a table of `tableShare`, its caption included.
    double besideHeight(const Sketch& sketch, double tableShare, const QFont& captionFont,
                        double mostHeight = 0.0) const
    {
        return sketch.height * besideFactor(sketch, besideRoom(tableShare), mostHeight) +
               QFontMetricsF(captionFont, &device_).height() + mm(2);
    }

    // How the sketch is printed in `room` (device units across): as drawn when it fits, else
    // shrunk to the next drafting scale, so that its stated scale stays one of the series.
    // A sketch taller than `mostHeight` (0: any height) is shrunk to it too, but to no less than
    // kLeastSketchShare of its size, so that its texts stay readable.
    double besideFactor(const Sketch& sketch, double room, double mostHeight = 0.0) const
    {
        if (sketch.scaleDenominator <= 0)
            return std::min(perMm_, room / sketch.width);
        const double k = std::min(perMm_, room / sketch.width);
        double n = k >= perMm_ ? sketch.scaleDenominator : draftingScale(sketch.scaleDenominator * perMm_ / k);
        // Down the series of drafting scales until the drawing is low enough or small enough.
        const double least = n / kLeastSketchShare;
        while (mostHeight > 0.0 && sketch.height * perMm_ * sketch.scaleDenominator / n > mostHeight) {
            const double next = draftingScale(n * 1.001);
            if (next > least * 1.001)
                break;
            n = next;
        }
        return perMm_ * sketch.scaleDenominator / n;
    }

    // The room across the sketch beside a table of `tableShare` of the width.
    double besideRoom(double tableShare) const { return width_ * (1 - tableShare) - mm(4); }

    // The caption with the scale the sketch is printed at, when it is known.
    QString scaledCaption(const QString& caption, const Sketch& sketch, double k) const
    {
        if (sketch.scaleDenominator <= 0)
            return caption;
        const double n = sketch.scaleDenominator * perMm_ / k;
        return caption + QStringLiteral("　比例 1:%1").arg(QString::number(n, 'g', 3));
    }

    void sketch(const Sketch& sketch, const QString& plainCaption, const QFont& captionFont)
    {
        // A sketch wider than the page is shrunk to fit; never enlarged.
        const double k = std::min(perMm_, width_ / sketch.width);
        const QString caption = scaledCaption(plainCaption, sketch, k);
        const double height = sketch.height * k;
        const QFontMetricsF captionMetrics(captionFont, &device_);
        room(height + captionMetrics.height() + mm(3));
        const double top = y_ + mm(1);
        paintSketch(sketch, (width_ - sketch.width * k) / 2, top, k);
        y_ = top + height + mm(0.5);
        paragraph(caption, captionFont, Qt::AlignHCenter);
    }

    // A table on the left `tableShare` of the width with the sketch and its caption beside it, so
    // that the design data and the section take the height of the taller of the two.
    void tableBesideSketch(const std::vector<double>& fractions, const std::vector<Text>& header,
                           const std::vector<std::vector<Text>>& rows, const QFont& font, const Sketch& sketch,
                           const QString& plainCaption, const QFont& captionFont, double tableShare)
    {
        std::vector<double> narrowed;
        for (const double f : fractions)
            narrowed.push_back(f * tableShare);
        const double gap = mm(4);
        const double sketchWidth = besideRoom(tableShare);
        const QFontMetricsF captionMetrics(captionFont, &device_);
        const double dataHeight = tableHeight(narrowed, header, rows, font);
        const double drawingRoom = dataHeight - captionMetrics.height() - mm(2);
        const double k = besideFactor(sketch, sketchWidth, drawingRoom);
        const QString caption = scaledCaption(plainCaption, sketch, k);
        const double sketchHeight = besideHeight(sketch, tableShare, captionFont, drawingRoom);
        room(std::max(dataHeight, sketchHeight));
        const double top = y_;
        table(narrowed, header, rows, font);
        const double tableBottom = y_;
        const double left = width_ * tableShare + gap + (sketchWidth - sketch.width * k) / 2;
        paintSketch(sketch, left, top, k);
        if (painter_) {
            painter_->setFont(captionFont);
            painter_->drawText(QRectF(width_ * tableShare + gap, top + sketch.height * k + mm(0.5), sketchWidth,
                                      captionMetrics.height() + 1),
                               Qt::AlignHCenter | Qt::AlignTop, caption);
        }
        y_ = std::max(tableBottom, top + sketchHeight);
    }

private:
    void paintSketch(const Sketch& sketch, double left, double top, double k)
    {
        if (!painter_)
            return;
        QPainter& p = *painter_;
        p.save();
        const auto at = [&](Point pt) { return QPointF(left + pt.x * k, top + pt.y * k); };
        QPen edge(Qt::black, 0.35 * k);
        QPen thin(Qt::black, 0.18 * k);
        QPolygonF outline;
        for (const Point& pt : sketch.outline)
            outline << at(pt);
        p.setPen(edge);
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(outline);
        for (const SketchLine& line : sketch.lines) {
            QPen pen = line.thin ? thin : edge;
            if (line.dashed)
                pen.setDashPattern({1.5 / (line.thin ? 0.18 : 0.35), 1.0 / (line.thin ? 0.18 : 0.35)});
            p.setPen(pen);
            p.drawLine(at(line.from), at(line.to));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (const SketchBar& bar : sketch.bars)
            p.drawEllipse(at(bar.centre), bar.radius * k, bar.radius * k);
        QFont textFont = sheetFont(10);
        textFont.setPixelSize(std::max(1, static_cast<int>(sketch.textHeight * k + 0.5)));
        p.setFont(textFont);
        p.setPen(Qt::black);
        const QFontMetricsF metrics(textFont, &device_);
        for (const SketchText& text : sketch.texts) {
            const QString t = qs(text.text);
            const double w = metrics.horizontalAdvance(t) + 2;
            const double h = metrics.height();
            p.save();
            p.translate(at(text.centre));
            if (text.vertical)
                p.rotate(-90);
            p.drawText(QRectF(-w / 2, -h / 2, w, h), Qt::AlignCenter, t);
            p.restore();
        }
        p.restore();
    }

    double textHeight(const Text& text, const QFont& font, double width, Qt::Alignment align) const
    {
        if (text.html.isEmpty()) {
            const QFontMetricsF metrics(font, &device_);
            const int flags = static_cast<int>(align) | Qt::TextWordWrap;
            return std::max(metrics.height(),
                            metrics.boundingRect(QRectF(0, 0, width, 1e9), flags, text.plain).height());
        }
        QTextDocument document;
        prepare(document, text, font, width, align);
        return document.size().height();
    }

    void prepare(QTextDocument& document, const Text& text, const QFont& font, double width, Qt::Alignment align) const
    {
        document.documentLayout()->setPaintDevice(&device_);
        document.setDefaultFont(font);
        document.setDocumentMargin(0);
        QTextOption option(align & Qt::AlignHorizontal_Mask);
        option.setWrapMode(QTextOption::WordWrap);
        document.setDefaultTextOption(option);
        document.setHtml(text.html);
        document.setTextWidth(width);
    }

    void drawText(const QRectF& box, const Text& text, const QFont& font, Qt::Alignment align)
    {
        QPainter& p = *painter_;
        if (text.html.isEmpty()) {
            p.setFont(font);
            p.drawText(box, static_cast<int>(align) | Qt::TextWordWrap, text.plain);
            return;
        }
        QTextDocument document;
        prepare(document, text, font, box.width(), align);
        double top = box.top();
        if (align & Qt::AlignVCenter)
            top += std::max(0.0, (box.height() - document.size().height()) / 2);
        p.save();
        p.translate(box.left(), top);
        document.drawContents(&p);
        p.restore();
    }

    double rowHeight(const std::vector<double>& fractions, const std::vector<Text>& cells, const QFont& font) const
    {
        double height = 0.0;
        for (std::size_t i = 0; i < cells.size() && i < fractions.size(); ++i)
            height = std::max(height, textHeight(cells[i], font, width_ * fractions[i] - mm(3), Qt::AlignLeft) -
                                          trim(cells[i], font));
        return height + mm(2 * kCellPadding);
    }

    void row(const std::vector<double>& fractions, const std::vector<Text>& cells, const QFont& font)
    {
        const double height = rowHeight(fractions, cells, font);
        room(height);
        if (painter_) {
            QPainter& p = *painter_;
            p.setPen(QPen(Qt::black, mm(0.25)));
            double x = 0;
            for (std::size_t i = 0; i < fractions.size(); ++i) {
                const double w = width_ * fractions[i];
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(x, y_, w, height));
                if (i < cells.size()) {
                    const double cut = trim(cells[i], font);
                    drawText(QRectF(x + mm(1.5), y_ + mm(kCellPadding) - cut * kTrimAbove, w - mm(3),
                                    height - mm(2 * kCellPadding) + cut),
                             cells[i], font, Qt::AlignLeft | Qt::AlignVCenter);
                }
                x += w;
            }
        }
        y_ += height;
    }

    // What is taken back from the first line of a text in `font`, in device units: nothing where
    // the text has no Chinese to make its line tall.
    double trim(const Text& text, const QFont& font) const
    {
        const bool chinese = std::any_of(text.plain.begin(), text.plain.end(), [](QChar c) {
            return c.script() == QChar::Script_Han || (c.unicode() >= 0x3000 && c.unicode() <= 0x303F) ||
                   (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
        });
        return chinese ? font.pointSizeF() * kFirstLineTrim * device_.logicalDpiY() / 72.0 : 0.0;
    }

    void room(double height)
    {
        if (y_ + height > bottom_ && y_ > top_)
            newPage();
    }

    void newPage()
    {
        footer();
        if (painter_)
            device_.newPage();
        ++page_;
        y_ = top_;
        header();
    }

    void header()
    {
        if (!painter_ || header_.isEmpty())
            return;
        QPainter& p = *painter_;
        p.save();
        p.setFont(sheetFont(8.5));
        p.setPen(Qt::black);
        const QRectF band(0, 0, width_, mm(kHeaderHeight - 3));
        p.drawText(band, Qt::AlignLeft | Qt::AlignBottom,
                   QFontMetricsF(p.font(), &device_).elidedText(header_, Qt::ElideMiddle, width_));
        p.setPen(QPen(Qt::black, mm(0.2)));
        p.drawLine(QPointF(0, mm(kHeaderHeight - 2.2)), QPointF(width_, mm(kHeaderHeight - 2.2)));
        p.restore();
    }

    void footer()
    {
        if (!painter_)
            return;
        QPainter& p = *painter_;
        p.save();
        QString text = QStringLiteral("第 %1 页").arg(page_);
        if (totalPages_ > 0)
            text += QStringLiteral(" 共 %1 页").arg(totalPages_);
        p.setFont(sheetFont(8.5));
        p.setPen(Qt::black);
        const QRectF band(0, bottom_ + mm(2), width_, mm(kFooterHeight - 2));
        p.drawText(band, Qt::AlignHCenter | Qt::AlignBottom, text);
        p.drawText(band, Qt::AlignLeft | Qt::AlignBottom, program_);
        p.drawText(band, Qt::AlignRight | Qt::AlignBottom, date_);
        p.restore();
    }

    QPagedPaintDevice& device_;
    QPainter* painter_;
    double perMm_ = 1.0;
    double width_ = 0.0;
    double top_ = 0.0;
    double bottom_ = 0.0;
    QString header_;
    QString program_;
    QString date_;
    double y_ = 0.0;
    int page_ = 1;
    int totalPages_ = 0;
    bool started_ = false;
};

std::vector<Text> quantityCells(const PrintedQuantity& q)
{
    return {plainText(qs(q.name)), richText(q.symbol), plainText(qs(q.value)), plainText(qs(q.unit))};
}

const std::vector<double> kQuantityColumns{0.5, 0.13, 0.21, 0.16};
// Of the width, for the design data beside the sketch: the wider share first, the narrower one
// where the labels of the chosen bars need the room.
constexpr double kInputShares[] = {0.62, 0.54};
constexpr double kLeastBesideDrawing = 15.0; // mm: the narrowest drawing of a section beside the data
// mm: a drawing is made no narrower than this to keep it as low as the data beside it.
constexpr double kLeastDrawingForHeight = 50.0;

std::vector<Text> quantityHeader()
{
    return {plainText(QStringLiteral("名称")), plainText(QStringLiteral("符号")), plainText(QStringLiteral("数值")),
            plainText(QStringLiteral("单位"))};
}

void quantityTable(Flow& flow, const std::vector<PrintedQuantity>& quantities, const QFont& font)
{
    std::vector<std::vector<Text>> rows;
    for (const PrintedQuantity& q : quantities)
        rows.push_back(quantityCells(q));
    flow.table(kQuantityColumns, quantityHeader(), rows, font);
}

// The results side by side in two halves, read down the left half first: half the height of one
// long table.
void pairedQuantityTable(Flow& flow, const std::vector<PrintedQuantity>& quantities, const QFont& font)
{
    if (quantities.size() < 2) {
        quantityTable(flow, quantities, font);
        return;
    }
    // The values take more of a half than of a whole table: a design type runs to 双筋（已知 A′s）.
    const std::vector<double> half{0.18, 0.07, 0.18, 0.07};
    std::vector<double> columns;
    std::vector<Text> header;
    for (int side = 0; side < 2; ++side)
        for (std::size_t i = 0; i < half.size(); ++i) {
            columns.push_back(half[i]);
            header.push_back(quantityHeader()[i]);
        }
    const std::size_t leftRows = (quantities.size() + 1) / 2;
    std::vector<std::vector<Text>> rows;
    for (std::size_t i = 0; i < leftRows; ++i) {
        std::vector<Text> cells = quantityCells(quantities[i]);
        if (i + leftRows < quantities.size())
            for (Text& cell : quantityCells(quantities[i + leftRows]))
                cells.push_back(std::move(cell));
        rows.push_back(std::move(cells));
    }
    flow.table(columns, header, rows, font);
}

// 计算 / 校核 / 审核, each with the name given and room to sign and date beside it; a long name
// takes the signature to a second line.
void signOffBlock(Flow& flow, const Sheet& sheet, const QFont& font)
{
    const SheetSigners& s = sheet.signers;
    const auto cell = [](const char* role, const std::string& name) {
        return plainText(QString::fromUtf8(role) + qs(name).simplified() +
                         QStringLiteral("　签字：　　　　　日期：　　　　"));
    };
    flow.table({1.0 / 3, 1.0 / 3, 1.0 / 3}, std::vector<Text>{},
               {{cell("计算：", s.calculatedBy), cell("校核：", s.checkedBy), cell("审核：", s.approvedBy)}}, font);
}

// The type sizes of a sheet, in points: set so that a member's sheet fits its A4 page.
constexpr double kTitlePoints = 13;
constexpr double kHeadingPoints = 10;
constexpr double kBodyPoints = 9;    // the steps
constexpr double kTablePoints = 8.5; // the data and the results
constexpr double kSmallPoints = 7.5; // the statements, the sign-off and the checks
constexpr double kFinePoints = 6.5;  // the rules the bars were chosen by

void heading(Flow& flow, const QString& words)
{
    flow.paragraph(plainText(words), sheetFont(kHeadingPoints, true), Qt::AlignLeft, 0, 0.5, kKeepWithHeading);
}

void layOutSheet(Flow& flow, const Sheet& sheet)
{
    flow.setRunningHeader(qs(runningHeader(sheet)));
    flow.setFooterNotes(qs(sheet.program), qs(sheet.dateTime.substr(0, 10)));
    flow.startDocumentPart();
    const QFont body = sheetFont(kBodyPoints);
    const QFont tableFont = sheetFont(kTablePoints);
    const QFont small = sheetFont(kSmallPoints);
    flow.paragraph(qs(sheet.title), sheetFont(kTitlePoints, true), Qt::AlignHCenter, 0, 0.8);
    // The program and its version stand at the foot of every page.
    QString identity = QStringLiteral("工程名称：") + qs(sheet.project) + QStringLiteral("　　构件：") +
                       // A member named at any length keeps to one line of its own, clear of the footer.
                       flow.oneLine(QString(), qs(sheet.member).simplified(), body);
    if (sheet.row > 0)
        identity += QStringLiteral("　　第 %1 行").arg(sheet.row);
    identity += QStringLiteral("　　计算日期：") + qs(sheet.dateTime);
    flow.paragraph(identity, body, Qt::AlignLeft, 0, 0.8);
    signOffBlock(flow, sheet, small);
    int n = 1;
    for (const std::string& line : sheetStatements(sheet)) {
        Text text = richText(line);
        const QString number = QStringLiteral("%1．").arg(n++);
        text.plain.prepend(number);
        if (!text.html.isEmpty())
            text.html.prepend(number);
        flow.paragraph(text, small, Qt::AlignLeft, 0, 0);
    }
    flow.paragraph(QString(), sheetFont(3), Qt::AlignLeft, 0, 0);

    heading(flow, QStringLiteral("1 设计资料"));
    // The bars chosen for the results, drawn and labelled; none for a calculation that stopped.
    const std::optional<MemberBars> placed = sheet.fault.empty() ? sheet.bars : std::nullopt;
    const std::optional<Sketch> sketch = sheet.section ? layoutSketch(*sheet.section, placed) : std::nullopt;
    std::vector<std::vector<Text>> inputRows;
    for (const PrintedQuantity& q : printedInputs(sheet))
        inputRows.push_back(quantityCells(q));
    const QFont captionFont = sheetFont(8.5);
    // Beside the data, drawn narrower where it must (its texts keep their size) and no taller than
    // the data where it can be; a section that cannot be drawn there at a readable size (a slab
    // strip) goes below.
    // For each share of the width, the widest drawing that fits beside the data and is no taller
    // than the data where one is, and the height of the two; the narrower data is taken for a
    // larger drawing that makes the block no taller.
    struct Beside {
        std::optional<Sketch> sketch;
        double height = 0.0; // device units
    };
    const auto besideAt = [&](double share) {
        std::vector<double> narrowed;
        for (const double f : kQuantityColumns)
            narrowed.push_back(f * share);
        const double tableHeight = flow.tableHeight(narrowed, quantityHeader(), inputRows, tableFont);
        std::optional<Sketch> chosen;
        for (double mostWidth = 110.0; mostWidth >= kLeastBesideDrawing; mostWidth -= 5.0) {
            std::optional<Sketch> narrower = layoutSketch(*sheet.section, placed, mostWidth);
            if (!narrower || flow.mm(narrower->width) > flow.besideRoom(share))
                continue;
            if (chosen && mostWidth < kLeastDrawingForHeight)
                break;
            const bool low = flow.besideHeight(*narrower, share, captionFont) <= tableHeight;
            if (!chosen || low)
                chosen = std::move(narrower);
            if (low)
                break;
        }
        const double height =
            chosen ? std::max(tableHeight, flow.besideHeight(*chosen, share, captionFont, tableHeight)) : 0.0;
        return Beside{std::move(chosen), height};
    };
    std::optional<Sketch> beside;
    double inputShare = kInputShares[0];
    double besideBlock = 0.0;
    if (sheet.section)
        for (const double share : kInputShares)
            if (Beside candidate = besideAt(share);
                candidate.sketch && (!beside || (candidate.sketch->scaleDenominator < beside->scaleDenominator &&
                                                 candidate.height <= besideBlock + flow.mm(1)))) {
                beside = std::move(candidate.sketch);
                besideBlock = candidate.height;
                inputShare = share;
            }
    if (beside) {
        flow.tableBesideSketch(kQuantityColumns, quantityHeader(), inputRows, tableFont, *beside,
                               QStringLiteral("截面简图（单位：mm）"), captionFont, inputShare);
    } else {
        quantityTable(flow, printedInputs(sheet), tableFont);
        if (sketch)
            flow.sketch(*sketch, QStringLiteral("截面简图（单位：mm）"), captionFont);
    }

    heading(flow, QStringLiteral("2 计算过程"));
    for (const SheetStep& step : sheet.steps)
        flow.paragraph(stepLine(sheet, step),
                       step.kind == SheetStep::Kind::Formula ? body : sheetFont(kBodyPoints, true), Qt::AlignLeft, 2,
                       0.3);

    heading(flow, QStringLiteral("3 计算结果"));
    if (!sheet.fault.empty())
        flow.paragraph(QStringLiteral("计算中止：") + qs(sheet.fault), sheetFont(kBodyPoints + 0.5, true),
                       Qt::AlignLeft, 2);
    else
        pairedQuantityTable(flow, printedResults(sheet), tableFont);

    const std::vector<std::string> barLines =
        sheet.bars && sheet.fault.empty() ? barSheetLines(*sheet.bars) : std::vector<std::string>();
    int sectionNumber = 4; // the number of the next section: the bars are numbered where there are any
    if (!barLines.empty()) {
        heading(flow, QString::number(sectionNumber++) + QStringLiteral(" 实配钢筋"));
        for (const std::string& line : barLines)
            flow.paragraph(richText(line), body, Qt::AlignLeft, 2, 0.3);
        flow.paragraph(richText(barRulesText()), sheetFont(kFinePoints), Qt::AlignLeft, 2, 1.0);
    }

    heading(flow, QString::number(sectionNumber) + QStringLiteral(" 验算"));
    if (sheet.checks.empty()) {
        flow.paragraph(QStringLiteral("计算未完成，未作验算。"), body, Qt::AlignLeft, 2);
    } else {
        std::vector<std::vector<Text>> rows;
        for (const SheetCheck& check : sheet.checks)
            rows.push_back({richText(check.words), richText(shortenedNumbers(check.quantity)),
                            plainText(qs(check.relation)), richText(shortenedNumbers(check.limit)),
                            plainText(qs(checkResultWords(check)))});
        flow.table({0.27, 0.35, 0.03, 0.17, 0.18},
                   std::vector<Text>{plainText(QStringLiteral("验算项目")), plainText(QStringLiteral("计算值")),
                                     plainText(QString()), plainText(QStringLiteral("限值")),
                                     plainText(QStringLiteral("结果"))},
                   rows, small);
    }

    // The conclusion on the line of its heading.
    Text conclusion = richText(conclusionText(sheet));
    const QString conclusionHeading = QString::number(sectionNumber + 1) + QStringLiteral(" 结论　");
    conclusion.plain.prepend(conclusionHeading);
    if (!conclusion.html.isEmpty())
        conclusion.html.prepend(conclusionHeading);
    flow.paragraph(conclusion, sheetFont(kHeadingPoints, true), Qt::AlignLeft, 0);
}

// The book's first page: its title, the project, how many members and the day.
void layOutCover(Flow& flow, const std::string& title, const std::vector<ContentsEntry>& contents)
{
    flow.setRunningHeader(qs(bookProjects(contents)));
    flow.setFooterNotes(qs(sheetProgram()), qs(bookDate(contents)));
    flow.startDocumentPart();
    flow.paragraph(QString(), sheetFont(12), Qt::AlignHCenter, 0, 60);
    flow.paragraph(qs(title), sheetFont(24, true), Qt::AlignHCenter, 0, 20);
    const QFont line = sheetFont(14);
    flow.paragraph(QStringLiteral("工程名称：") + qs(bookProjects(contents)), line, Qt::AlignHCenter, 0, 5);
    flow.paragraph(QStringLiteral("构件数：%1").arg(contents.size()), line, Qt::AlignHCenter, 0, 5);
    flow.paragraph(QStringLiteral("日期：") + qs(bookDate(contents)), line, Qt::AlignHCenter, 0, 5);
}

constexpr int kCoverPages = 1;

// Contents lines are cut to one line each, so that their pages can be counted from the rows alone.
constexpr int kContentsRowsPerPage = 36;

int contentsPageCount(std::size_t rows)
{
    return std::max<int>(1, static_cast<int>((rows + kContentsRowsPerPage - 1) / kContentsRowsPerPage));
}

// `placedRows` gets the box of each contents line, in the order of `contents`.
void layOutContents(Flow& flow, QPagedPaintDevice& device, const std::string& title,
                    const std::vector<ContentsEntry>& contents, std::vector<PlacedBox>& placedRows)
{
    const QFont body = sheetFont(9);
    const QFontMetricsF metrics(body, &device);
    for (std::size_t first = 0; first < std::max<std::size_t>(contents.size(), 1); first += kContentsRowsPerPage) {
        flow.setRunningHeader(qs(bookProjects(contents)) + QStringLiteral(" · ") + qs(title));
        flow.startDocumentPart();
        flow.paragraph(qs(title), sheetFont(16, true), Qt::AlignHCenter, 0, 2);
        if (first == 0)
            flow.paragraph(qs(verdictSummary(contents)), body, Qt::AlignHCenter, 0, 1);
        flow.paragraph(QStringLiteral("目录"), sheetFont(12.5, true), Qt::AlignHCenter, 0, 2);
        std::vector<QStringList> rows;
        const std::size_t last = std::min(contents.size(), first + kContentsRowsPerPage);
        const std::vector<double> columns{0.07, 0.16, 0.29, 0.2, 0.2, 0.08};
        // Each cell on one line: the cell's width less its padding.
        const auto cut = [&](const std::string& text, std::size_t column) {
            return metrics.elidedText(qs(text), Qt::ElideRight, flow.width() * columns[column] - flow.mm(3.2));
        };
        for (std::size_t i = first; i < last; ++i) {
            const ContentsEntry& entry = contents[i];
            rows.push_back({QString::number(entry.row), cut(entry.member, 1), cut(entry.results, 2), cut(entry.bars, 3),
                            cut(contentsResult(entry), 4),
                            entry.firstPage > 0 ? QString::number(entry.firstPage) : QString()});
        }
        flow.table(columns,
                   {QStringLiteral("行号"), QStringLiteral("构件"), QStringLiteral("主要结果"),
                    QStringLiteral("实配钢筋"), QStringLiteral("计算结果"), QStringLiteral("页码")},
                   rows, body, &placedRows);
    }
}

void setUpPdf(QPdfWriter& writer, const QString& title)
{
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, sheetMarginsMm(), QPageLayout::Millimeter));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Zentorra"));
}

int countPages(QPagedPaintDevice& device, const Sheet& sheet)
{
    Flow measure(device, nullptr);
    layOutSheet(measure, sheet);
    return measure.page();
}

// The ideograph each radical shares its glyph with in the sheet's CJK faces, read from the faces
// themselves (a face draws 工 and the radical ⼯ alike), found once.
std::map<char16_t, char16_t> ideographsOfRadicals()
{
    static const std::map<char16_t, char16_t> table = [] {
        std::map<char16_t, char16_t> found;
        QString radicals;
        for (char16_t c = 0x2E80; c <= 0x2FDF; ++c)
            radicals += QChar(c);
        // The common ideographs first: where a glyph serves two, the one earlier here is taken.
        QString ideographs;
        for (char16_t c = 0x4E00; c <= 0x9FFF; ++c)
            ideographs += QChar(c);
        for (char16_t c = 0x3400; c <= 0x4DBF; ++c)
            ideographs += QChar(c);
        for (const QString& family : sheetFont(10).families()) {
            for (const bool bold : {false, true}) {
                QFont face(family);
                face.setWeight(bold ? QFont::Bold : QFont::Normal);
                const QRawFont raw = QRawFont::fromFont(face, QFontDatabase::SimplifiedChinese);
                if (!raw.isValid() || raw.familyName() != family || !raw.supportsCharacter(QChar(u'工')))
                    continue;
                const QList<quint32> radicalGlyphs = raw.glyphIndexesForString(radicals);
                const QList<quint32> ideographGlyphs = raw.glyphIndexesForString(ideographs);
                std::map<quint32, char16_t> ideographOfGlyph;
                for (qsizetype i = ideographGlyphs.size() - 1; i >= 0; --i)
                    if (ideographGlyphs[i] != 0)
                        ideographOfGlyph[ideographGlyphs[i]] = ideographs[i].unicode();
                for (qsizetype i = 0; i < radicalGlyphs.size(); ++i)
                    if (const auto same = ideographOfGlyph.find(radicalGlyphs[i]);
                        radicalGlyphs[i] != 0 && same != ideographOfGlyph.end())
                        found.emplace(radicals[i].unicode(), same->second);
            }
        }
        return found;
    }();
    return table;
}

// A bookmark's words: the row and its member, cut to what an outline panel shows, and how the
// row ended where it did not satisfy every check.
std::string bookmarkTitle(const ContentsEntry& entry)
{
    constexpr int kMostMemberCharacters = 60;
    QString member = qs(entry.member).simplified();
    if (member.size() > kMostMemberCharacters)
        member = member.left(kMostMemberCharacters) + QStringLiteral("…");
    QString title = QString::number(entry.row) + QStringLiteral("　") +
                    (member.isEmpty() ? QStringLiteral("第 %1 行").arg(entry.row) : member);
    if (!entry.fault.empty())
        title += QStringLiteral("（中止）");
    else if (entry.verdict == Verdict::Fails)
        title += QStringLiteral("（不满足）");
    return title.toStdString();
}

// The book is painted into a draft file, which is then written to the book's path with the
// outline and the contents' links that Qt's writer cannot make.
class PdfBook final : public BookFormat {
public:
    explicit PdfBook(std::string path) : book_(std::move(path)), writer_(&draft_)
    {
        setUpPdf(writer_, QStringLiteral("计算书"));
    }

    int pagesOf(const Sheet& sheet) override { return countPages(writer_, sheet); }
    int contentsPages(std::size_t rows) override { return kCoverPages + contentsPageCount(rows); }

    bool begin(const std::string& title, const std::vector<ContentsEntry>& contents, std::string& error) override
    {
        int total = kCoverPages + contentsPageCount(contents.size());
        for (const ContentsEntry& entry : contents)
            total = std::max(total, entry.firstPage + entry.pages - 1);
        if (!book_.open())
            return failed(error, book_.error());
        if (!draft_.open())
            return failed(error, draft_.errorString().toStdString());
        writer_.setTitle(qs(title));
        if (!painter_.begin(&writer_))
            return failed(error, draft_.errorString().toStdString());
        flow_.emplace(writer_, &painter_);
        flow_->setTotalPages(total);
        layOutCover(*flow_, title, contents);
        std::vector<PlacedBox> placedRows;
        layOutContents(*flow_, writer_, title, contents, placedRows);
        additions_.bookmarks = {{"封面", 1}, {"目录", kCoverPages + 1}};
        for (std::size_t i = 0; i < contents.size(); ++i) {
            if (contents[i].firstPage <= 0)
                continue;
            additions_.bookmarks.push_back({bookmarkTitle(contents[i]), contents[i].firstPage});
            if (i < placedRows.size())
                additions_.links.push_back(linkFrom(placedRows[i], contents[i].firstPage));
        }
        return true;
    }

    bool sheet(const Sheet& sheet, std::string&) override
    {
        layOutSheet(*flow_, sheet);
        return true;
    }

    bool end(std::string& error) override
    {
        flow_->finishPage();
        if (!painter_.end() || (draft_.isOpen() && !draft_.flush()) || draft_.error() != QFileDevice::NoError)
            return failed(error, draft_.errorString().toStdString());
        std::string reason;
        additions_.ideographOfRadical = ideographsOfRadicals();
        if (!writeWithAdditions(draft_.fileName().toStdString(), additions_, book_, reason))
            return failed(error, reason);
        return book_.commit() || failed(error, book_.error());
    }

private:
    // The box in PDF points, whose origin is the page's lower left corner.
    PdfLink linkFrom(const PlacedBox& placed, int targetPage) const
    {
        const QPageLayout layout = writer_.pageLayout();
        const double pointsPerUnit = 72.0 / writer_.resolution();
        const QRectF paper = layout.fullRectPoints();
        const QRectF printable = layout.paintRect(QPageLayout::Point);
        const QRectF box = placed.box;
        return {placed.page,
                printable.left() + box.left() * pointsPerUnit,
                paper.height() - printable.top() - box.bottom() * pointsPerUnit,
                printable.left() + box.right() * pointsPerUnit,
                paper.height() - printable.top() - box.top() * pointsPerUnit,
                targetPage};
    }

    bool failed(std::string& error, const std::string& reason)
    {
        error = "cannot write the book " + files::quotedPath(book_.path()) + ": " + reason;
        book_.discard();
        return false;
    }

    files::AtomicFile book_;
    QTemporaryFile draft_;
    QPdfWriter writer_;
    QPainter painter_;
    std::optional<Flow> flow_;
    PdfAdditions additions_;
};

} // namespace

QMarginsF sheetMarginsMm()
{
    return QMarginsF(18, 10, 15, 8);
}

void paintSheet(const Sheet& sheet, QPagedPaintDevice& device)
{
    const int total = countPages(device, sheet);
    QPainter painter(&device);
    Flow flow(device, &painter);
    flow.setTotalPages(total);
    layOutSheet(flow, sheet);
    flow.finishPage();
}

bool writeSheetPdf(const Sheet& sheet, const QString& path, std::string& error)
{
    files::AtomicFile file(path.toStdString());
    if (!file.open()) {
        error = file.error();
        return false;
    }
    // Painted into a draft, whose text is then corrected on its way to the file.
    QTemporaryFile draft;
    if (!draft.open()) {
        error = draft.errorString().toStdString();
        return false;
    }
    {
        QPdfWriter writer(&draft);
        setUpPdf(writer, qs(sheet.title));
        paintSheet(sheet, writer);
    }
    if ((draft.isOpen() && !draft.flush()) || draft.error() != QFileDevice::NoError) {
        error = draft.errorString().toStdString();
        return false;
    }
    PdfAdditions additions;
    additions.ideographOfRadical = ideographsOfRadicals();
    if (!writeWithAdditions(draft.fileName().toStdString(), additions, file, error))
        return false;
    if (!file.commit()) {
        error = file.error();
        return false;
    }
    return true;
}

std::unique_ptr<BookFormat> pdfBook(std::string path)
{
    return std::make_unique<PdfBook>(std::move(path));
}

std::unique_ptr<QGuiApplication> makeGuiApplication()
{
    // Writing files needs no display, and must not fail for want of one; nor does the program's
    // standard error want Qt's remarks about the desktop it does not use.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg || type == QtCriticalMsg)
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
    static int argc = 1;
    static char name[] = "zentorra";
    static char* argv[] = {name, nullptr};
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    // The application takes the user's locale; the numbers this program writes do not.
    std::setlocale(LC_NUMERIC, "C");
    return application;
}

} // namespace zentorra::sheet

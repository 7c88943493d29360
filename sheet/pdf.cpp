#include "pdf.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "files/atomic_file.h"
#include "sketch.h"

namespace zentorra::sheet {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kFooterHeight = 8.0; // mm kept free at the foot of every page for its number
constexpr int kPdfResolution = 720;   // dots per inch: fine enough that rounding never shows

QString qs(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The Song face the windows use where it is installed; elsewhere a serif face for the Latin and
// Greek letters and the Ming face of the windows for the Chinese, whose Latin letters are wide.
QFont sheetFont(double points, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("DejaVu Serif"),
                      QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                      QStringLiteral("AR PL UKai CN")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString stepLine(const SheetStep& step)
{
    const QString text = qs(stepText(step));
    return step.kind == SheetStep::Kind::Message ? QStringLiteral("提示：") + text : text;
}

// Lays sheets out page by page on a device; with no painter it only counts the pages, so the
// contents can give page numbers before anything is painted.
class Flow {
public:
    Flow(QPagedPaintDevice& device, QPainter* painter) : device_(device), painter_(painter)
    {
        perMm_ = device.logicalDpiX() / kMillimetresPerInch;
        const QRectF paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
        width_ = paintRect.width();
        bottom_ = paintRect.height() - mm(kFooterHeight);
    }

    double mm(double millimetres) const { return millimetres * perMm_; }
    int page() const { return page_; }

    // Page numbers at the foot read "第 n 页 共 total 页"; 0: "第 n 页".
    void setTotalPages(int total) { totalPages_ = total; }

    // The next sheet or contents starts on a page of its own.
    void startDocumentPart()
    {
        if (started_)
            newPage();
        else
            started_ = true;
        y_ = 0;
    }

    void finishPage() { footer(); }

    void paragraph(const QString& text, const QFont& font, Qt::Alignment align = Qt::AlignLeft, double indentMm = 0.0,
                   double spaceAfterMm = 1.2)
    {
        const QFontMetricsF metrics(font, &device_);
        const double indent = mm(indentMm);
        const QRectF box(indent, 0, width_ - indent, 1e9);
        const int flags = static_cast<int>(align) | Qt::TextWordWrap;
        const double height = metrics.boundingRect(box, flags, text).height();
        room(height);
        if (painter_) {
            painter_->setFont(font);
            painter_->drawText(QRectF(indent, y_, width_ - indent, height + 1), flags, text);
        }
        y_ += height + mm(spaceAfterMm);
    }

    // `prefix` and as much of `text` as fits on the rest of one line, cut with an ellipsis.
    QString oneLine(const QString& prefix, const QString& text, const QFont& font) const
    {
        const QFontMetricsF metrics(font, &device_);
        return prefix + metrics.elidedText(text, Qt::ElideRight, width_ - metrics.horizontalAdvance(prefix));
    }

    // A table with borders; `fractions` share the width among the columns. The header row is
    // repeated at the top of a page the table runs onto.
    void table(const std::vector<double>& fractions, const QStringList& header, const std::vector<QStringList>& rows,
               const QFont& font)
    {
        const QFont headerFont = [&] {
            QFont f = font;
            f.setBold(true);
            return f;
        }();
        row(fractions, header, headerFont);
        for (const QStringList& cells : rows) {
            if (y_ + rowHeight(fractions, cells, font) > bottom_) {
                newPage();
                row(fractions, header, headerFont);
            }
            row(fractions, cells, font);
        }
        y_ += mm(2);
    }

    void sketch(const Sketch& sketch, const QString& caption, const QFont& captionFont)
    {
        // A sketch wider than the page is shrunk to fit; never enlarged.
        const double k = std::min(perMm_, width_ / sketch.width);
        const double height = sketch.height * k;
        const QFontMetricsF captionMetrics(captionFont, &device_);
        room(height + captionMetrics.height() + mm(3));
        const double left = (width_ - sketch.width * k) / 2;
        const double top = y_ + mm(1);
        if (painter_) {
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
        y_ = top + height + mm(0.5);
        paragraph(caption, captionFont, Qt::AlignHCenter);
    }

private:
    double rowHeight(const std::vector<double>& fractions, const QStringList& cells, const QFont& font) const
    {
        const QFontMetricsF metrics(font, &device_);
        double height = metrics.height();
        for (qsizetype i = 0; i < cells.size() && i < static_cast<qsizetype>(fractions.size()); ++i) {
            const QRectF box(0, 0, width_ * fractions[static_cast<std::size_t>(i)] - mm(3), 1e9);
            height = std::max(height, metrics.boundingRect(box, Qt::TextWordWrap, cells[i]).height());
        }
        return height + mm(1.6);
    }

    void row(const std::vector<double>& fractions, const QStringList& cells, const QFont& font)
    {
        const double height = rowHeight(fractions, cells, font);
        room(height);
        if (painter_) {
            QPainter& p = *painter_;
            p.setFont(font);
            p.setPen(QPen(Qt::black, mm(0.25)));
            double x = 0;
            for (qsizetype i = 0; i < static_cast<qsizetype>(fractions.size()); ++i) {
                const double w = width_ * fractions[static_cast<std::size_t>(i)];
                p.drawRect(QRectF(x, y_, w, height));
                if (i < cells.size())
                    p.drawText(QRectF(x + mm(1.5), y_ + mm(0.8), w - mm(3), height - mm(1.6)),
                               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, cells[i]);
                x += w;
            }
        }
        y_ += height;
    }

    void room(double height)
    {
        if (y_ + height > bottom_ && y_ > 0)
            newPage();
    }

    void newPage()
    {
        footer();
        if (painter_)
            device_.newPage();
        ++page_;
        y_ = 0;
    }

    void footer()
    {
        if (!painter_)
            return;
        QString text = QStringLiteral("第 %1 页").arg(page_);
        if (totalPages_ > 0)
            text += QStringLiteral(" 共 %1 页").arg(totalPages_);
        painter_->setFont(sheetFont(9));
        painter_->drawText(QRectF(0, bottom_ + mm(2), width_, mm(kFooterHeight - 2)),
                           Qt::AlignHCenter | Qt::AlignBottom, text);
    }

    QPagedPaintDevice& device_;
    QPainter* painter_;
    double perMm_ = 1.0;
    double width_ = 0.0;
    double bottom_ = 0.0;
    double y_ = 0.0;
    int page_ = 1;
    int totalPages_ = 0;
    bool started_ = false;
};

QStringList quantityCells(const SheetQuantity& q)
{
    return {qs(q.name), qs(q.symbol), qs(q.value), qs(q.unit)};
}

const std::vector<double> kQuantityColumns{0.42, 0.16, 0.27, 0.15};

void layOutSheet(Flow& flow, const Sheet& sheet)
{
    flow.startDocumentPart();
    const QFont body = sheetFont(10.5);
    const QFont heading = sheetFont(12.5, true);
    flow.paragraph(qs(sheet.title), sheetFont(16, true), Qt::AlignHCenter, 0, 2);
    if (sheet.row > 0) {
        QString line = QStringLiteral("第 %1 行").arg(sheet.row);
        // A member named at any length keeps to its line, clear of the footer.
        if (!sheet.member.empty())
            line = flow.oneLine(line + QStringLiteral("　构件："), qs(sheet.member).simplified(), body);
        flow.paragraph(line, body, Qt::AlignHCenter, 0, 0.5);
    }
    flow.paragraph(qs(sheet.program) + QStringLiteral("　") + qs(sheet.dateTime), body, Qt::AlignHCenter, 0, 0.5);
    flow.paragraph(QStringLiteral("计算依据：") + qs(std::string(kDesignBasis)), body, Qt::AlignHCenter, 0, 3);

    flow.paragraph(QStringLiteral("1 设计资料"), heading, Qt::AlignLeft, 0, 1.5);
    std::vector<QStringList> inputs;
    for (const SheetQuantity& q : sheet.inputs)
        inputs.push_back(quantityCells(q));
    flow.table(kQuantityColumns,
               {QStringLiteral("名称"), QStringLiteral("符号"), QStringLiteral("数值"), QStringLiteral("单位")}, inputs,
               body);
    if (sheet.section)
        if (const std::optional<Sketch> sketch =
                layoutSketch(*sheet.section, sheet.fault.empty() ? sheet.bars : std::nullopt))
            flow.sketch(*sketch, QStringLiteral("截面简图（单位：mm）"), sheetFont(9));

    flow.paragraph(QStringLiteral("2 计算过程"), heading, Qt::AlignLeft, 0, 1.5);
    for (const SheetStep& step : sheet.steps)
        flow.paragraph(stepLine(step), step.kind == SheetStep::Kind::Formula ? body : sheetFont(10.5, true),
                       Qt::AlignLeft, 2);

    flow.paragraph(QStringLiteral("3 计算结果"), heading, Qt::AlignLeft, 0, 1.5);
    if (!sheet.fault.empty()) {
        flow.paragraph(QStringLiteral("计算中止：") + qs(sheet.fault), sheetFont(10.5, true), Qt::AlignLeft, 2);
    } else {
        std::vector<QStringList> results;
        for (const SheetQuantity& q : sheet.results)
            results.push_back(quantityCells(q));
        flow.table(kQuantityColumns,
                   {QStringLiteral("名称"), QStringLiteral("符号"), QStringLiteral("数值"), QStringLiteral("单位")},
                   results, body);
    }
    const std::vector<std::string> barLines =
        sheet.bars && sheet.fault.empty() ? barSheetLines(*sheet.bars) : std::vector<std::string>();
    int sectionNumber = 4; // the number of the next section: the bars are numbered where there are any
    if (!barLines.empty()) {
        flow.paragraph(QString::number(sectionNumber++) + QStringLiteral(" 实配钢筋"), heading, Qt::AlignLeft, 0, 1.5);
        for (const std::string& line : barLines)
            flow.paragraph(qs(line), body, Qt::AlignLeft, 2);
        flow.paragraph(qs(barRulesText()), sheetFont(9), Qt::AlignLeft, 2);
    }

    flow.paragraph(QString::number(sectionNumber) + QStringLiteral(" 验算"), heading, Qt::AlignLeft, 0, 1.5);
    if (sheet.checks.empty()) {
        flow.paragraph(QStringLiteral("计算未完成，未作验算。"), body, Qt::AlignLeft, 2);
    } else {
        std::vector<QStringList> rows;
        for (const SheetCheck& check : sheet.checks)
            rows.push_back({qs(check.words), qs(check.quantity), qs(check.relation), qs(check.limit),
                            qs(checkResultWords(check))});
        flow.table({0.27, 0.3, 0.05, 0.2, 0.18},
                   {QStringLiteral("验算项目"), QStringLiteral("计算值"), QString(), QStringLiteral("限值"),
                    QStringLiteral("结果")},
                   rows, sheetFont(9.5));
    }
    if (!sheet.notChecked.empty())
        flow.paragraph(qs(sheet.notChecked), sheetFont(9.5), Qt::AlignLeft, 1);

    flow.paragraph(QString::number(sectionNumber + 1) + QStringLiteral(" 结论"), heading, Qt::AlignLeft, 0, 1.5);
    flow.paragraph(qs(conclusionText(sheet)), sheetFont(10.5, true), Qt::AlignLeft, 2);
}

// Contents lines are cut to one line each, so that their pages can be counted from the rows alone.
constexpr int kContentsRowsPerPage = 36;

int contentsPageCount(std::size_t rows)
{
    return std::max<int>(1, static_cast<int>((rows + kContentsRowsPerPage - 1) / kContentsRowsPerPage));
}

void layOutContents(Flow& flow, QPagedPaintDevice& device, const std::string& title,
                    const std::vector<ContentsEntry>& contents)
{
    const QFont body = sheetFont(10);
    const QFontMetricsF metrics(body, &device);
    for (std::size_t first = 0; first < std::max<std::size_t>(contents.size(), 1); first += kContentsRowsPerPage) {
        flow.startDocumentPart();
        flow.paragraph(qs(title), sheetFont(16, true), Qt::AlignHCenter, 0, 2);
        if (first == 0)
            flow.paragraph(qs(verdictSummary(contents)), body, Qt::AlignHCenter, 0, 1);
        flow.paragraph(QStringLiteral("目录"), sheetFont(12.5, true), Qt::AlignHCenter, 0, 2);
        std::vector<QStringList> rows;
        const std::size_t last = std::min(contents.size(), first + kContentsRowsPerPage);
        const double memberWidth = flow.mm(50);
        const double resultWidth = flow.mm(85);
        for (std::size_t i = first; i < last; ++i) {
            const ContentsEntry& entry = contents[i];
            const QString result = qs(contentsResult(entry));
            rows.push_back({QString::number(entry.row),
                            metrics.elidedText(qs(entry.member), Qt::ElideRight, memberWidth),
                            metrics.elidedText(result, Qt::ElideRight, resultWidth),
                            entry.firstPage > 0 ? QString::number(entry.firstPage) : QString()});
        }
        flow.table({0.1, 0.3, 0.5, 0.1},
                   {QStringLiteral("行号"), QStringLiteral("构件"), QStringLiteral("计算结果"), QStringLiteral("页码")},
                   rows, body);
    }
}

// QPdfWriter's output through the one checked writer: a write the disk refuses fails the commit.
class AtomicDevice final : public QIODevice {
public:
    explicit AtomicDevice(std::string path) : file_(std::move(path)) {}

    bool open(OpenMode mode) override
    {
        if (!file_.open()) {
            setErrorString(QString::fromStdString(file_.error()));
            return false;
        }
        return QIODevice::open(mode);
    }
    bool isSequential() const override { return true; }
    bool commit()
    {
        QIODevice::close();
        return file_.commit();
    }
    void discard()
    {
        QIODevice::close();
        file_.discard();
    }
    const std::string& reason() const { return file_.error(); }
    const std::string& path() const { return file_.path(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        return file_.write(std::string_view(data, static_cast<std::size_t>(size))) ? size : -1;
    }

private:
    files::AtomicFile file_;
};

void setUpPdf(QPdfWriter& writer, const QString& title)
{
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 15, 15, 12),
                                     QPageLayout::Millimeter));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Zentorra"));
}

int countPages(QPagedPaintDevice& device, const Sheet& sheet)
{
    Flow measure(device, nullptr);
    layOutSheet(measure, sheet);
    return measure.page();
}

class PdfBook final : public BookFormat {
public:
    explicit PdfBook(std::string path) : file_(std::move(path)), writer_(&file_)
    {
        setUpPdf(writer_, QStringLiteral("计算书"));
    }

    int pagesOf(const Sheet& sheet) override { return countPages(writer_, sheet); }
    int contentsPages(std::size_t rows) override { return contentsPageCount(rows); }

    bool begin(const std::string& title, const std::vector<ContentsEntry>& contents, std::string& error) override
    {
        int total = contentsPageCount(contents.size());
        for (const ContentsEntry& entry : contents)
            total = std::max(total, entry.firstPage + entry.pages - 1);
        if (!file_.open(QIODevice::WriteOnly))
            return failed(error);
        writer_.setTitle(qs(title));
        if (!painter_.begin(&writer_))
            return failed(error);
        flow_.emplace(writer_, &painter_);
        flow_->setTotalPages(total);
        layOutContents(*flow_, writer_, title, contents);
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
        painter_.end();
        return file_.commit() || failed(error);
    }

private:
    bool failed(std::string& error)
    {
        error = "cannot write the book " + files::quotedPath(file_.path()) + ": " + file_.reason();
        file_.discard();
        return false;
    }

    AtomicDevice file_;
    QPdfWriter writer_;
    QPainter painter_;
    std::optional<Flow> flow_;
};

} // namespace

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
    AtomicDevice file(path.toStdString());
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.reason();
        return false;
    }
    {
        QPdfWriter writer(&file);
        setUpPdf(writer, qs(sheet.title));
        paintSheet(sheet, writer);
    }
    if (!file.commit()) {
        error = file.reason();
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

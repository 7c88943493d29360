/*
 * Writes a calculation book in two passes: add() turns each Sheet into a byte record, appends it
 * to an anonymous temporary file (the spool) and keeps only a ContentsEntry in memory. finish()
 * assigns first pages from the format's page counts, gives the format the whole contents through
 * begin(), rewinds the spool, reads each record back with readSheet and passes it to sheet(), then
 * calls end(). writeSheet and readSheet define the record layout: length-prefixed texts, 0/1 flags
 * and counts before optional or repeated parts. HtmlBook is the HTML format; it writes through an
 * AtomicFile in buffered chunks.
 */
#include "sheet/book.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/bars.h"
#include "core/sheet_print.h"
#include "files/atomic_file.h"
#include "sheet/html.h"

namespace zentorra::sheet {

namespace {

// The bars of a contents line, without the status strip's "实配：".
std::string chosenBarsText(const MemberBars& bars)
{
    const std::string summary = barsSummary(bars);
    const std::string_view prefix = "实配：";
    // starts_with and substr count bytes, so the prefix's full UTF-8 length is removed. A summary
    // without the prefix is returned whole.
    return summary.starts_with(prefix) ? summary.substr(prefix.size()) : summary;
}

// Appends n as four bytes, least significant first, so 0x01020304 becomes 04 03 02 01.
// Reader::size reassembles them in the same order.
void putSize(std::string& out, std::uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
}

// A text is its byte length as a putSize value followed by the raw bytes, with no terminator. An
// empty string is therefore just four zero bytes.
void putText(std::string& out, const std::string& text)
{
    putSize(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// Copies the double's bytes in the machine's own layout. Reader::number reverses this with memcpy,
// which works because the spool is read back by the same process that wrote it.
void putNumber(std::string& out, double value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

// Reads the spool's primitives in the order the put functions wrote them. Each call returns false
// on a short read, and that is how readSheet detects the end of the file or a truncated record.
class Reader {
public:
    explicit Reader(std::FILE* in) : in_(in) {}

    bool size(std::uint32_t& n)
    {
        unsigned char bytes[4];
        if (std::fread(bytes, 1, 4, in_) != 4)
            return false;
        n = 0;
        for (int i = 0; i < 4; ++i)
            n |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
        return true;
    }

    // The string is resized first and filled straight into its buffer. A length of 0 skips fread,
    // so an empty text needs no further read.
    bool text(std::string& text)
    {
        std::uint32_t n = 0;
        if (!size(n))
            return false;
        text.resize(n);
        return n == 0 || std::fread(text.data(), 1, n, in_) == n;
    }

    bool number(double& value)
    {
        char bytes[sizeof value];
        if (std::fread(bytes, 1, sizeof value, in_) != sizeof value)
            return false;
        std::memcpy(&value, bytes, sizeof value);
        return true;
    }

private:
    std::FILE* in_;
};

// Writes to a temporary file beside the book, which takes the book's place only when complete.
class HtmlBook final : public BookFormat {
public:
    explicit HtmlBook(std::string path) : file_(std::move(path)) {}

    // Opens the output, then writes the head, a cover naming the projects, row count and date, the
    // verdict summary and a contents table. Each row links to #row-N, the id appendSheetHtml gives
    // the sheet with that row number.
    bool begin(const std::string& title, const std::vector<ContentsEntry>& contents, std::string& error) override
    {
        if (!file_.open())
            return failed(error);
        std::string out;
        appendHtmlHead(out, title);
        out += "<section class=\"cover\">\n<h1>" + htmlEscape(title) + "</h1>\n<p>工程名称：" +
               htmlEscape(bookProjects(contents)) + "</p>\n<p>构件数：" + std::to_string(contents.size()) +
               "</p>\n<p>日期：" + htmlEscape(bookDate(contents)) + "</p>\n</section>\n";
        out += "<section class=\"contents\">\n<h1>" + htmlEscape(title) + "</h1>\n";
        out += "<p class=\"summary\">" + htmlEscape(verdictSummary(contents)) + "</p>\n<h2>目录</h2>\n";
        out += "<table>\n<thead><tr><th>行号</th><th>构件</th><th>主要结果</th><th>实配钢筋</th><th>计算结果</th></tr>"
               "</thead>\n";
        for (const ContentsEntry& entry : contents) {
            const std::string row = std::to_string(entry.row);
            out += "<tr><td><a href=\"#row-" + row + "\">" + row + "</a></td><td>" + htmlEscape(entry.member) +
                   "</td><td>" + withSubscripts(entry.results) + "</td><td>" + htmlEscape(entry.bars) + "</td><td>" +
                   htmlEscape(contentsResult(entry)) + "</td></tr>\n";
            // Flushes once the buffer passes 65536 bytes (1u << 16), so the contents of a long
            // table are never held whole in memory.
            if (out.size() > (1u << 16) && !flush(out, error))
                return false;
        }
        out += "</table>\n</section>\n";
        return flush(out, error);
    }

    // Each sheet is rendered and written at once, so only one sheet's HTML is in memory at a time.
    bool sheet(const Sheet& sheet, std::string& error) override
    {
        std::string out;
        appendSheetHtml(out, sheet);
        return flush(out, error);
    }

    bool end(std::string& error) override
    {
        std::string out;
        appendHtmlTail(out);
        if (!flush(out, error))
            return false;
        // The file is committed only after the tail has been written. A failed commit goes through
        // failed(), which records the message and discards the file.
        return file_.commit() || failed(error);
    }

private:
    // Builds the message from the file's path and error before calling discard. It always returns
    // false, so callers can end with return failed(error).
    bool failed(std::string& error)
    {
        error = "cannot write the book " + files::quotedPath(file_.path()) + ": " + file_.error();
        file_.discard();
        return false;
    }

    // The buffer is cleared only after a successful write, so the caller keeps appending to the
    // same string.
    bool flush(std::string& out, std::string& error)
    {
        if (!file_.write(out))
            return failed(error);
        out.clear();
        return true;
    }

    files::AtomicFile file_;
};

// The bars placed, as numbers in a fixed order: each choice a presence flag and its fields.
constexpr std::size_t kBeamNumbers = 10;
constexpr std::size_t kSlabNumbers = 6;
constexpr std::size_t kStirrupNumbers = 7;
// 2 × 10 + 6 + 7 = 33 numbers, in the order bottom beam, top beam, slab, stirrups.
constexpr std::size_t kBarNumbers = 2 * kBeamNumbers + kSlabNumbers + kStirrupNumbers;

// An absent choice still fills its slots, with flag 0 and the fields of a default-constructed
// value. That way every record holds exactly kBarNumbers numbers and barsFromNumbers can find each
// block at a fixed index.
std::array<double, kBarNumbers> barNumbers(const MemberBars& bars)
{
    std::array<double, kBarNumbers> out{};
    std::size_t i = 0;
    for (const std::optional<BeamBars>* beam : {&bars.bottom, &bars.top}) {
        const BeamBars b = beam->value_or(BeamBars{});
        for (const double v :
             {beam->has_value() ? 1.0 : 0.0, double(b.fit), double(b.position), b.required, double(b.count),
              double(b.diameter), double(b.layers), double(b.firstLayer), b.area, b.layerPitch})
            out[i++] = v;
    }
    const SlabBars s = bars.slab.value_or(SlabBars{});
    for (const double v :
         {bars.slab ? 1.0 : 0.0, double(s.fit), s.required, double(s.diameter), double(s.spacing), s.area})
        out[i++] = v;
    const Stirrups t = bars.stirrups.value_or(Stirrups{});
    for (const double v : {bars.stirrups ? 1.0 : 0.0, t.byDetailing ? 1.0 : 0.0, double(t.fit), double(t.diameter),
                           double(t.spacing), double(t.legs), double(t.computedSpacing)})
        out[i++] = v;
    return out;
}

// A number read back as a small integer; anything else, from a damaged file, becomes 0.
int whole(double value)
{
    // For example, 3.0 gives 3, while NaN, infinity or 2e6 give 0. The bound keeps the static_cast
    // within int's range.
    return std::isfinite(value) && std::fabs(value) < 1e6 ? static_cast<int>(value) : 0;
}

BarFit fitOf(double value)
{
    const int fit = whole(value);
    // A value outside 0 to the numeric value of CannotPlace reads as NoRequirement instead of
    // becoming an unlisted enum value.
    return fit >= 0 && fit <= static_cast<int>(BarFit::CannotPlace) ? static_cast<BarFit>(fit) : BarFit::NoRequirement;
}

// Inverts barNumbers, reading the same slots in the same order. i advances by a whole block
// whether or not the choice is present, so with no bottom bars the top block still starts at index
// 10.
MemberBars barsFromNumbers(const std::array<double, kBarNumbers>& in)
{
    MemberBars bars;
    std::size_t i = 0;
    for (std::optional<BeamBars>* beam : {&bars.bottom, &bars.top}) {
        const double* v = &in[i];
        i += kBeamNumbers;
        // Only a flag of exactly 1.0 makes the choice present. Any other value, 0 or damage,
        // leaves the optional empty.
        if (v[0] != 1.0)
            continue;
        BeamBars b;
        b.fit = fitOf(v[1]);
        // Only the integer 1 reads as Top; every other value reads as Bottom.
        b.position = whole(v[2]) == 1 ? BarPosition::Top : BarPosition::Bottom;
        b.required = v[3];
        b.count = whole(v[4]);
        b.diameter = whole(v[5]);
        b.layers = whole(v[6]);
        b.firstLayer = whole(v[7]);
        b.area = v[8];
        b.layerPitch = v[9];
        *beam = b;
    }
    if (const double* v = &in[i]; v[0] == 1.0)
        bars.slab = SlabBars{fitOf(v[1]), v[2], whole(v[3]), whole(v[4]), v[5]};
    i += kSlabNumbers;
    if (const double* v = &in[i]; v[0] == 1.0) {
        Stirrups t;
        // In the stirrup block, byDetailing sits in slot 1 and fit in slot 2, the reverse of the
        // beam block, matching the order barNumbers used.
        t.byDetailing = v[1] == 1.0;
        t.fit = fitOf(v[2]);
        t.diameter = whole(v[3]);
        t.spacing = whole(v[4]);
        t.legs = whole(v[5]);
        t.computedSpacing = whole(v[6]);
        bars.stirrups = t;
    }
    return bars;
}

} // namespace

// A None verdict that carries a fault falls through to the 中止 line, as Faulted does. Only a None
// with an empty fault gives 未验算.
std::string contentsResult(const ContentsEntry& entry)
{
    switch (entry.verdict) {
    case Verdict::Ok:
        return "满足";
    case Verdict::Fails:
        return "不满足：" + entry.failedCheck;
    case Verdict::None:
        if (entry.fault.empty())
            return "未验算";
        break;
    case Verdict::Faulted:
        break;
    }
    return "中止：" + entry.fault;
}

// The 中止 count is the remainder, so it includes None rows as well as Faulted ones. For example, 6
// rows with 3 Ok and 1 Fails report 中止 2.
std::string verdictSummary(const std::vector<ContentsEntry>& contents)
{
    std::size_t ok = 0;
    std::size_t fails = 0;
    for (const ContentsEntry& entry : contents) {
        ok += entry.verdict == Verdict::Ok ? 1 : 0;
        fails += entry.verdict == Verdict::Fails ? 1 : 0;
    }
    return "共 " + std::to_string(contents.size()) + " 个构件：满足 " + std::to_string(ok) + " 个，不满足 " +
           std::to_string(fails) + " 个，中止 " + std::to_string(contents.size() - ok - fails) + " 个";
}

// This field order is the record format: readSheet reads the same fields in the same order, so
// adding or moving a field means changing both. Every list is preceded by its count and every
// optional part by a 0/1 flag.
void writeSheet(std::string& out, const Sheet& sheet)
{
    putSize(out, static_cast<std::uint32_t>(sheet.row));
    for (const std::string* text :
         {&sheet.title, &sheet.calculation, &sheet.program, &sheet.dateTime, &sheet.member, &sheet.fault,
          &sheet.project, &sheet.signers.calculatedBy, &sheet.signers.checkedBy, &sheet.signers.approvedBy})
        putText(out, *text);
    for (const auto* quantities : {&sheet.inputs, &sheet.results}) {
        putSize(out, static_cast<std::uint32_t>(quantities->size()));
        for (const SheetQuantity& q : *quantities)
            for (const std::string* text : {&q.control, &q.name, &q.symbol, &q.value, &q.unit})
                putText(out, *text);
    }
    putSize(out, static_cast<std::uint32_t>(sheet.steps.size()));
    for (const SheetStep& step : sheet.steps) {
        putSize(out, static_cast<std::uint32_t>(step.kind));
        for (const std::string* text :
             {&step.symbol, &step.formula, &step.substituted, &step.value, &step.unit, &step.note})
            putText(out, *text);
    }
    // Booleans are stored as four-byte 0/1 values through putSize.
    putSize(out, sheet.judged ? 1 : 0);
    putText(out, sheet.notChecked);
    putSize(out, static_cast<std::uint32_t>(sheet.checks.size()));
    for (const SheetCheck& check : sheet.checks) {
        putSize(out, check.holds ? 1 : 0);
        for (const std::string* text :
             {&check.name, &check.words, &check.quantity, &check.relation, &check.limit, &check.branch, &check.advice})
            putText(out, *text);
    }
    putSize(out, sheet.section ? 1 : 0);
    if (sheet.section) {
        const SheetSection& s = *sheet.section;
        putSize(out, static_cast<std::uint32_t>(s.shape));
        for (const double value : {s.width, s.height, s.flangeWidth, s.flangeThickness, s.bottomCover})
            putNumber(out, value);
        // topCover is always written as a flag plus a number, 0.0 when absent, so the section
        // block has the same length either way.
        putSize(out, s.topCover ? 1 : 0);
        putNumber(out, s.topCover.value_or(0.0));
        putText(out, s.widthLabel);
    }
    putSize(out, sheet.bars ? 1 : 0);
    if (sheet.bars)
        for (const double value : barNumbers(*sheet.bars))
            putNumber(out, value);
}

// Resets sheet first. On false, sheet holds only what was read before the failure.
bool readSheet(std::FILE* in, Sheet& sheet)
{
    Reader read(in);
    sheet = Sheet{};
    std::uint32_t n = 0;
    if (!read.size(n))
        return false;
    sheet.row = static_cast<int>(n);
    for (std::string* text :
         {&sheet.title, &sheet.calculation, &sheet.program, &sheet.dateTime, &sheet.member, &sheet.fault,
          &sheet.project, &sheet.signers.calculatedBy, &sheet.signers.checkedBy, &sheet.signers.approvedBy})
        if (!read.text(*text))
            return false;
    for (auto* quantities : {&sheet.inputs, &sheet.results}) {
        if (!read.size(n))
            return false;
        // Sizes the list from the record's count, then fills each element in place.
        quantities->resize(n);
        for (SheetQuantity& q : *quantities)
            for (std::string* text : {&q.control, &q.name, &q.symbol, &q.value, &q.unit})
                if (!read.text(*text))
                    return false;
    }
    if (!read.size(n))
        return false;
    sheet.steps.resize(n);
    for (SheetStep& step : sheet.steps) {
        std::uint32_t kind = 0;
        // A kind above Message, the largest accepted value, marks the record as damaged.
        if (!read.size(kind) || kind > static_cast<std::uint32_t>(SheetStep::Kind::Message))
            return false;
        step.kind = static_cast<SheetStep::Kind>(kind);
        for (std::string* text : {&step.symbol, &step.formula, &step.substituted, &step.value, &step.unit, &step.note})
            if (!read.text(*text))
                return false;
    }
    if (!read.size(n))
        return false;
    // Only exactly 1 counts as true, matching the 0/1 that writeSheet wrote.
    sheet.judged = n == 1;
    if (!read.text(sheet.notChecked) || !read.size(n))
        return false;
    sheet.checks.resize(n);
    for (SheetCheck& check : sheet.checks) {
        std::uint32_t holds = 0;
        if (!read.size(holds))
            return false;
        check.holds = holds == 1;
        for (std::string* text :
             {&check.name, &check.words, &check.quantity, &check.relation, &check.limit, &check.branch, &check.advice})
            if (!read.text(*text))
                return false;
    }
    if (!read.size(n))
        return false;
    // A flag other than 1 means there is no section; it is not treated as a failure.
    if (n == 1) {
        SheetSection s;
        std::uint32_t shape = 0;
        std::uint32_t hasTop = 0;
        double top = 0.0;
        if (!read.size(shape) || shape > static_cast<std::uint32_t>(SectionShape::InvertedL))
            return false;
        s.shape = static_cast<SectionShape>(shape);
        for (double* value : {&s.width, &s.height, &s.flangeWidth, &s.flangeThickness, &s.bottomCover})
            if (!read.number(*value))
                return false;
        // Both the top cover's flag and its number are read before deciding, which keeps the
        // stream aligned whether or not a top cover is present.
        if (!read.size(hasTop) || !read.number(top) || !read.text(s.widthLabel))
            return false;
        if (hasTop == 1)
            s.topCover = top;
        sheet.section = std::move(s);
    }
    if (!read.size(n))
        return false;
    if (n == 1) {
        std::array<double, kBarNumbers> numbers{};
        for (double& value : numbers)
            if (!read.number(value))
                return false;
        sheet.bars = barsFromNumbers(numbers);
    }
    return true;
}

BookWriter::BookWriter(std::unique_ptr<BookFormat> format, std::string title)
    : format_(std::move(format)), title_(std::move(title))
{
}

// A std::tmpfile file is removed when it is closed, so closing the spool also deletes it.
BookWriter::~BookWriter()
{
    if (spool_)
        std::fclose(spool_);
}

// The spool is opened on the first add. If tmpfile fails, spool_ stays null, this call reports the
// errno message, and the next add tries again.
bool BookWriter::add(const Sheet& sheet, std::string& error)
{
    if (!spool_)
        spool_ = std::tmpfile();
    std::string record;
    writeSheet(record, sheet);
    if (!spool_ || std::fwrite(record.data(), 1, record.size(), spool_) != record.size()) {
        error = std::string("cannot set the sheets aside in a temporary file: ") + std::strerror(errno);
        return false;
    }
    const SheetCheck* failed = firstFailure(sheet);
    // firstPage stays 0 here and is set in finish. The bars text is kept only for a sheet without
    // a fault, matching the sheet body, which shows bars only then.
    contents_.push_back({sheet.row, sheet.member, sheet.fault, verdictOf(sheet), failed ? failed->words : std::string(),
                         0, format_->pagesOf(sheet), sheet.project, sheet.dateTime, keyResults(sheet),
                         sheet.bars && sheet.fault.empty() ? chosenBarsText(*sheet.bars) : std::string()});
    return true;
}

// Pages are numbered from just after the contents. With 2 contents pages and sheets of 3, 0 and 2
// pages, the first pages are 3, 0 (left unset) and 6.
bool BookWriter::finish(std::string& error)
{
    int page = format_->contentsPages(contents_.size()) + 1;
    for (std::size_t i = 0; i < contents_.size(); ++i) {
        if (contents_[i].pages > 0) {
            contents_[i].firstPage = page;
            page += contents_[i].pages;
        }
    }
    // begin gets the complete contents before any sheet is read back, because the contents come
    // first in the output.
    if (!format_->begin(title_, contents_, error))
        return false;
    // fflush pushes buffered writes to the file before the rewind. With no sheets added, spool_ is
    // null and the loop below does not run.
    if (spool_ && (std::fflush(spool_) != 0 || std::fseek(spool_, 0, SEEK_SET) != 0)) {
        error = "cannot read the sheets back from the temporary file";
        return false;
    }
    Sheet sheet;
    // Reads exactly one record per entry: add pushes an entry only after its record has been
    // written.
    for (std::size_t i = 0; i < contents_.size(); ++i) {
        if (!readSheet(spool_, sheet)) {
            error = "cannot read the sheets back from the temporary file";
            return false;
        }
        if (!format_->sheet(sheet, error))
            return false;
    }
    return format_->end(error);
}

// Joins the distinct, non-empty projects with 、 in first-seen order, so A, B, A and an empty one
// give "A、B". The string_views point into contents and are only used while it lives.
std::string bookProjects(const std::vector<ContentsEntry>& contents)
{
    std::vector<std::string_view> named;
    std::string text;
    for (const ContentsEntry& entry : contents) {
        if (entry.project.empty() || std::find(named.begin(), named.end(), entry.project) != named.end())
            continue;
        named.push_back(entry.project);
        if (!text.empty())
            text += "、";
        text += entry.project;
    }
    return text;
}

std::string bookDate(const std::vector<ContentsEntry>& contents)
{
    // Takes the first 10 bytes of the first row's dateTime, the date part of a "YYYY-MM-DD hh:mm"
    // value. A shorter string is returned whole.
    return contents.empty() ? std::string() : contents.front().dateTime.substr(0, 10);
}

// The file is opened in begin, not here.
std::unique_ptr<BookFormat> htmlBook(std::string path)
{
    return std::make_unique<HtmlBook>(std::move(path));
}

} // namespace zentorra::sheet

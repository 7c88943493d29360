#include "book.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "html.h"

namespace zentorra::sheet {

namespace {

void putSize(std::string& out, std::uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
}

void putText(std::string& out, const std::string& text)
{
    putSize(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

void putNumber(std::string& out, double value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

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

// Writes to a file beside the book and puts it in the book's place only when complete.
class HtmlBook final : public BookFormat {
public:
    explicit HtmlBook(std::string path) : path_(std::move(path)), partial_(path_ + ".part") {}
    ~HtmlBook() override
    {
        if (file_) {
            std::fclose(file_);
            std::remove(partial_.c_str());
        }
    }

    bool begin(const std::string& title, const std::vector<ContentsEntry>& contents, std::string& error) override
    {
        file_ = std::fopen(partial_.c_str(), "wb");
        if (!file_) {
            error = "cannot write the book " + path_;
            return false;
        }
        std::string out;
        appendHtmlHead(out, title);
        out += "<section class=\"cover\">\n<h1>" + htmlEscape(title) + "</h1>\n<p>工程名称：" +
               htmlEscape(bookProjects(contents)) + "</p>\n<p>构件数：" + std::to_string(contents.size()) +
               "</p>\n<p>日期：" + htmlEscape(bookDate(contents)) + "</p>\n</section>\n";
        out += "<section class=\"contents\">\n<h1>" + htmlEscape(title) + "</h1>\n<h2>目录</h2>\n";
        out += "<table>\n<tr><th>行号</th><th>构件</th><th>计算结果</th></tr>\n";
        for (const ContentsEntry& entry : contents) {
            const std::string row = std::to_string(entry.row);
            out += "<tr><td><a href=\"#row-" + row + "\">" + row + "</a></td><td>" + htmlEscape(entry.member) +
                   "</td><td>" + (entry.fault.empty() ? std::string("完成") : "中止：" + htmlEscape(entry.fault)) +
                   "</td></tr>\n";
            if (out.size() > (1u << 16) && !flush(out, error))
                return false;
        }
        out += "</table>\n</section>\n";
        return flush(out, error);
    }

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
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!closed) {
            std::remove(partial_.c_str());
            error = "cannot write the book " + path_;
            return false;
        }
        // A file already at the path is replaced; where rename does not replace, it is removed first.
        if (std::rename(partial_.c_str(), path_.c_str()) != 0) {
            std::remove(path_.c_str());
            if (std::rename(partial_.c_str(), path_.c_str()) != 0) {
                std::remove(partial_.c_str());
                error = "cannot write the book " + path_;
                return false;
            }
        }
        return true;
    }

private:
    bool flush(std::string& out, std::string& error)
    {
        if (std::fwrite(out.data(), 1, out.size(), file_) != out.size()) {
            error = "cannot write the book " + path_;
            return false;
        }
        out.clear();
        return true;
    }

    std::string path_;
    std::string partial_;
    std::FILE* file_ = nullptr;
};

} // namespace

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
    putSize(out, sheet.section ? 1 : 0);
    if (sheet.section) {
        const SheetSection& s = *sheet.section;
        putSize(out, static_cast<std::uint32_t>(s.shape));
        for (const double value : {s.width, s.height, s.flangeWidth, s.flangeThickness, s.bottomCover})
            putNumber(out, value);
        putSize(out, s.topCover ? 1 : 0);
        putNumber(out, s.topCover.value_or(0.0));
        putText(out, s.widthLabel);
    }
}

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
        if (!read.size(kind) || kind > static_cast<std::uint32_t>(SheetStep::Kind::Message))
            return false;
        step.kind = static_cast<SheetStep::Kind>(kind);
        for (std::string* text : {&step.symbol, &step.formula, &step.substituted, &step.value, &step.unit, &step.note})
            if (!read.text(*text))
                return false;
    }
    if (!read.size(n))
        return false;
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
        if (!read.size(hasTop) || !read.number(top) || !read.text(s.widthLabel))
            return false;
        if (hasTop == 1)
            s.topCover = top;
        sheet.section = std::move(s);
    }
    return true;
}

BookWriter::BookWriter(std::unique_ptr<BookFormat> format, std::string title)
    : format_(std::move(format)), title_(std::move(title))
{
}

BookWriter::~BookWriter()
{
    if (spool_)
        std::fclose(spool_);
}

bool BookWriter::add(const Sheet& sheet, std::string& error)
{
    if (!spool_)
        spool_ = std::tmpfile();
    std::string record;
    writeSheet(record, sheet);
    if (!spool_ || std::fwrite(record.data(), 1, record.size(), spool_) != record.size()) {
        error = "cannot set the sheets aside in a temporary file";
        return false;
    }
    contents_.push_back(
        {sheet.row, sheet.member, sheet.fault, 0, format_->pagesOf(sheet), sheet.project, sheet.dateTime});
    return true;
}

bool BookWriter::finish(std::string& error)
{
    int page = format_->contentsPages(contents_.size()) + 1;
    for (std::size_t i = 0; i < contents_.size(); ++i) {
        if (contents_[i].pages > 0) {
            contents_[i].firstPage = page;
            page += contents_[i].pages;
        }
    }
    if (!format_->begin(title_, contents_, error))
        return false;
    if (spool_ && (std::fflush(spool_) != 0 || std::fseek(spool_, 0, SEEK_SET) != 0)) {
        error = "cannot read the sheets back from the temporary file";
        return false;
    }
    Sheet sheet;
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
    return contents.empty() ? std::string() : contents.front().dateTime.substr(0, 10);
}

std::unique_ptr<BookFormat> htmlBook(std::string path)
{
    return std::make_unique<HtmlBook>(std::move(path));
}

} // namespace zentorra::sheet

/*
 * Opens the calculation book and feeds it one sheet per table row. The book format is chosen by
 * the path's ending. HTML is always available, while PDF goes through a factory registered at run
 * time, which stays null until a program sets it. TableSheets numbers each row's recorded sheet,
 * fills in the project and title, reports progress and hands the sheet to the book; finish() then
 * writes the book.
 */
#include "cli/sheets.h"

#include <cctype>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
// The Windows C runtime spells these functions with a leading underscore.
#define ZENTORRA_ISATTY _isatty
#define ZENTORRA_FILENO _fileno
#else
#include <unistd.h>
#define ZENTORRA_ISATTY isatty
#define ZENTORRA_FILENO fileno
#endif

namespace zentorra::batch {

namespace {

PdfBookFactory& pdfFactory()
{
    // While this stays nullptr, openBook refuses every PDF path.
    static PdfBookFactory factory = nullptr;
    return factory;
}

bool endsWith(std::string_view path, std::string_view ending)
{
    if (path.size() < ending.size())
        return false;
    const std::string_view tail = path.substr(path.size() - ending.size());
    // Only the path is lowered, so `ending` must be given in lower case; ".PDF" and ".Pdf" then
    // both match.
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i])
            return false;
    return true;
}

} // namespace

void setPdfBookFactory(PdfBookFactory factory)
{
    pdfFactory() = factory;
}

std::unique_ptr<sheet::BookWriter> openBook(std::string_view path, std::string_view title, std::string& error)
{
    std::unique_ptr<sheet::BookFormat> format;
    if (endsWith(path, ".html") || endsWith(path, ".htm")) {
        format = sheet::htmlBook(std::string(path));
    } else if (endsWith(path, ".pdf")) {
        if (!pdfFactory()) {
            error = "this zentorra-batch was built without Qt and writes no PDF; name a book ending in .html";
            return nullptr;
        }
        format = pdfFactory()(std::string(path));
    } else {
        error = "--sheets wants a book ending in .html or .pdf";
        return nullptr;
    }
    return std::make_unique<sheet::BookWriter>(std::move(format), std::string(title));
}

// Whether standard error is a terminal is checked once, when the object is built.
Progress::Progress() : shown_(ZENTORRA_ISATTY(ZENTORRA_FILENO(stderr)) != 0) {}

void Progress::row(std::size_t done)
{
    // Only every hundredth row is shown, so row 250 still shows 200. The "\r" makes each count
    // overwrite the last.
    if (shown_ && done % 100 == 0)
        std::fprintf(stderr, "\rzentorra-batch: %zu rows", done);
}

void Progress::finish(std::size_t done)
{
    // The newline leaves the final count on its own line for whatever is printed next.
    if (shown_)
        std::fprintf(stderr, "\rzentorra-batch: %zu rows, writing the book\n", done);
}

TableSheets::TableSheets(std::unique_ptr<sheet::BookWriter> book, std::string_view title)
    : book_(std::move(book)), title_(title)
{
}

bool TableSheets::row(std::string_view member, std::string_view project, std::string& error)
{
    Sheet& sheet = recorder_.sheet();
    // Preincrement numbers the first sheet 1.
    sheet.row = ++rows_;
    sheet.member = member;
    sheet.project = project.empty() ? std::string_view(project_) : project;
    // The table's title is used only when the calculation recorded none.
    if (sheet.title.empty())
        sheet.title = title_;
    progress_.row(static_cast<std::size_t>(rows_));
    return book_->add(sheet, error);
}

bool TableSheets::finish(std::string& error)
{
    progress_.finish(static_cast<std::size_t>(rows_));
    return book_->finish(error);
}

std::string_view bookTitle(std::string_view calc)
{
    if (calc == "slab")
        return kSlabSheetTitle;
    if (calc == "beam")
        return kBeamCaseOneSheetTitle;
    if (calc == "beam-given")
        return kBeamCaseTwoSheetTitle;
    if (calc == "flange")
        return kFlangeWidthSheetTitle;
    if (calc == "tbeam")
        return kTBeamSheetTitle;
    // Any other name, unknown ones included, gets the shear title.
    return kShearSheetTitle;
}

} // namespace zentorra::batch

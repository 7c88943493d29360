#pragma once

// The calculation book the batch command writes with --sheets BOOK: one sheet per row, HTML or
// PDF by the file's ending. The PDF needs Qt; a program built without it offers HTML alone.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/sheet.h"
#include "sheet/book.h"

namespace zentorra::batch {

// Makes the PDF format of books; registered by a program built with Qt, before the first book.
using PdfBookFactory = std::unique_ptr<sheet::BookFormat> (*)(std::string path);
void setPdfBookFactory(PdfBookFactory factory);

// The book for `path` (ending in .html, .htm or .pdf, in any case), or nullptr with `error`.
std::unique_ptr<sheet::BookWriter> openBook(std::string_view path, std::string_view title, std::string& error);

// Rows done, shown on standard error when it is a terminal and nowhere otherwise.
class Progress {
public:
    Progress();
    void row(std::size_t done);
    void finish(std::size_t done);

private:
    bool shown_;
};

// The sheets of one table: the recorder every row's calculation writes into, and the book that
// receives each row's sheet, numbered from 1 and named by its member cell.
class TableSheets {
public:
    TableSheets(std::unique_ptr<sheet::BookWriter> book, std::string_view title);

    SheetRecorder* recorder() { return &recorder_; }
    // After each row, the sheet that row recorded, named by the row's member and project cells;
    // an empty project cell takes the table's project.
    bool row(std::string_view member, std::string& error) { return row(member, {}, error); }
    bool row(std::string_view member, std::string_view project, std::string& error);
    // The project of every row whose project cell is empty (--project NAME).
    void setProject(std::string_view project) { project_ = project; }
    // Writes the book; until then no file exists at its path.
    bool finish(std::string& error);

private:
    std::unique_ptr<sheet::BookWriter> book_;
    std::string title_;
    std::string project_;
    SheetRecorder recorder_;
    Progress progress_;
    int rows_ = 0;
};

// The title of the book of a calculation, by its name on the command line.
std::string_view bookTitle(std::string_view calc);

} // namespace zentorra::batch

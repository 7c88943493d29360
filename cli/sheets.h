#pragma once

// The calculation book the batch command writes with --sheets BOOK: one sheet per row, HTML or
// PDF by the file's ending. The PDF needs Qt; a program built without it offers HTML alone.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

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

} // namespace zentorra::batch

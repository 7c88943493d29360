#pragma once

// What Qt's PDF writer cannot put in a file: an outline of bookmarks and links from one page to
// another. They are added to a finished PDF on its way to the file the user named, with libqpdf
// where the build has it; without it the PDF is copied as Qt wrote it.

#include <string>
#include <vector>

#include "files/atomic_file.h"

namespace zentorra::sheet {

// A bookmark in the outline, in order, all at one level.
struct PdfBookmark {
    std::string title; // UTF-8
    int page = 0;      // counted from 1
};

// A link from a box on one page to the top of another.
struct PdfLink {
    int page = 0; // the page the box is on, counted from 1
    // The box in PDF points from the page's lower left corner.
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
    int targetPage = 0; // counted from 1
};

// True when this build can add bookmarks and links.
bool pdfNavigationAvailable();

// Writes the PDF at `draftPath` to `out` (open, not committed) with the bookmarks and links added;
// those naming a page the PDF lacks are left out. False, with `error`, when the draft cannot be
// read or the output written; nothing is thrown.
bool writeWithNavigation(const std::string& draftPath, const std::vector<PdfBookmark>& bookmarks,
                         const std::vector<PdfLink>& links, files::AtomicFile& out, std::string& error);

} // namespace zentorra::sheet

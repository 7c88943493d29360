#pragma once

// What Qt's PDF writer cannot put in a file: an outline of bookmarks, links from one page to
// another, and text that copies as the ideographs it shows. They are added to a finished PDF on its
// way to the file the user named, with libqpdf where the build has it; without it the PDF is
// copied as Qt wrote it.

#include <map>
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

// What is added to a PDF on its way out.
struct PdfAdditions {
    std::vector<PdfBookmark> bookmarks;
    std::vector<PdfLink> links;
    // A CJK face draws a radical (U+2E80 to U+2FDF) and its ideograph with one glyph, and Qt names
    // that glyph by the lower code, the radical: the text a reader copies then reads ⼯ for 工. The
    // fonts' character maps are corrected with this, radical to ideograph.
    std::map<char16_t, char16_t> ideographOfRadical;
};

// True when this build can add bookmarks and links.
bool pdfNavigationAvailable();

// Writes the PDF at `draftPath` to `out` (open, not committed) with the additions; bookmarks and
// links naming a page the PDF lacks are left out. False, with `error`, when the draft cannot be
// read or the output written; nothing is thrown.
bool writeWithAdditions(const std::string& draftPath, const PdfAdditions& additions, files::AtomicFile& out,
                        std::string& error);

// A ToUnicode character map with every radical named in `ideographOf` as a glyph's text replaced
// by its ideograph; the glyph codes are left as they are.
std::string correctedCharacterMap(const std::string& map, const std::map<char16_t, char16_t>& ideographOf);

} // namespace zentorra::sheet

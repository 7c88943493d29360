#pragma once

// Calculation sheets as HTML: one self-contained file (styles inline, the sketch as inline SVG,
// a print stylesheet for A4), readable in any browser and printable as it is.

#include <string>
#include <string_view>

#include "core/sheet.h"

namespace zentorra::sheet {

// A whole HTML file holding one sheet.
std::string sheetHtml(const Sheet& sheet);

// The pieces of a file of many sheets, for writing a book one sheet at a time.
void appendHtmlHead(std::string& out, std::string_view title);
void appendSheetHtml(std::string& out, const Sheet& sheet); // one <section>, starting a new printed page
void appendHtmlTail(std::string& out);

// The sketch alone as an SVG element, sized in millimetres; empty when the section cannot be drawn.
std::string sketchSvg(const SheetSection& section, const std::optional<MemberBars>& placed = std::nullopt);

// Text with &, <, > and " written as entities.
std::string htmlEscape(std::string_view text);
// Escaped, with the symbols' subscripts as <sub>: "h0" reads h<sub>0</sub>.
std::string withSubscripts(std::string_view text);

} // namespace zentorra::sheet

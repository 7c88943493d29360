#pragma once

// Calculation sheets on paper, with Qt: A4 pages numbered at the foot, real text in a Chinese face
// that the PDF embeds, the sketch as vector lines. The same painting serves a PDF file, a printer
// and the print preview.

#include <memory>
#include <string>

#include "core/sheet.h"
#include "sheet/book.h"

class QGuiApplication;
class QMarginsF;
class QPagedPaintDevice;
class QString;

namespace zentorra::sheet {

// The margins of a sheet's A4 page, in mm: the wider one at the left for binding.
QMarginsF sheetMarginsMm();

// Paints the sheet on `device`, starting on its current page; used by the print preview.
void paintSheet(const Sheet& sheet, QPagedPaintDevice& device);

// Writes the sheet as an A4 PDF at `path`; on failure returns false with `error`, and leaves no file.
bool writeSheetPdf(const Sheet& sheet, const QString& path, std::string& error);

// The PDF format of books, one file at `path`. Needs a QGuiApplication (see makeGuiApplication).
std::unique_ptr<BookFormat> pdfBook(std::string path);

// The application object that fonts and painting need, offscreen, for a program that only writes
// files; the caller keeps it until its last PDF is written and ends it before main returns.
std::unique_ptr<QGuiApplication> makeGuiApplication();

} // namespace zentorra::sheet

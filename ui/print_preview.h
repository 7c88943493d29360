#pragma once

// Print preview lives in a module of its own (zentorra_print), loaded the first time a sheet is
// previewed: Qt PrintSupport is the largest library the program would otherwise load and bind at
// start, for a window the menu never needs.

#include <QMarginsF>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace zentorra::ui {

// Draws the sheet on the printer or the preview's pages; it holds its own copy of the sheet.
using SheetPainter = std::function<void(QPagedPaintDevice& device)>;

// Opens the modeless preview dialog (object name "sheetPreview") of an A4 sheet titled `title`, with
// the sheet's margins in mm, over `parent`, from which it prints. False, with the reason in `fault`, when the module
// cannot be loaded.
bool openPrintPreview(QWidget& parent, const QString& title, const QMarginsF& marginsMm, SheetPainter paint,
                      QString& fault);

} // namespace zentorra::ui

// The module's one entry point, zentorraOpenPreview, looked up by its name.
using ZentorraOpenPreview = void (*)(QWidget* parent, const QString* title, const QMarginsF* marginsMm,
                                     const zentorra::ui::SheetPainter* paint);

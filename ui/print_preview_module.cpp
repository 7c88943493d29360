// The print preview module: the only code of the program that uses Qt PrintSupport.

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "ui/print_preview.h"

// openPrintPreview looks this function up by name through QLibrary. extern "C" keeps the exported
// symbol unmangled, so that lookup can find it.
extern "C" Q_DECL_EXPORT void zentorraOpenPreview(QWidget* parent, const QString* title, const QMarginsF* marginsMm,
                                                  const zentorra::ui::SheetPainter* paint)
{
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(*marginsMm, QPageLayout::Millimeter);
    printer->setDocName(*title);
    auto* dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("sheetPreview"));
    // The printer is deleted together with the dialog, which WA_DeleteOnClose destroys when it
    // closes.
    QObject::connect(dialog, &QObject::destroyed, dialog, [printer] { delete printer; });
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [paint = *paint](QPrinter* target) { paint(*target); });
    dialog->resize(900, 1000);
    // open() returns at once, so the preview outlives this call.
    dialog->open();
}

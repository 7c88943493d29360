#include "sheet_menu.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/sheet.h"
#include "help_menu.h"
#include "sheet/html.h"
#include "sheet/pdf.h"
#include "toolkit.h"

namespace zentorra::ui {

namespace {

SaveFileNameHandler& saveFileNameHandler()
{
    static SaveFileNameHandler handler;
    return handler;
}

} // namespace

void setSaveFileNameHandler(SaveFileNameHandler handler)
{
    saveFileNameHandler() = std::move(handler);
}

QString suggestedSheetFileName(const Sheet& sheet, const QString& suffix)
{
    QString name = qs(sheet.title);
    // Characters no file system takes are left out of the name.
    for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
        name.remove(c);
    return name + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")) +
           QLatin1Char('.') + suffix;
}

SheetMenu::SheetMenu(QMenu& menu, QWidget& window, const SheetRecorder& recorder)
    : QObject(&menu), window_(window), recorder_(recorder)
{
    preview_ = menu.addAction(QStringLiteral("预览和打印…"));
    preview_->setShortcut(QKeySequence::Print);
    exportPdf_ = menu.addAction(QStringLiteral("导出 PDF…"));
    exportHtml_ = menu.addAction(QStringLiteral("导出 HTML…"));
    connect(preview_, &QAction::triggered, this, &SheetMenu::preview);
    connect(exportPdf_, &QAction::triggered, this, &SheetMenu::exportPdf);
    connect(exportHtml_, &QAction::triggered, this, &SheetMenu::exportHtml);
    update();
}

void SheetMenu::update()
{
    const bool any = recorder_.hasSheet();
    for (QAction* action : {preview_, exportPdf_, exportHtml_})
        action->setEnabled(any);
}

void SheetMenu::preview()
{
    if (!recorder_.hasSheet())
        return;
    // The dialog keeps its own copy: a calculation run while it is open does not change it.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(18, 15, 15, 12), QPageLayout::Millimeter);
    printer->setDocName(qs(recorder_.sheet().title));
    auto* dialog = new QPrintPreviewDialog(printer, &window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("sheetPreview"));
    connect(dialog, &QObject::destroyed, dialog, [printer] { delete printer; });
    connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
            [sheet = recorder_.sheet()](QPrinter* target) { sheet::paintSheet(sheet, *target); });
    dialog->resize(900, 1000);
    dialog->open();
}

QString SheetMenu::chooseFile(const QString& caption, const QString& suffix, const QString& filter)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString suggested = QDir(folder).filePath(suggestedSheetFileName(recorder_.sheet(), suffix));
    if (saveFileNameHandler())
        return saveFileNameHandler()(&window_, caption, suggested, filter);
    return QFileDialog::getSaveFileName(&window_, caption, suggested, filter);
}

void SheetMenu::exportPdf()
{
    if (!recorder_.hasSheet())
        return;
    const QString path = chooseFile(QStringLiteral("导出 PDF"), QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    std::string error;
    if (!sheet::writeSheetPdf(recorder_.sheet(), path, error))
        MsgBox(&window_, QStringLiteral("无法写入文件“%1”：%2").arg(path, qs(error)));
}

void SheetMenu::exportHtml()
{
    if (!recorder_.hasSheet())
        return;
    const QString path =
        chooseFile(QStringLiteral("导出 HTML"), QStringLiteral("html"), QStringLiteral("HTML (*.html *.htm)"));
    if (path.isEmpty())
        return;
    const std::string html = sheet::sheetHtml(recorder_.sheet());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.data(), static_cast<qint64>(html.size())) < 0 ||
        !file.commit())
        MsgBox(&window_, QStringLiteral("无法写入文件“%1”：%2").arg(path, file.errorString()));
}

SheetMenu* addSheetMenu(QMenuBar& bar, Form& form)
{
    const QString title = QStringLiteral("计算书(&P)");
    QMenu* menu = nullptr;
    for (QAction* action : bar.actions())
        if (action->menu() && action->text() == title)
            menu = action->menu();
    if (!menu)
        menu = bar.addMenu(title);
    auto* sheets = new SheetMenu(*menu, form, form.sheets());
    QObject::connect(&form, &Form::sheetRecorded, sheets, &SheetMenu::update);
    addHelpMenu(bar, form);
    return sheets;
}

} // namespace zentorra::ui

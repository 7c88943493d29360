/*
 * Builds the 计算书 menu of a calculation window and carries out its entries on the sheet a
 * SheetRecorder holds. The constructor fills blank project and signer fields from QSettings, adds
 * four actions and sets their enabled state through update. addSheetMenu reuses or creates the
 * menu on the bar and calls update again after each recorded sheet. Preview and both exports read
 * the recorder's current sheet, the exports choosing their path through chooseFile and its
 * replaceable save handler. editIdentification writes the edited names back to the sheet and to
 * QSettings.
 */
#include "ui/sheet_menu.h"

#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>

#include "core/sheet.h"
#include "files/atomic_file.h"
#include "sheet/html.h"
#include "sheet/pdf.h"
#include "ui/file_dialogs.h"
#include "ui/help_menu.h"
#include "ui/print_preview.h"
#include "ui/toolkit.h"

namespace zentorra::ui {

namespace {

// A function-local static, so it exists at first use. It stays empty until setSaveFileNameHandler
// gives it a function; while it is empty, chooseFile falls back to askSaveFileName.
SaveFileNameHandler& saveFileNameHandler()
{
    static SaveFileNameHandler handler;
    return handler;
}

// The settings the project and the names are remembered under, with the sheet's field of each.
struct RememberedField {
    const char* key;
    // A pointer to the SheetSigners member this key belongs to, so one loop serves all three
    // names.
    std::string SheetSigners::*name;
};
// The constructor reads these keys and the accepted slot of editIdentification writes them, so
// each field keeps the same key both ways.
constexpr RememberedField kRememberedNames[] = {
    {"sheet/calculatedBy", &SheetSigners::calculatedBy},
    {"sheet/checkedBy", &SheetSigners::checkedBy},
    {"sheet/approvedBy", &SheetSigners::approvedBy},
};
const QString kRememberedProject = QStringLiteral("sheet/project");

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
    // The time stamp is yyyyMMdd-HHmm, so two exports of the same sheet within one minute suggest
    // the same name.
    return name + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm")) +
           QLatin1Char('.') + suffix;
}

SheetMenu::SheetMenu(QMenu& menu, QWidget& window, SheetRecorder& recorder)
    : QObject(&menu), window_(window), recorder_(recorder)
{
    Sheet& sheet = recorder_.sheet();
    // Default-constructed, so it reads under the organisation and application names
    // setProgramNames sets at start.
    const QSettings settings;
    // Only an empty field is filled, so a sheet that already has a project or a name keeps it; a
    // key never saved gives an empty string.
    if (sheet.project.empty())
        sheet.project = settings.value(kRememberedProject).toString().toStdString();
    for (const RememberedField& field : kRememberedNames)
        if ((sheet.signers.*field.name).empty())
            sheet.signers.*field.name = settings.value(QLatin1String(field.key)).toString().toStdString();
    // addAction parents each action to the menu. The pointers are kept for update and the
    // accessors.
    preview_ = menu.addAction(QStringLiteral("预览和打印…"));
    preview_->setShortcut(QKeySequence::Print);
    exportPdf_ = menu.addAction(QStringLiteral("导出 PDF…"));
    exportHtml_ = menu.addAction(QStringLiteral("导出 HTML…"));
    menu.addSeparator();
    identification_ = menu.addAction(QStringLiteral("计算书信息…"));
    connect(preview_, &QAction::triggered, this, &SheetMenu::preview);
    connect(exportPdf_, &QAction::triggered, this, &SheetMenu::exportPdf);
    connect(exportHtml_, &QAction::triggered, this, &SheetMenu::exportHtml);
    connect(identification_, &QAction::triggered, this, &SheetMenu::editIdentification);
    // Disables preview and both exports until the recorder holds a sheet; the identification entry
    // is never disabled here.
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
    // Checked again because preview is public and can be called while its action is disabled.
    if (!recorder_.hasSheet())
        return;
    // The dialog keeps its own copy: a calculation run while it is open does not change it.
    QString fault;
    // On failure, fault holds the error of the last module path openPrintPreview tried.
    if (!openPrintPreview(
            window_, qs(recorder_.sheet().title), sheet::sheetMarginsMm(),
            [sheet = recorder_.sheet()](QPagedPaintDevice& device) { sheet::paintSheet(sheet, device); }, fault))
        MsgBox(&window_, QStringLiteral("无法打开打印预览：%1").arg(fault));
}

QString SheetMenu::chooseFile(const QString& caption, const QString& suffix, const QString& filter)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform reports no documents folder.
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString suggested = QDir(folder).filePath(suggestedSheetFileName(recorder_.sheet(), suffix));
    // A set handler takes over and is not given the suffix; only askSaveFileName gets it.
    if (saveFileNameHandler())
        return saveFileNameHandler()(&window_, caption, suggested, filter);
    return askSaveFileName(&window_, caption, suggested, filter, suffix);
}

void SheetMenu::exportPdf()
{
    if (!recorder_.hasSheet())
        return;
    const QString path = chooseFile(QStringLiteral("导出 PDF"), QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // Checked before writing, so the flag tells whether the path already held a file before this
    // export.
    const bool hadOldFile = QFileInfo::exists(path);
    std::string error;
    if (!sheet::writeSheetPdf(recorder_.sheet(), path, error))
        MsgBox(&window_, writeFailureText(path, qs(error), hadOldFile));
}

void SheetMenu::exportHtml()
{
    if (!recorder_.hasSheet())
        return;
    const QString path =
        chooseFile(QStringLiteral("导出 HTML"), QStringLiteral("html"), QStringLiteral("HTML (*.html *.htm)"));
    if (path.isEmpty())
        return;
    const bool hadOldFile = QFileInfo::exists(path);
    std::string error;
    // The HTML text is built in memory by sheetHtml and written through writeFileAtomically,
    // whereas the PDF is written by writeSheetPdf itself.
    if (!files::writeFileAtomically(path.toStdString(), sheet::sheetHtml(recorder_.sheet()), error))
        MsgBox(&window_, writeFailureText(path, qs(error), hadOldFile));
}

QDialog* SheetMenu::editIdentification()
{
    // Parented to the window and deleted when it closes. The returned pointer is only valid while
    // the dialog is open.
    auto* dialog = new QDialog(&window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("sheetInfo"));
    dialog->setWindowTitle(QStringLiteral("计算书信息"));
    auto* form = new QFormLayout(dialog);
    const Sheet& sheet = recorder_.sheet();
    // Each row gets a line edit with an object name, a minimum width of 260 pixels and the dialog
    // as parent, so it is deleted with the dialog.
    const auto field = [&](const char* name, const QString& label, const std::string& value) {
        auto* edit = new QLineEdit(qs(value), dialog);
        edit->setObjectName(QLatin1String(name));
        edit->setMinimumWidth(260);
        form->addRow(label, edit);
        return edit;
    };
    QLineEdit* project = field("project", QStringLiteral("工程名称："), sheet.project);
    QLineEdit* member = field("member", QStringLiteral("构件："), sheet.member);
    QLineEdit* calculatedBy = field("calculatedBy", QStringLiteral("计算："), sheet.signers.calculatedBy);
    QLineEdit* checkedBy = field("checkedBy", QStringLiteral("校核："), sheet.signers.checkedBy);
    QLineEdit* approvedBy = field("approvedBy", QStringLiteral("审核："), sheet.signers.approvedBy);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Runs only on OK. Cancel leaves both the sheet and the settings untouched.
    connect(dialog, &QDialog::accepted, this, [=, this] {
        Sheet& named = recorder_.sheet();
        // Entries are trimmed, so a field holding only spaces is stored as empty.
        named.project = project->text().trimmed().toStdString();
        named.member = member->text().trimmed().toStdString();
        named.signers = {calculatedBy->text().trimmed().toStdString(), checkedBy->text().trimmed().toStdString(),
                         approvedBy->text().trimmed().toStdString()};
        QSettings settings;
        // Saved even when empty. A name cleared here is therefore also blank for the next window's
        // constructor, which then leaves that field empty.
        settings.setValue(kRememberedProject, qs(named.project));
        for (const RememberedField& remembered : kRememberedNames)
            settings.setValue(QLatin1String(remembered.key), qs(named.signers.*remembered.name));
    });
    dialog->open();
    return dialog;
}

SheetMenu* addSheetMenu(QMenuBar& bar, Form& form)
{
    const QString title = QStringLiteral("计算书(&P)");
    QMenu* menu = nullptr;
    // Matches the title with its &P mnemonic. The loop does not break, so if several menus match,
    // the last one is used.
    for (QAction* action : bar.actions())
        if (action->menu() && action->text() == title)
            menu = action->menu();
    if (!menu)
        menu = bar.addMenu(title);
    // The form must have a sheet recorder, since it is dereferenced here. The SheetMenu is
    // parented to the menu and deleted with it.
    auto* sheets = new SheetMenu(*menu, form, *form.sheetRecorder());
    // Form::completeSheet emits sheetRecorded only after a run that began a sheet, and each
    // emission sets the entries' enabled state anew.
    QObject::connect(&form, &Form::sheetRecorded, sheets, &SheetMenu::update);
    addHelpMenu(bar, form);
    return sheets;
}

} // namespace zentorra::ui

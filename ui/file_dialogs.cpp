/*
 * Routes each question a window asks about its member file through a replaceable handler. When a
 * handler is set it answers, and no modal loop runs; when it is empty, a real message box or file
 * dialog is shown. Each handler lives in a function-local static, so a setter affects every later
 * question in the program until it is called again, and setting an empty function brings back the
 * real dialogs. Saving asks through askSaveFileName so the dialog itself adds the suffix before it
 * asks about replacing a file.
 */
#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace zentorra::ui {

namespace {

// A function-local static, so the handler exists on first use whatever order the program's statics
// are built in.
SaveQuestionHandler& saveQuestionHandler()
{
    static SaveQuestionHandler handler;
    return handler;
}

FileQuestionHandler& fileQuestionHandler()
{
    static FileQuestionHandler handler;
    return handler;
}

ChangedFileQuestionHandler& changedFileQuestionHandler()
{
    static ChangedFileQuestionHandler handler;
    return handler;
}

// Two filter entries separated by ";;": the member table's *.csv files listed first, then every
// file.
const QString kFilter = QStringLiteral("构件表 (*.csv);;所有文件 (*)");

} // namespace

void setSaveQuestionHandler(SaveQuestionHandler handler)
{
    saveQuestionHandler() = std::move(handler);
}

SaveAnswer askToSave(QWidget* parent, const QString& text)
{
    if (saveQuestionHandler())
        return saveQuestionHandler()(parent, text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zentorra"), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText); // the text names a file, which may hold anything
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    // Enter picks 保存 and Escape picks 取消; any button other than 保存 or 不保存, or none at all, falls
    // through to Cancel.
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveAnswer::Save;
    if (box.clickedButton() == discard)
        return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

void setFileQuestionHandler(FileQuestionHandler handler)
{
    fileQuestionHandler() = std::move(handler);
}

QString askFileToOpen(QWidget* parent, const QString& suggested)
{
    // The handler gets forSaving false here and true in askFileToSave, which is its only way to
    // tell the two questions apart.
    if (fileQuestionHandler())
        return fileQuestionHandler()(parent, false, suggested);
    return QFileDialog::getOpenFileName(parent, QStringLiteral("打开构件"), suggested, kFilter);
}

QString askFileToSave(QWidget* parent, const QString& suggested)
{
    if (fileQuestionHandler())
        return fileQuestionHandler()(parent, true, suggested);
    // The suffix is given without its dot, and the dialog adds it to a name typed without one.
    return askSaveFileName(parent, QStringLiteral("保存构件"), suggested, kFilter, QStringLiteral("csv"));
}

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                        const QString& defaultSuffix)
{
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // A cancelled dialog gives the empty string that callers read as no file.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) rather than [0]: an accepted dialog with no selected file still gives an empty
    // string.
    return dialog.selectedFiles().value(0);
}

void setChangedFileQuestionHandler(ChangedFileQuestionHandler handler)
{
    changedFileQuestionHandler() = std::move(handler);
}

ChangedFileAnswer askAboutChangedFile(QWidget* parent, const QString& text)
{
    if (changedFileQuestionHandler())
        return changedFileQuestionHandler()(parent, text);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zentorra"), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* overwrite = box.addButton(QStringLiteral("覆盖"), QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton(QStringLiteral("另存为…"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    // The default is 另存为…, so pressing Enter never overwrites the other program's change.
    box.setDefaultButton(saveAs);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return ChangedFileAnswer::Overwrite;
    if (box.clickedButton() == saveAs)
        return ChangedFileAnswer::SaveAs;
    return ChangedFileAnswer::Cancel;
}

QString writeFailureText(const QString& path, const QString& reason, bool hadOldFile)
{
    // Only the file's name goes in the sentence and the whole path on its own last line; for
    // /tmp/a.csv the sentence names a.csv and /tmp/a.csv follows below.
    QString text = QStringLiteral("无法写入文件“%1”：%2。").arg(QFileInfo(path).fileName(), reason);
    if (hadOldFile)
        text += QStringLiteral("\n原有的文件没有改动。");
    return text + QLatin1Char('\n') + path;
}

} // namespace zentorra::ui

#include "file_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace zentorra::ui {

namespace {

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
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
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
    if (fileQuestionHandler())
        return fileQuestionHandler()(parent, false, suggested);
    return QFileDialog::getOpenFileName(parent, QStringLiteral("打开构件"), suggested, kFilter);
}

QString askFileToSave(QWidget* parent, const QString& suggested)
{
    if (fileQuestionHandler())
        return fileQuestionHandler()(parent, true, suggested);
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("保存构件"), suggested, kFilter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    return path;
}

} // namespace zentorra::ui

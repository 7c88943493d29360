#pragma once

// The questions a window asks about its member file: which file to open or save to, and whether
// to save changes before closing. Each goes through one function, so that tests answer them
// without a modal loop, as they do the message boxes.

#include <QString>
#include <functional>

class QWidget;

namespace zentorra::ui {

enum class SaveAnswer { Save, Discard, Cancel };

using SaveQuestionHandler = std::function<SaveAnswer(QWidget* parent, const QString& text)>;
void setSaveQuestionHandler(SaveQuestionHandler handler); // empty: the real modal box
// A modal box with 保存, 不保存 and 取消, titled "Zentorra".
SaveAnswer askToSave(QWidget* parent, const QString& text);

// Which file: an empty string when the user gave none. `suggested` is a folder or a file.
using FileQuestionHandler = std::function<QString(QWidget* parent, bool forSaving, const QString& suggested)>;
void setFileQuestionHandler(FileQuestionHandler handler); // empty: the real file dialogs
QString askFileToOpen(QWidget* parent, const QString& suggested);
QString askFileToSave(QWidget* parent, const QString& suggested);

// The save dialog itself: the suffix is added by the dialog, so that it asks before replacing the
// file that will really be written ("victim" where "victim.csv" exists).
QString askSaveFileName(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                        const QString& defaultSuffix);

// 保存 onto a file changed on disk since it was opened or saved here.
enum class ChangedFileAnswer { Overwrite, SaveAs, Cancel };
using ChangedFileQuestionHandler = std::function<ChangedFileAnswer(QWidget* parent, const QString& text)>;
void setChangedFileQuestionHandler(ChangedFileQuestionHandler handler); // empty: the real modal box
// A modal box with 覆盖, 另存为… and 取消.
ChangedFileAnswer askAboutChangedFile(QWidget* parent, const QString& text);

// The message for a file that could not be written; "原有的文件没有改动" only when there was one.
QString writeFailureText(const QString& path, const QString& reason, bool hadOldFile);

} // namespace zentorra::ui

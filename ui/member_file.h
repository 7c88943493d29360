#pragma once

// A calculation window's member file: every input of the window as a one-row table of the batch
// command (UTF-8 CSV, first column `calc`, list cells naming entries), so that a file saved here
// runs through `zentorra-batch` and a row written by hand opens here. The 文件 menu saves, opens
// and lists recent files; 编辑 → 复制结果 copies inputs and results for a spreadsheet; a window
// tied to a file asks before it closes with changes since its last save or opening.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "core/wiring.h"
#include "table/member.h"
#include "ui/results_table.h"

class QMenu;

namespace zentorra::ui {

class Form;

class MemberFile : public QObject {
    Q_OBJECT
public:
    static constexpr int kRecentFiles = 6;

    explicit MemberFile(const wiring::WindowData& window);

    // A freshly built window: its menus, its pick recorders, its close guard, and what it holds
    // now as the state that has nothing to save.
    void attach(Form& form);
    // The window's working values start again from 0 (its Load): no list counts as picked.
    void forgetPicks();

    // The file's text for what the window holds: a header and one row.
    std::string fileText() const;
    // Reads the file and, only when all of it is right, writes the fields, chooses the options and
    // picks the lists. False, after one message naming the file and the fault, when it is not.
    bool openFile(const QString& path);
    // Written to a temporary file beside it and renamed over it; false, after a message, when
    // that fails, and the file that was there stays as it was.
    bool saveTo(const QString& path);
    // To the file of the last save or opening, or as saveAs() when none; a file changed on disk
    // since is overwritten only when the user says so.
    bool save();
    bool saveAs(); // asks where
    bool open();   // asks which file, after asking about unsaved changes

    // Inputs and results as the window shows them, titles with units; a fault's message last.
    ResultsTable resultsTable() const;
    // The table as the last calculation left the window, with its verdict; the window as it is
    // when nothing has been calculated since it opened.
    void copyResults() const;

    // True when an input differs from the last save or opening (or from how the window opened).
    bool hasChanges() const;
    // Asks 保存 / 不保存 / 取消 when the window's member came from or went to a file and has changed
    // since; a window never tied to a file asks nothing. False when the window is to stay.
    bool mayClose();

    const QString& path() const { return path_; }
    QStringList recentFiles() const;

private:
    batch::MemberInputs memberInputs() const;
    void fillFileMenu(QMenu& menu);
    void remember(const QString& path);
    void forget(const QString& path);
    QString settingsKey() const;
    void setClean(const QString& path);
    // What the file held when this window last read or wrote it, to see another program's change.
    void rememberOnDisk(const QByteArray& bytes);
    bool changedOnDisk() const;

    const wiring::WindowData& window_;
    std::string_view calcName_; // written in the calc column
    Form* form_ = nullptr;
    std::vector<int> picks_; // per list of the window: the entry last picked, -1 for none
    std::string clean_;      // the file's text at the last save or opening
    std::vector<std::pair<std::string, std::string>> copied_; // columns kept for the batch (`member`)
    QString path_;
    qint64 onDiskSize_ = -1; // bytes
    QDateTime onDiskTime_;
    QByteArray onDiskHash_;        // SHA-256
    ResultsTable lastCalculation_; // taken when a calculation completes its sheet
};

} // namespace zentorra::ui

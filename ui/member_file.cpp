/*
 * Ties a calculation window's inputs to a member file. attach() builds the menus, records list
 * picks and takes the window's text as clean_, and every later change check compares fileText()
 * with it. Saving writes atomically and then records the file's size, time and SHA-256 hash, which
 * save() compares before overwriting to notice another program's change. Opening parses the whole
 * file first and touches the form only when nothing is wrong. Recent files are kept in QSettings
 * per window; form_ turns null when the form is destroyed, and memberInputs, fileText, openFile
 * and resultsTable check it first.
 */
#include "ui/member_file.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <algorithm>

#include "core/sheet.h"
#include "files/atomic_file.h"
#include "table/columns.h"
#include "table/member.h"
#include "ui/file_dialogs.h"
#include "ui/toolkit.h"

namespace zentorra::ui {

namespace {

// A member file is one row: anything much larger is no member file.
constexpr qint64 kLargestFile = qint64{4} << 20;

// The file's name without its folder, in quotes: /a/b/beam.csv gives “beam.csv”.
QString named(const QString& path)
{
    return QStringLiteral("“%1”").arg(QFileInfo(path).fileName());
}

} // namespace

// One pick slot per list of the window, each -1 until the user or an opened file picks an entry.
MemberFile::MemberFile(const wiring::WindowData& window)
    : window_(window), calcName_(batch::memberCalcName(window)), picks_(window.lists.size(), -1)
{
}

void MemberFile::attach(Form& form)
{
    form_ = &form;
    auto* bar = new QMenuBar(&form);
    QMenu* file = bar->addMenu(QStringLiteral("文件(&F)"));
    // Refilled whenever it opens, so the recent list shows saves made since, by this window or
    // another one sharing its settings key; the first fill gives the menu its actions before it is
    // ever opened.
    connect(file, &QMenu::aboutToShow, this, [this, file] { fillFileMenu(*file); });
    fillFileMenu(*file);
    QMenu* edit = bar->addMenu(QStringLiteral("编辑(&E)"));
    QAction* copy = edit->addAction(QStringLiteral("复制结果"), this, [this] { copyResults(); });
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    form.setMenuBar(bar);

    for (std::size_t k = 0; k < window_.lists.size(); ++k) {
        // Only activated is recorded, which both user picks and openFile emit; a setCurrentIndex
        // from code alone leaves picks_ as it was.
        if (auto* list = qobject_cast<QComboBox*>(form.control(window_.lists[k].control)))
            connect(list, &QComboBox::activated, this, [this, k](int index) { picks_[k] = index; });
    }
    form.setCloseGuard([this] { return mayClose(); });
    // form_ is cleared only while it still points at this form, so a later attach() to another
    // form is not undone.
    connect(&form, &QObject::destroyed, this, [this, &form] {
        if (form_ == &form)
            form_ = nullptr;
    });
    // The window as built counts as having nothing to save.
    clean_ = fileText();
    // Later edits do not change what the results were calculated from.
    lastCalculation_ = {};
    // Each completed calculation replaces the copy, so 复制结果 gives what that calculation used even
    // after the inputs are edited.
    connect(&form, &Form::sheetRecorded, this, [this] {
        lastCalculation_ = resultsTable();
        const Sheet& sheet = form_->sheets().sheet();
        const Verdict verdict = verdictOf(sheet);
        // After 提示, before the bars placed, as the batch orders its columns. A fault's message is
        // in 提示 already.
        std::vector<QString>& titles = lastCalculation_.titles;
        const auto at = std::find(titles.begin(), titles.end(), QStringLiteral("提示"));
        // The new column goes just after 提示, or at the end when there is none; for titles a, 提示, b
        // the index is 2 and the order becomes a, 提示, 验算, b.
        const std::ptrdiff_t column = at == titles.end() ? std::ssize(titles) : at - titles.begin() + 1;
        titles.insert(titles.begin() + column, QStringLiteral("验算"));
        // A faulted sheet gets only the verdict's words; any other sheet gets its full verdict
        // line.
        lastCalculation_.values.insert(
            lastCalculation_.values.begin() + column,
            qs(verdict == Verdict::Faulted ? std::string(verdictWords(verdict)) : verdictLine(sheet)));
    });
}

void MemberFile::forgetPicks()
{
    // A -1 in every slot is what memberInputs writes for a list left unpicked.
    std::fill(picks_.begin(), picks_.end(), -1);
}

void MemberFile::fillFileMenu(QMenu& menu)
{
    // Cleared first, so the three fixed actions are added again together with the current recent
    // entries.
    menu.clear();
    menu.addAction(QStringLiteral("打开…"), QKeySequence::Open, this, [this] { open(); });
    menu.addAction(QStringLiteral("保存"), QKeySequence::Save, this, [this] { save(); });
    menu.addAction(QStringLiteral("另存为…"), QKeySequence(QStringLiteral("Ctrl+Shift+S")), this, [this] { saveAs(); });
    const QStringList recent = recentFiles();
    if (recent.isEmpty())
        return;
    menu.addSeparator();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // The number becomes the mnemonic (&1, &2 …); an & in a file name is doubled so it shows
        // as itself instead of marking a key.
        menu.addAction(
                QStringLiteral("&%1 %2").arg(i + 1).arg(
                    QFileInfo(path).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"))),
                this,
                [this, path] {
                    // A vanished file is dropped from the list and reported before any question
                    // about unsaved changes.
                    if (!QFileInfo::exists(path)) {
                        forget(path);
                        MsgBox(form_,
                               QStringLiteral("文件%1已不存在，已从最近打开的文件中删去。\n%2").arg(named(path), path));
                        return;
                    }
                    // Unsaved changes are asked about first; cancelling leaves the window as it
                    // is.
                    if (!mayClose())
                        return;
                    openFile(path);
                })
            ->setToolTip(path);
    }
}

batch::MemberInputs MemberFile::memberInputs() const
{
    batch::MemberInputs inputs;
    if (!form_)
        return inputs;
    for (const wiring::Quantity& field : window_.fields)
        inputs.fields.push_back(form_->text(field.control));
    inputs.picks = picks_;
    for (const wiring::OptionGroup& group : window_.optionGroups) {
        // The last selected option in the group wins; a group with none selected records -1.
        int chosen = -1;
        for (std::size_t i = 0; i < group.options.size(); ++i)
            if (form_->isSelected(group.options[i]))
                chosen = static_cast<int>(i);
        inputs.options.push_back(chosen);
    }
    // Columns kept from an opened file go out again, but every project column is removed and one
    // is added back only when the sheets name a project, so an empty sheet project leaves the file
    // with none.
    inputs.copied = copied_;
    // The project the window's sheets name goes with the member, when one is given.
    std::erase_if(inputs.copied,
                  [](const auto& cell) { return batch::trimBlanks(cell.first) == batch::kProjectColumn; });
    if (const std::string& project = form_->sheets().sheet().project; !project.empty())
        inputs.copied.emplace_back(std::string(batch::kProjectColumn), project);
    return inputs;
}

std::string MemberFile::fileText() const
{
    // Empty when no form is attached.
    return form_ ? batch::memberFileText(window_, form_->definition(), memberInputs()) : std::string();
}

bool MemberFile::hasChanges() const
{
    // No form means no changes, so a destroyed window has nothing to ask about.
    return form_ && fileText() != clean_;
}

void MemberFile::setClean(const QString& path)
{
    // The text is taken after the write or read, so hasChanges() is false right afterwards.
    clean_ = fileText();
    path_ = path;
    // Every save and every opening puts the file at the top of the recent list.
    remember(path);
}

bool MemberFile::saveTo(const QString& path)
{
    const std::string text = fileText();
    // Taken before writing, so a failed write can say whether an old file was left as it was.
    const bool hadOldFile = QFileInfo::exists(path);
    std::string reason;
    if (!files::writeFileAtomically(path.toStdString(), text, reason)) {
        MsgBox(form_, writeFailureText(path, qs(reason), hadOldFile));
        return false;
    }
    setClean(path);
    // The written text is hashed directly, while size and time come from the file now on disk, so
    // the next save sees only later changes.
    rememberOnDisk(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

bool MemberFile::changedOnDisk() const
{
    const QFileInfo info(path_);
    // An unsaved window or a deleted file has no other program's change that saving could lose.
    if (path_.isEmpty() || !info.exists())
        return false; // nothing there to lose
    // A differing size or time is enough; only when both match is the content read and hashed, to
    // catch a change that kept both.
    if (info.size() != onDiskSize_ || info.lastModified() != onDiskTime_)
        return true;
    std::string bytes;
    std::string reason;
    // A file that can no longer be read counts as changed, so the user is asked.
    if (!files::readRegularFile(path_.toStdString(), static_cast<std::size_t>(kLargestFile), bytes, reason))
        return true;
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256) != onDiskHash_;
}

void MemberFile::rememberOnDisk(const QByteArray& bytes)
{
    const QFileInfo info(path_);
    onDiskSize_ = info.size();
    onDiskTime_ = info.lastModified();
    onDiskHash_ = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool MemberFile::save()
{
    // With no path yet, saving asks where, as 另存为… does.
    if (path_.isEmpty())
        return saveAs();
    if (changedOnDisk()) {
        switch (askAboutChangedFile(
            form_,
            QStringLiteral("文件%1在打开或保存之后被别的程序改动过，要覆盖它吗？\n%2").arg(named(path_), path_))) {
        case ChangedFileAnswer::Overwrite:
            break;
        case ChangedFileAnswer::SaveAs:
            return saveAs();
        case ChangedFileAnswer::Cancel:
            return false;
        }
    }
    return saveTo(path_);
}

bool MemberFile::saveAs()
{
    // A first save suggests the calc name plus .csv (X gives X.csv); later ones suggest the
    // current file.
    const QString suggested = path_.isEmpty() ? qs(calcName_) + QStringLiteral(".csv") : path_;
    const QString path = askFileToSave(form_, suggested);
    // An empty answer is a cancel and returns false without writing.
    return !path.isEmpty() && saveTo(path);
}

bool MemberFile::open()
{
    if (!mayClose())
        return false;
    // The dialog starts in the current file's folder, or with no suggestion for a window not tied
    // to a file.
    const QString path = askFileToOpen(form_, path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath());
    return !path.isEmpty() && openFile(path);
}

bool MemberFile::openFile(const QString& path)
{
    if (!form_)
        return false;
    // Each refusal shows one message with the quoted name, the reason and the full path, and
    // returns false.
    const auto refuse = [&](const QString& what) {
        MsgBox(form_, QStringLiteral("无法打开文件%1：%2。\n%3").arg(named(path), what, path));
        return false;
    };
    // Only a regular file, and never more than the limit whatever size it claims: a device or a
    // FIFO would hang or exhaust the program.
    std::string raw;
    std::string reason;
    bool tooLarge = false;
    // The reader's "not a regular file" reason is matched to give its own message; any other
    // reason is shown as the reader gave it.
    if (!files::readRegularFile(path.toStdString(), static_cast<std::size_t>(kLargestFile), raw, reason, &tooLarge))
        return refuse(tooLarge                         ? QStringLiteral("文件太大，不是构件文件")
                      : reason == "not a regular file" ? QStringLiteral("不是普通文件")
                                                       : qs(reason));
    const QByteArray bytes(raw.data(), static_cast<qsizetype>(raw.size()));

    const WindowDef& def = form_->definition();
    batch::MemberInputs read;
    // The whole file is parsed into read before the form is touched, so a fault leaves the window
    // unchanged.
    const std::string fault = batch::readMemberFile(raw, window_, def, read);
    if (!fault.empty())
        return refuse(qs(fault));

    // All of it is right: the window as opened, then what a user types, chooses and picks.
    // The project the file names goes on the window's sheets.
    for (const auto& [column, text] : read.copied)
        if (batch::trimBlanks(column) == batch::kProjectColumn)
            form_->sheetRecorder()->sheet().project = text;
    // Results go back to their texts in the window's definition and printed lines are cleared, so
    // no earlier result stands beside the opened inputs.
    for (const wiring::Calculation& calculation : window_.calculations)
        for (const wiring::Quantity& result : calculation.results)
            form_->setText(result.control, findControl(def, result.control)->text);
    form_->clearPrinted();
    for (std::size_t i = 0; i < window_.fields.size(); ++i)
        form_->setText(window_.fields[i].control, read.fields[i]);
    for (std::size_t g = 0; g < window_.optionGroups.size(); ++g)
        if (read.options[g] >= 0)
            form_->setSelected(window_.optionGroups[g].options[static_cast<std::size_t>(read.options[g])], true);
    copied_ = std::move(read.copied);
    // form_ is rechecked each round because activated runs the window's own handlers, which may
    // destroy the form and null form_.
    for (std::size_t k = 0; k < window_.lists.size() && form_; ++k) {
        const int pick = read.picks[k];
        if (pick < 0)
            continue;
        auto* list = qobject_cast<QComboBox*>(form_->control(window_.lists[k].control));
        list->setCurrentIndex(pick);
        // Emitting activated runs the handlers a user pick runs, including the one attach()
        // connected to picks_.
        emit list->activated(pick);
    }
    // Only a surviving form is marked clean; its path and the bytes read are kept for later change
    // checks.
    if (form_) {
        setClean(path);
        rememberOnDisk(bytes);
    }
    return true;
}

ResultsTable MemberFile::resultsTable() const
{
    ResultsTable table;
    if (!form_)
        return table;
    const WindowDef& def = form_->definition();
    std::vector<std::string_view> listed;
    // listed collects each control already placed, so a result that is also an input is not listed
    // twice.
    const auto add = [&](std::string_view control, const QString& title, const QString& value) {
        listed.push_back(control);
        table.titles.push_back(title);
        table.values.push_back(value);
    };
    for (const wiring::Quantity& field : window_.fields)
        add(field.control, qs(batch::columnHeading(field)), qs(form_->text(field.control)));
    for (const wiring::ListInput& list : window_.lists)
        add(list.control, qs(list.label), qs(form_->text(list.control)));
    for (const wiring::OptionGroup& group : window_.optionGroups) {
        QString chosen;
        // The chosen option's caption from the definition, left empty when none is selected.
        for (const std::string_view option : group.options)
            if (form_->isSelected(option))
                chosen = qs(findControl(def, option)->text);
        // An option group is keyed by its column name instead of by one control.
        add(group.column, qs(group.label), chosen);
    }
    bool prints = false;
    for (const wiring::Calculation& calculation : window_.calculations) {
        // A single calculation that prints lines is enough to add the 计算过程 column, its lines
        // joined by newlines.
        prints = prints || calculation.printsLines;
        for (const wiring::Quantity& result : calculation.results)
            if (std::find(listed.begin(), listed.end(), result.control) == listed.end())
                add(result.control, qs(batch::columnHeading(result)), qs(form_->text(result.control)));
    }
    if (prints) {
        QStringList lines;
        for (const QString& line : form_->printedLines())
            lines << line;
        add({}, QStringLiteral("计算过程"), lines.join(QLatin1Char('\n')));
    }
    // 提示 is always present, even when empty, so the 验算 column that attach() inserts always finds
    // it.
    add({}, QStringLiteral("提示"), form_->lastMessages().join(QLatin1Char('\n')));
    // The bars placed for the last calculation, when it completed and placed any.
    const Sheet& last = form_->sheets().sheet();
    // Bar columns only for a sheet that exists, has bars and has no fault; titles and cells are
    // paired up to the shorter of the two.
    if (form_->sheets().hasSheet() && last.bars && last.fault.empty()) {
        const BarColumns columns = barColumnsOf(*last.bars);
        const std::vector<std::string> cells = barCells(*last.bars, columns);
        const std::span<const BarColumn> titles = barColumns(columns);
        for (std::size_t i = 0; i < titles.size() && i < cells.size(); ++i)
            add({}, qs(titles[i].title), qs(cells[i]));
    }
    return table;
}

void MemberFile::copyResults() const
{
    // The stored copy needs a sheet and a recorded calculation; otherwise the table is built from
    // the window as it is now.
    const bool calculated = form_ && form_->sheets().hasSheet() && !lastCalculation_.titles.empty();
    // release() hands the mime data to the clipboard, which takes ownership of it.
    QApplication::clipboard()->setMimeData(clipboardData(calculated ? lastCalculation_ : resultsTable()).release());
}

bool MemberFile::mayClose()
{
    // A window never tied to a file closes as its button says; only a file the user chose to keep
    // is protected by the question.
    if (path_.isEmpty() || !hasChanges())
        return true;
    switch (askToSave(form_, QStringLiteral("文件%1有改动还没有保存，要保存吗？").arg(named(path_)))) {
    case SaveAnswer::Save:
        // The save may fail or be cancelled, and its result decides whether the window closes.
        return save();
    case SaveAnswer::Discard:
        clean_ = fileText(); // asked once: closing the window or ending the program goes on
        return true;
    case SaveAnswer::Cancel:
        return false;
    }
    // Reached only for a value outside the enum, and the window stays.
    return false;
}

QString MemberFile::settingsKey() const
{
    // One list per window kind: window X is stored under recentFiles/X.
    return QStringLiteral("recentFiles/") + qs(window_.window);
}

QStringList MemberFile::recentFiles() const
{
    return QSettings().value(settingsKey()).toStringList();
}

void MemberFile::remember(const QString& path)
{
    QStringList recent = recentFiles();
    // Stored as an absolute path, moved to the front if it was already listed, and then the list
    // is cut to kRecentFiles (6) entries.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentFiles)
        recent.removeLast();
    QSettings().setValue(settingsKey(), recent);
}

void MemberFile::forget(const QString& path)
{
    QStringList recent = recentFiles();
    // Removes the path exactly as listed, which is how the menu passes it back.
    recent.removeAll(path);
    QSettings().setValue(settingsKey(), recent);
}

} // namespace zentorra::ui

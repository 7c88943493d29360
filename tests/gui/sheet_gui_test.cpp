// The 计算书 menu of a window: disabled before a calculation, then the preview opens and the sheet
// exports as PDF and HTML, carrying what the window shows; a fault's message reaches the sheet.

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

#include "tests/gui/gui_support.h"
#include "ui/sheet_menu.h"

namespace zentorra::testing_gui {
namespace {

// Each test gets a temporary folder and a save-dialog handler that records the suggested file name
// and returns answer; an empty answer stands for a cancelled dialog, as the cancel test shows by
// finding the folder still empty.
class SheetMenuTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Every export path is built inside folder, so a failed temporary directory would send
        // files elsewhere.
        ASSERT_TRUE(folder.isValid());
        ui::setSaveFileNameHandler([this](QWidget*, const QString&, const QString& suggested, const QString&) {
            suggestions.push_back(suggested);
            return answer;
        });
    }
    void TearDown() override
    {
        // Clearing the handler here keeps later tests from calling a lambda that still holds a
        // pointer to this fixture after it is gone.
        ui::setSaveFileNameHandler({});
        GuiTest::TearDown();
    }

    // The slab window and the 计算书 menu of its bar.
    ui::SheetMenu& slabWithMenu()
    {
        // The menu bar's four titles are checked in order, and the SheetMenu is looked up as a
        // child of that bar; EXPECT is used rather than ASSERT because this helper returns a
        // reference, and GoogleTest's ASSERT macros need a void function.
        ui::Form& form = open("单向板", "ban");
        auto* bar = form.findChild<QMenuBar*>();
        EXPECT_NE(bar, nullptr);
        QStringList titles;
        for (QAction* action : bar->actions())
            titles << action->text();
        EXPECT_EQ(titles, (QStringList{QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"),
                                       QStringLiteral("计算书(&P)"), QStringLiteral("帮助(&H)")}));
        auto* menu = bar->findChild<ui::SheetMenu*>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    // It enters h 120, a 20 and the first entry of both lists, which the HTML test shows as C20
    // with fc 10; the moment decides the outcome: 10 yields results, while 80 gives αs 0.604 and a
    // fault.
    void calculate(ui::Form& form, const char* moment)
    {
        type(form, "h", "120");
        type(form, "a", "20");
        type(form, "m", moment);
        pick(form, "C1", 0);
        pick(form, "C2", 0);
        click(form, "计算");
    }

    // A file that cannot be opened reads as an empty array, so a missing export fails the later
    // comparisons instead of stopping the test.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    QString answer;
    // Each dialog call appends its suggestion, so back() is always the one for the latest export.
    std::vector<QString> suggestions;
};

TEST_F(SheetMenuTest, EntriesWaitForACalculation)
{
    ui::SheetMenu& menu = slabWithMenu();
    for (QAction* action : {menu.previewAction(), menu.exportPdfAction(), menu.exportHtmlAction()})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    // The preview answers the platform's standard Print key sequence.
    EXPECT_EQ(menu.previewAction()->shortcut(), QKeySequence(QKeySequence::Print));

    ui::Form& form = *program->window("ban")->form();
    // Picking from a list changes inputs but runs no calculation, so the export stays disabled
    // until 计算 is clicked.
    pick(form, "C1", 0); // a list pick is no calculation
    EXPECT_FALSE(menu.exportPdfAction()->isEnabled());
    calculate(form, "10");
    for (QAction* action : {menu.previewAction(), menu.exportPdfAction(), menu.exportHtmlAction()})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
}

TEST_F(SheetMenuTest, PreviewOpensWithoutBlockingAndExportsCarryTheWindowsNumbers)
{
    ui::SheetMenu& menu = slabWithMenu();
    ui::Form& form = *program->window("ban")->form();
    calculate(form, "10");

    // trigger returns while the preview is still visible, which shows the dialog is not modal; it
    // is found as a child of the form by its object name.
    menu.previewAction()->trigger();
    auto* preview = form.findChild<QPrintPreviewDialog*>(QStringLiteral("sheetPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    preview->close();

    // The handler hands this path back as the user's choice, so it must be set before the action
    // is triggered.
    answer = folder.filePath(QStringLiteral("slab.pdf"));
    menu.exportPdfAction()->trigger();
    const QByteArray pdf = read(answer);
    EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(20).toStdString();
    ASSERT_FALSE(suggestions.empty());
    // Only the prefix 单向板配筋计算书- and the .pdf suffix are checked; the rest of the suggested name is
    // not.
    EXPECT_TRUE(suggestions.back().contains(QStringLiteral("单向板配筋计算书-"))) << suggestions.back().toStdString();
    EXPECT_TRUE(suggestions.back().endsWith(QStringLiteral(".pdf")));

    answer = folder.filePath(QStringLiteral("slab.html"));
    menu.exportHtmlAction()->trigger();
    const std::string html = read(answer).toStdString();
    // Each result the window shows must appear as the exact text of a value cell, so the HTML
    // carries the window's own numbers rather than values worked out again.
    for (const std::string& shown : {text(form, "y"), text(form, "r"), text(form, "x")})
        EXPECT_NE(html.find("<td class=\"value\">" + shown + "</td>"), std::string::npos) << shown;
    EXPECT_NE(html.find("<td>弯矩设计值</td><td>M</td><td class=\"value\">10</td><td>kN·m</td>"), std::string::npos)
        << html;
    EXPECT_NE(html.find("<td>砼标号 C20</td><td>f<sub>c</sub></td><td class=\"value\">10</td><td>N/mm²</td>"),
              std::string::npos);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SheetMenuTest, ACancelledDialogWritesNothingAndAFaultReachesTheSheet)
{
    ui::SheetMenu& menu = slabWithMenu();
    ui::Form& form = *program->window("ban")->form();
    calculate(form, "80"); // αs 0.604: the root of a negative number
    ASSERT_EQ(messages.size(), 1u);
    // The sheet keeps the same message the window showed as its fault.
    EXPECT_EQ(form.sheets().sheet().fault, messages.front());

    // An empty answer acts as a cancelled dialog: nothing is written, and the folder stays without
    // files.
    answer.clear();
    menu.exportHtmlAction()->trigger();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    answer = folder.filePath(QStringLiteral("fault.html"));
    menu.exportHtmlAction()->trigger();
    const std::string html = read(answer).toStdString();
    // The HTML states the fault after the prefix 计算中止：.
    EXPECT_NE(html.find("计算中止：" + messages.front()), std::string::npos);
}

// 计算书信息 names the sheets exported after it, goes with the member file, and gives the next
// window the project and the names.
TEST_F(SheetMenuTest, IdentificationReachesTheSheetTheMemberFileAndTheNextWindow)
{
    ui::SheetMenu& menu = slabWithMenu();
    ui::Form& form = *program->window("ban")->form();
    calculate(form, "10");
    menu.identificationAction()->trigger();
    auto* dialog = form.findChild<QDialog*>(QStringLiteral("sheetInfo"));
    ASSERT_NE(dialog, nullptr);
    // clang-format off
    const std::vector<std::pair<QString, QString>> typed{
        {"project",      "某水闸工程"},
        {"member",       "闸底板 B-1"},
        {"calculatedBy", "张工"},
        {"checkedBy",    "李工"},
        {"approvedBy",   "王工"},
    };
    // clang-format on
    for (const auto& [name, value] : typed) {
        auto* edit = dialog->findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->setText(value);
    }
    const QPointer<QDialog> closing(dialog);
    dialog->accept();
    // The QPointer becomes null only once the dialog object is destroyed, so the wait shows that
    // accepting removes the dialog through the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }));
    // The new member name also reaches the sheet that was already calculated, not only the ones
    // calculated afterwards.
    EXPECT_EQ(form.sheets().sheet().member, "闸底板 B-1"); // the sheet already calculated
    click(form, "计算");                                   // and every one after it

    answer = folder.filePath(QStringLiteral("named.html"));
    menu.exportHtmlAction()->trigger();
    const std::string html = read(answer).toStdString();
    for (const char* part : {"工程名称：某水闸工程", "构件：闸底板 B-1", "某水闸工程 · 闸底板 B-1 · 单向板配筋计算书",
                             "姓名：张工", "姓名：李工", "姓名：王工"})
        EXPECT_NE(html.find(part), std::string::npos) << part;

    const QString memberPath = folder.filePath(QStringLiteral("slab.csv"));
    // The saved member file carries the project as a ,project entry followed by its value.
    ASSERT_TRUE(program->window("ban")->member().saveTo(memberPath));
    const QString saved = QString::fromUtf8(read(memberPath));
    EXPECT_TRUE(saved.contains(QStringLiteral(",project")) && saved.contains(QStringLiteral(",某水闸工程")))
        << saved.toStdString();

    // Another project in the file is the window's once opened.
    QString other = saved;
    other.replace(QStringLiteral("某水闸工程"), QStringLiteral("泵站工程"));
    const QString otherPath = folder.filePath(QStringLiteral("other.csv"));
    QFile file(otherPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(other.toUtf8());
    file.close();
    // Opening a file that names another project replaces the project on this window's sheet.
    ASSERT_TRUE(program->window("ban")->member().openFile(otherPath));
    EXPECT_EQ(form.sheets().sheet().project, "泵站工程");

    ui::Form& beam = open("梁", "lian");
    auto* beamMenu = beam.findChild<QMenuBar*>()->findChild<ui::SheetMenu*>();
    ASSERT_NE(beamMenu, nullptr);
    // The next window starts from the project and signers typed in the dialog, not from the
    // project of the file opened later, and it gets no member name.
    EXPECT_EQ(beam.sheets().sheet().project, "某水闸工程");
    EXPECT_EQ(beam.sheets().sheet().signers.checkedBy, "李工");
    EXPECT_TRUE(beam.sheets().sheet().member.empty());
    // Removing the sheet settings group keeps later tests from starting with these names.
    QSettings().remove(QStringLiteral("sheet"));
}

TEST_F(SheetMenuTest, AFileThatCannotBeWrittenIsSaidInAMessage)
{
    ui::SheetMenu& menu = slabWithMenu();
    calculate(*program->window("ban")->form(), "10");
    // The folder no-such-folder does not exist, so the export cannot be written and exactly one
    // message containing 无法写入文件 is shown.
    answer = folder.filePath(QStringLiteral("no-such-folder/slab.pdf"));
    menu.exportPdfAction()->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("无法写入文件"), std::string::npos);
}

// 导出 with a bare name: the real dialog knows the format's suffix, so the file it asks about
// before replacing is the one that will be written.
TEST_F(SheetMenuTest, ExportAsksAboutTheFileTheSuffixNames)
{
    ui::SheetMenu& menu = slabWithMenu();
    calculate(*program->window("ban")->form(), "10");
    // With the handler cleared, the real dialog runs and answerDialogs types the bare name; seen
    // records the file the dialog would write, with the format's suffix added, and whether it
    // asked before replacing.
    ui::setSaveFileNameHandler({});
    for (const auto& [action, suffix] : {std::pair{menu.exportPdfAction(), "pdf"}, {menu.exportHtmlAction(), "html"}}) {
        SaveDialogSeen seen;
        answerDialogs(folder.filePath(QStringLiteral("victim")), seen, [&] { action->trigger(); });
        EXPECT_EQ(seen.fileToWrite, folder.filePath(QStringLiteral("victim.") + suffix));
        EXPECT_TRUE(seen.asksBeforeReplacing);
    }
    // Neither export leaves a file behind.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// An export onto a full disk says why in one message and leaves the old file whole, for both
// formats; a file that was not there before is not said to be unchanged.
TEST_F(SheetMenuTest, AnExportTheDiskCutsShortKeepsTheOldFile)
{
    ui::SheetMenu& menu = slabWithMenu();
    calculate(*program->window("ban")->form(), "10");
    for (QAction* action : {menu.exportHtmlAction(), menu.exportPdfAction()}) {
        SCOPED_TRACE(action->text().toStdString());
        answer = folder.filePath(QStringLiteral("sheet"));
        QFile old(answer);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("an old sheet");
        old.close();
        struct rlimit previous;
        getrlimit(RLIMIT_FSIZE, &previous);
        struct rlimit capped = previous;
        capped.rlim_cur = 1000;
        const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        // File writes are capped at 1000 bytes, and SIGXFSZ is ignored so that a write past the
        // cap fails with File too large instead of ending the process.
        setrlimit(RLIMIT_FSIZE, &capped);
        messages.clear();
        action->trigger();
        // The cap and the signal handler are restored right after the export, before any ASSERT
        // could leave the test early with them still in force.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousSignal);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("File too large"), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("原有的文件没有改动"), std::string::npos) << messages[0];
        EXPECT_EQ(read(answer), QByteArray("an old sheet"));
        // The folder, hidden files included, holds only the old file, so a failed export leaves no
        // partial or temporary file beside it.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sheet")});
    }
    answer = folder.filePath(QStringLiteral("none/new.html"));
    messages.clear();
    menu.exportHtmlAction()->trigger();
    ASSERT_EQ(messages.size(), 1u);
    // A new file in a missing folder fails too, but since nothing was there before, the message
    // does not say that the original file is unchanged.
    EXPECT_EQ(messages[0].find("原有的文件没有改动"), std::string::npos) << messages[0];
}

} // namespace
} // namespace zentorra::testing_gui

// A member kept in a file: saved from each window, opened in a fresh run and computed again, and run
// through the batch command; bad files refused with nothing changed; saving that fails keeps the
// old file; the results copied with their units; a file's changes asked about before closing.

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "table/csv.h"
#include "tests/gui/gui_support.h"

namespace zentorra::testing_gui {
namespace {

struct WindowCase {
    const char* menuButton;
    const char* window;
    const char* calc;                                   // the name the window saves
    std::vector<std::pair<const char*, QString>> typed; // fields
    std::vector<std::pair<const char*, int>> picked;    // lists, in any order
    const char* option;                                 // an option button clicked, or nullptr
    const char* button;                                 // the calculation
    std::vector<const char*> results;
};

const std::vector<WindowCase>& windowCases()
{
    static const std::vector<WindowCase> all{
        {"单向板",
         "ban",
         "slab",
         {{"h", "120"}, {"a", "20"}, {"m", "10"}},
         {{"C1", 0}, {"C2", 0}},
         nullptr,
         "计算",
         {"y", "r", "x"}},
        {"梁",
         "lian",
         "beam",
         {{"h", "500"}, {"b", "250"}, {"ass", "35"}, {"asss", "35"}, {"m", "250"}, {"at", ""}},
         {{"C2", 1}, {"C1", 1}},
         "Option1",
         "gk1",
         {"a", "rs", "mmax", "ag", "asg", "p", "Label11", "Label23"}},
        {"Command1",
         "tt",
         "tbeam",
         {{"h", "600"},
          {"b", "250"},
          {"hf", "80"},
          {"bf", "600"},
          {"l", "6000"},
          {"ass", "35"},
          {"asss", "35"},
          {"m", "500"}},
         {{"C1", 1}, {"C2", 1}},
         "Option2",
         "Command2",
         {"ml", "t", "a", "rs", "asg", "ag", "mu1", "mu2"}},
        {"Command2",
         "xzm",
         "shear",
         {{"b", "250"},
          {"h", "500"},
          {"hf", "0"},
          {"ass", "35"},
          {"v", "200"},
          {"tr", "2"},
          {"asb", "402"},
          {"a", "45"}},
         {{"c1", 0}, {"C2", 1}, {"C3", 0}, {"c5", 1}, {"c4", 1}},
         "t2",
         "js1",
         {"tr", "Label20", "ss"}},
    };
    return all;
}

std::string readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void writeAll(const QString& path, const std::string& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

std::vector<std::vector<std::string>> records(const std::string& csv)
{
    batch::StringSource source(csv);
    batch::CsvReader reader(source);
    std::vector<std::vector<std::string>> all;
    while (reader.next() == batch::CsvReader::Status::Record) {
        std::vector<std::string> record;
        for (std::size_t i = 0; i < reader.size(); ++i)
            record.emplace_back(reader[i]);
        all.push_back(record);
    }
    return all;
}

std::string runBatch(const std::string& calc, const QString& path)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + "/zentorra-batch", {QString::fromStdString(calc), path});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray out = process.readAllStandardOutput();
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

class MemberFileTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        QSettings().remove(QStringLiteral("recentFiles"));
    }

    ui::MemberFile& member(const std::string& window) { return program->window(window)->member(); }

    // Typed, then picked, as a file opens: the load type computes with the fields.
    ui::Form& fillAndCalculate(const WindowCase& c)
    {
        ui::Form& form = open(c.menuButton, c.window);
        for (const auto& [field, text] : c.typed)
            type(form, field, text);
        for (const auto& [list, index] : c.picked)
            pick(form, list, index);
        if (c.option)
            click(form, c.option);
        click(form, c.button);
        return form;
    }

    static std::vector<std::string> shown(ui::Form& form, const std::vector<const char*>& controls)
    {
        std::vector<std::string> texts;
        for (const char* control : controls)
            texts.push_back(form.text(control));
        return texts;
    }

    QString file(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    // A shortcut as the keyboard gives it to the active window.
    static void press(ui::Form& form, const char* keys)
    {
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        const QKeySequence sequence(QString::fromUtf8(keys));
        QTest::keySequence(&form, sequence);
    }

    QTemporaryDir folder;
};

// Save, end the program, open the file in a new run and calculate: the same results, and the
// batch command gives them from the same file.
TEST_F(MemberFileTest, EachWindowSavesAMemberThatOpensAndRunsThroughTheBatchAlike)
{
    for (const WindowCase& c : windowCases()) {
        SCOPED_TRACE(c.window);
        restartProgram();
        ui::Form& form = fillAndCalculate(c);
        const std::vector<std::string> before = shown(form, c.results);
        const std::vector<std::string> inputs = [&] {
            std::vector<std::string> texts;
            for (const auto& [field, text] : c.typed)
                texts.push_back(form.text(field));
            return texts;
        }();

        const QString path = file((std::string(c.window) + ".csv").c_str());
        fileAnswer = path;
        fileQuestions.clear();
        press(form, "Ctrl+S"); // no file yet: asks where
        ASSERT_EQ(fileQuestions.size(), 1u);
        EXPECT_TRUE(fileQuestions.back().first);
        const std::string saved = readAll(path);
        EXPECT_TRUE(saved.starts_with("\xEF\xBB\xBF"
                                      "calc,"))
            << saved;
        EXPECT_EQ(records(saved).at(1).at(0), c.calc);
        EXPECT_FALSE(member(c.window).hasChanges());

        restartProgram();
        ui::Form& fresh = open(c.menuButton, c.window);
        ASSERT_TRUE(member(c.window).openFile(path)) << messages.front();
        for (std::size_t i = 0; i < c.typed.size(); ++i)
            EXPECT_EQ(fresh.text(c.typed[i].first), inputs[i]) << c.typed[i].first;
        EXPECT_FALSE(member(c.window).hasChanges());
        click(fresh, c.button);
        EXPECT_EQ(shown(fresh, c.results), before);

        // The batch command reads the same file and writes the same results.
        const auto answer = records(runBatch(c.calc, path));
        ASSERT_EQ(answer.size(), 2u);
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            // The results follow the inputs: the shear-span ratio is both, and its result comes last.
            const auto at = std::find(answer[0].rbegin(), answer[0].rend(), c.results[i]);
            ASSERT_NE(at, answer[0].rend()) << c.results[i];
            EXPECT_EQ(answer[1].at(static_cast<std::size_t>(answer[0].rend() - at - 1)), before[i]) << c.results[i];
        }
        const auto fault = std::find(answer[0].begin(), answer[0].end(), "fault");
        ASSERT_NE(fault, answer[0].end());
        EXPECT_EQ(answer[1].at(static_cast<std::size_t>(fault - answer[0].begin())), "");
    }
}

// Each bad file gets its one message naming the file and the fault, and the window keeps every
// text, choice and pick it had.
TEST_F(MemberFileTest, ABadFileIsRefusedAndChangesNothing)
{
    const WindowCase& c = windowCases()[2]; // the T-beam window: fields, lists and an option group
    ui::Form& form = fillAndCalculate(c);
    const std::string before = member("tt").fileText();
    const std::vector<std::string> results = shown(form, c.results);
    const std::string header = "calc,h,b,hf,bf,l,ass,asss,m,C1,C2,section\n";
    struct Bad {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const std::vector<Bad> bad{
        {"another-calc.csv", "calc,h,a,m,C1,C2\nslab,120,20,10,C20,I\n", "有本窗口没有的列：a"},
        {"another-window.csv", header + "shear,1,2,3,4,5,6,7,8,C20,I,T\n", "另一个窗口的计算"},
        {"no-calc-name.csv", header + ",1,2,3,4,5,6,7,8,C20,I,T\n", "calc 列的“”不是本窗口的计算"},
        {"missing.csv", "calc,h,b,hf,bf,l,ass,asss,m,C1\ntbeam,1,2,3,4,5,6,7,8,C20\n", "缺少列：C2、section"},
        {"unknown.csv", "calc,h,b,hf,bf,l,ass,asss,m,C1,C2,section,v\ntbeam,1,2,3,4,5,6,7,8,C20,I,T,9\n",
         "有本窗口没有的列：v"},
        {"twice.csv", "calc,h,h\ntbeam,1,1\n", "列“h”出现了两次"},
        {"no-entry.csv", header + "tbeam,1,2,3,4,5,6,7,8,C15,I,T\n", "“C1”列的“C15”不是列表中的一项"},
        {"no-option.csv", header + "tbeam,1,2,3,4,5,6,7,8,C20,I,X\n", "“section”列的“X”不是可选的一项"},
        {"two-rows.csv", header + "tbeam,1,2,3,4,5,6,7,8,C20,I,T\ntbeam,1,2,3,4,5,6,7,8,C20,I,T\n", "有 2 行构件"},
        {"header-only.csv", header, "只有表头"},
        {"empty.csv", "", "文件是空的"},
        {"not-csv.csv", header + "tbeam,\"1,2,3,4,5,6,7,8,C20,I,T\n", "不是有效的 CSV 表格（第 2 行）"},
        {"not-text.csv", header + "tbeam,1,2,3,4,5,6,7,8,C20,I,T\xFF\n", "文字既不是 UTF-8 也不是 GBK（第 2 行）"},
        {"a picture.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), ""},
    };
    for (const Bad& b : bad) {
        messages.clear();
        const QString path = file(b.name);
        writeAll(path, b.bytes);
        EXPECT_FALSE(member("tt").openFile(path)) << b.name;
        ASSERT_EQ(messages.size(), 1u) << b.name;
        EXPECT_NE(messages[0].find(QFileInfo(path).fileName().toStdString()), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(b.says), std::string::npos) << messages[0];
        EXPECT_EQ(member("tt").fileText(), before) << b.name;
        EXPECT_EQ(shown(form, c.results), results) << b.name;
        EXPECT_EQ(member("tt").path(), QString()) << b.name;
    }
    messages.clear();
    EXPECT_FALSE(member("tt").openFile(file("never written.csv")));
    EXPECT_EQ(messages.size(), 1u);
}

// A table written by hand in GBK, as a Chinese spreadsheet saves it, opens like one in UTF-8; list
// cells may spell the entry as the engineer says it.
TEST_F(MemberFileTest, AHandWrittenGbkRowOpens)
{
    ui::Form& form = open("Command2", "xzm");
    const QString path = file("hand.csv");
    // "是" in GBK is CA C7; "矩形梁" is BE D8 D0 CE C1 BA.
    writeAll(path, "calc,b,h,hf,ass,v,tr,asb,a,c1,C2,C3,c5,c4,section\r\n"
                   "shear,250,500,0,35,150,1.5,0,0,C20,,I,8,\xCA\xC7,\xBE\xD8\xD0\xCE\xC1\xBA\r\n");
    ASSERT_TRUE(member("xzm").openFile(path)) << messages.front();
    EXPECT_EQ(form.text("c4"), "   是");
    EXPECT_TRUE(form.isSelected("t1"));
    click(form, "js1");
    EXPECT_EQ(form.text("ss"), "204");
}

// The batch's `member` column names the member: the window opens a row that has it, wherever it
// stands, and writes it back as it was, so that a member saved here keeps its name in the book.
TEST_F(MemberFileTest, TheMemberColumnIsKeptThroughOpenAndSave)
{
    open("单向板", "ban");
    const QString path = file("named.csv");
    const std::string text = "\xEF\xBB\xBF"
                             "calc,member,h,a,m,C1,C2\n"
                             "slab,\"底板 B-1, 第二跨\",120,20,10,C20,I\n";
    writeAll(path, text);
    ASSERT_TRUE(member("ban").openFile(path)) << messages.front();
    EXPECT_FALSE(member("ban").hasChanges());
    EXPECT_EQ(member("ban").fileText(), text);
    ASSERT_TRUE(member("ban").save());
    EXPECT_EQ(readAll(path), text);

    // At the end of the header it comes first after calc; a file without it loses the last one's.
    writeAll(path, "calc,h,a,m,C1,C2, member\nslab,120,20,10,C20,I,墙\n");
    ASSERT_TRUE(member("ban").openFile(path)) << messages.front();
    EXPECT_EQ(member("ban").fileText(), "\xEF\xBB\xBF"
                                        "calc, member,h,a,m,C1,C2\nslab,墙,120,20,10,C20,I\n");
    writeAll(path, "calc,h,a,m,C1,C2\nslab,120,20,10,C20,I\n");
    ASSERT_TRUE(member("ban").openFile(path)) << messages.front();
    EXPECT_EQ(member("ban").fileText(), "\xEF\xBB\xBF"
                                        "calc,h,a,m,C1,C2\nslab,120,20,10,C20,I\n");
}

// A save that cannot finish (a disk that is full, a folder that is not there or is a file) says
// so, and the file that was there keeps every byte.
TEST_F(MemberFileTest, ASaveThatFailsKeepsTheOldFile)
{
    ui::Form& form = fillAndCalculate(windowCases()[0]);
    const QString path = file("slab.csv");
    ASSERT_TRUE(member("ban").saveTo(path));
    const std::string old = readAll(path);
    type(form, "m", "12");

    // The disk is full: no file may grow past a few bytes (tests run as root, so a read-only
    // folder would not stop them).
    struct rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    struct rlimit tiny = previous;
    tiny.rlim_cur = 16;
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    messages.clear();
    const bool saved = member("ban").save();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_FALSE(saved);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("原有的文件没有改动"), std::string::npos) << messages[0];
    EXPECT_EQ(readAll(path), old);
    EXPECT_TRUE(member("ban").hasChanges());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"slab.csv"}); // no temporary left

    for (const QString& nowhere : {file("no such folder/slab.csv"), path + "/slab.csv"}) {
        messages.clear();
        EXPECT_FALSE(member("ban").saveTo(nowhere)) << nowhere.toStdString();
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(readAll(path), old);
    }
}

// The clipboard holds the two rows as text and as an HTML table, titles with units; a faulted
// calculation's message goes in a cell of its own.
TEST_F(MemberFileTest, CopiedResultsCarryUnitsAndTheFault)
{
    ui::Form& form = fillAndCalculate(windowCases()[0]);
    press(form, "Ctrl+Shift+C");
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text().toStdString(),
              "板的厚度 h (mm)\t保护层厚 a (mm)\t设计荷载值 M (kN·m)\t砼标号\t钢筋类别\tαs\tγs\t"
              "配筋面积 As (mm²)\t提示\t验算\t实配钢筋（每米）\t实配面积 As (mm²/m)\n"
              "120\t20\t10\tC20\tI\t0.1\t0.947\t502\t\t满足\tΦ8@100\t503.0\n");
    const std::string html = data->html().toStdString();
    EXPECT_NE(html.find("<th>配筋面积 As (mm²)</th>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>502</td>"), std::string::npos) << html;

    // Thickness 150, cover 35, moment 80: αs 0.604 is written, then the square root faults.
    type(form, "h", "150");
    type(form, "a", "35");
    type(form, "m", "80");
    click(form, "计算");
    ASSERT_FALSE(messages.empty());
    press(form, "Ctrl+Shift+C");
    const QStringList rows = QApplication::clipboard()->mimeData()->text().split('\n');
    const QStringList values = rows.value(1).split('\t');
    ASSERT_EQ(values.size(), 10);
    EXPECT_EQ(values[0].toStdString(), "150");
    EXPECT_EQ(values[5].toStdString(), "0.604");
    EXPECT_EQ(values[6].toStdString(), "0.947");
    EXPECT_EQ(values[8].toStdString(), messages.back());
    EXPECT_EQ(values[9].toStdString(), "计算中止");
}

// What is copied is the last calculation: a field edited after it does not enter the copy.
TEST_F(MemberFileTest, CopiedResultsAreThoseOfTheLastCalculation)
{
    ui::Form& form = fillAndCalculate(windowCases()[0]);
    type(form, "h", "300");
    press(form, "Ctrl+Shift+C");
    const QStringList values = QApplication::clipboard()->mimeData()->text().split('\n').value(1).split('\t');
    ASSERT_EQ(values.size(), 12);
    EXPECT_EQ(values[0].toStdString(), "120");
    EXPECT_EQ(values[7].toStdString(), "502");
    EXPECT_EQ(values[9].toStdString(), "满足");
    EXPECT_EQ(values[10].toStdString(), "Φ8@100");
}

// A window never tied to a file behaves as its buttons say: its return button closes it and the
// menu's 退出 ends the program after typing, with no question. Once the member is in a file,
// changes since are asked about once: 取消 keeps the window and what it holds, 保存 writes the file.
TEST_F(MemberFileTest, OnlyAWindowTiedToAFileAsksBeforeClosing)
{
    // clang-format off
    struct ReturnCase { std::size_t window; const char* returnButton; };
    const std::vector<ReturnCase> cases{
        {0, "Command1"},
        {1, "Command2"},
        {2, "Command5"},
        {3, "Command3"},
    };
    // clang-format on
    for (const ReturnCase& r : cases) {
        const WindowCase& c = windowCases()[r.window];
        SCOPED_TRACE(c.window);
        restartProgram();
        saveQuestions.clear();
        ui::Form& typed = open(c.menuButton, c.window);
        type(typed, c.typed.front().first, "7");
        click(typed, r.returnButton);
        EXPECT_FALSE(program->window(c.window)->isOpen());
        ui::Form& again = open(c.menuButton, c.window);
        type(again, c.typed.front().first, "7");
        click(menu(), "exit0");
        EXPECT_FALSE(again.isVisible()) << "the menu's 退出 left the window open";
        EXPECT_TRUE(saveQuestions.empty()) << saveQuestions.front();

        restartProgram();
        ui::Form& kept = open(c.menuButton, c.window);
        const QString path = file((std::string(c.window) + ".csv").c_str());
        ASSERT_TRUE(member(c.window).saveTo(path));
        click(kept, r.returnButton); // no change since the save
        EXPECT_TRUE(saveQuestions.empty());
        ui::Form& changed = open(c.menuButton, c.window);
        ASSERT_TRUE(member(c.window).openFile(path));
        type(changed, c.typed.front().first, "9");
        saveAnswer = ui::SaveAnswer::Cancel;
        click(changed, r.returnButton);
        EXPECT_EQ(saveQuestions.size(), 1u);
        ASSERT_TRUE(program->window(c.window)->isOpen());
        EXPECT_EQ(changed.text(c.typed.front().first), "9");

        // 退出 of the menu: the window asks, and 保存 writes its file.
        saveAnswer = ui::SaveAnswer::Save;
        click(menu(), "exit0");
        EXPECT_EQ(saveQuestions.size(), 2u);
        EXPECT_EQ(records(readAll(path)).at(1).at(1), "9");
        saveAnswer = ui::SaveAnswer::Discard;
    }
}

// 保存 onto a file another program changed since it was opened asks 覆盖 / 另存为… / 取消; only
// 覆盖 replaces it.
TEST_F(MemberFileTest, SavingOverAFileChangedOnDiskAsks)
{
    std::vector<std::string> asked;
    ui::ChangedFileAnswer answer = ui::ChangedFileAnswer::Cancel;
    ui::setChangedFileQuestionHandler([&](QWidget*, const QString& text) {
        asked.push_back(ui::utf8(text));
        return answer;
    });
    ui::Form& form = fillAndCalculate(windowCases()[0]);
    const QString path = file("shared.csv");
    ASSERT_TRUE(member("ban").saveTo(path));
    ASSERT_TRUE(member("ban").save()); // unchanged on disk: no question
    EXPECT_TRUE(asked.empty());

    // Same size, another byte: only the content tells.
    std::string theirs = readAll(path);
    theirs[theirs.size() - 2] = theirs[theirs.size() - 2] == '0' ? '1' : '0';
    writeAll(path, theirs);
    type(form, "m", "11");
    EXPECT_FALSE(member("ban").save());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("shared.csv"), std::string::npos) << asked[0];
    EXPECT_EQ(readAll(path), theirs);

    answer = ui::ChangedFileAnswer::SaveAs;
    fileAnswer = file("mine.csv");
    EXPECT_TRUE(member("ban").save());
    EXPECT_EQ(readAll(path), theirs);
    EXPECT_EQ(records(readAll(fileAnswer)).at(1).at(3), "11");

    writeAll(fileAnswer, "calc,h\nslab,1\n");
    answer = ui::ChangedFileAnswer::Overwrite;
    EXPECT_TRUE(member("ban").save());
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(records(readAll(fileAnswer)).at(1).at(3), "11");
    ui::setChangedFileQuestionHandler({});
}

// 另存为 with a bare name: the real dialog knows the suffix, so the file it asks about before
// replacing is the one that will be written ("victim.csv", not "victim").
TEST_F(MemberFileTest, SaveAsAsksAboutTheFileTheSuffixNames)
{
    fillAndCalculate(windowCases()[0]);
    ui::setFileQuestionHandler({});
    SaveDialogSeen seen;
    bool saved = true;
    answerDialogs(file("victim"), seen, [&] { saved = member("ban").saveAs(); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(seen.fileToWrite, file("victim.csv"));
    EXPECT_TRUE(seen.asksBeforeReplacing);
}

// Text from a file is shown as it is: a tag in a cell is no markup in the real message box, and a
// file named with "&" shows its "&" in the recent files, not a mnemonic.
TEST_F(MemberFileTest, TextFromAFileIsShownLiterally)
{
    open("单向板", "ban");
    const QString path = file("tagged.csv");
    const std::string tag = "<img src=/dev/zero><a href=https://example.org>click</a>";
    writeAll(path, "calc,h,a,m,C1,C2\n" + tag + ",1,2,3,C20,I\n");
    ui::setMessageBoxHandler({});
    SaveDialogSeen none;
    const std::vector<ShownBox> shown = answerDialogs({}, none, [&] { EXPECT_FALSE(member("ban").openFile(path)); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.contains(QString::fromStdString(tag))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].plain);

    const QString ampersand = file("A&B.csv");
    ASSERT_TRUE(member("ban").saveTo(ampersand));
    QMenu* fileMenu = program->window("ban")->form()->findChild<QMenuBar*>()->actions().at(0)->menu();
    emit fileMenu->aboutToShow();
    QStringList entries;
    for (QAction* action : fileMenu->actions())
        if (action->toolTip() == ampersand)
            entries << action->text();
    EXPECT_EQ(entries, QStringList{QStringLiteral("&1 A&&B.csv")});
}

// 打开 takes only a regular file: a FIFO with no writer and an endless device are refused in one
// message each, at once.
TEST_F(MemberFileTest, SpecialFilesAreRefusedWithoutBlocking)
{
    open("单向板", "ban");
    const QString fifo = file("fifo.csv");
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        messages.clear();
        EXPECT_FALSE(member("ban").openFile(path));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("不是普通文件"), std::string::npos) << messages[0];
    }
}

// Opened and saved files are listed in the 文件 menu; one that has gone is dropped with a message.
TEST_F(MemberFileTest, RecentFilesAreListedAndAVanishedOneDropped)
{
    ui::Form& form = fillAndCalculate(windowCases()[0]);
    const QString gone = file("gone.csv");
    ASSERT_TRUE(member("ban").saveTo(gone));
    ASSERT_TRUE(member("ban").saveTo(file("kept.csv")));
    EXPECT_EQ(member("ban").recentFiles(), (QStringList{file("kept.csv"), gone}));
    QFile::remove(gone);

    auto* bar = form.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* fileMenu = bar->actions().at(0)->menu();
    emit fileMenu->aboutToShow();
    QAction* goneEntry = nullptr;
    for (QAction* action : fileMenu->actions())
        if (action->toolTip() == gone)
            goneEntry = action;
    ASSERT_NE(goneEntry, nullptr);
    messages.clear();
    goneEntry->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("已不存在"), std::string::npos);
    EXPECT_EQ(member("ban").recentFiles(), QStringList{file("kept.csv")});
}

// The menu bar sits above the client area: the window grows by its height and every control keeps
// its place in the client area.
TEST_F(MemberFileTest, TheMenuBarMovesNoControl)
{
    ui::Form& form = open("梁", "lian");
    auto* bar = form.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const int top = bar->height();
    auto* strip = form.findChild<QStatusBar*>(QStringLiteral("checkStrip")); // below the client area
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(form.height(), (form.definition().clientHeight + 7) / 15 + top + strip->height());
    const QWidget* h = form.control("h");
    EXPECT_EQ(h->y() - top, (1320 + 7) / 15);
}

} // namespace
} // namespace zentorra::testing_gui

// The batch command's calculation book: one sheet per row of every fixture, the CSV answer the same
// byte for byte, the member column copied, and a book that cannot be written or has no table to
// come from said so without a file left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "cli/batch.h"

namespace zentorra::batch {
namespace {

struct Answer {
    int status;
    std::string out;
    std::string error;
};

Answer run(std::vector<std::string> args, std::string_view input = {})
{
    const std::vector<std::string_view> views(args.begin(), args.end());
    StringSource source(input);
    StringSink sink;
    Answer answer;
    answer.status = runCommand(views, source, sink, answer.error);
    answer.out = sink.text;
    return answer;
}

std::string read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

class BatchSheets : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ =
            std::filesystem::temp_directory_path() / ("zentorra-sheets-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(BatchSheets, EveryFixtureGivesOneSheetPerRowAndTheSameAnswer)
{
    for (const char* calc : {"slab", "beam", "beam-given", "flange", "tbeam", "shear"}) {
        SCOPED_TRACE(calc);
        const std::string table = std::string(ZENTORRA_FIXTURES) + "/batch_" + calc + ".csv";
        const std::filesystem::path book = dir_ / (std::string(calc) + ".html");
        const Answer plain = run({calc, table});
        const Answer withBook = run({calc, table, "--sheets", book.string()});
        ASSERT_EQ(plain.status, kExitDone) << plain.error;
        ASSERT_EQ(withBook.status, kExitDone) << withBook.error;
        EXPECT_EQ(withBook.out, plain.out);

        // The rows of the answer, read as CSV: a quoted cell may hold a line end.
        std::size_t rows = 0;
        StringSource answer(plain.out);
        CsvReader reader(answer);
        while (reader.next() == CsvReader::Status::Record)
            ++rows;
        const std::string html = read(book);
        EXPECT_EQ(count(html, "<section class=\"sheet\""), rows - 1); // the header is no row
        EXPECT_EQ(count(html, "<tr><td><a href=\"#row-"), rows - 1);
        // A row that stopped shows its message, in the contents and on its sheet alike.
        EXPECT_EQ(count(html, "<td>中止："), count(html, "<p class=\"fault\">"));
    }
}

TEST_F(BatchSheets, TheMemberColumnIsCopiedAndNamesTheSheet)
{
    const std::filesystem::path book = dir_ / "book.html";
    const std::string table = "member,h,a,m,C1,C2\n"
                              "B-1 <top>,120,20,10,C20,I\n"
                              "B-2,150,35,80,C20,I\n"
                              "B-3,100,15,8,C25,X\n";
    const Answer answer = run({"slab", "-", "--sheets", book.string()}, table);
    ASSERT_EQ(answer.status, kExitDone) << answer.error;
    EXPECT_EQ(answer.out, "member,h,a,m,C1,C2,y,r,x,fault,verdict,failed-checks,bars,bars-area\n"
                          "B-1 <top>,120,20,10,C20,I,0.1,0.947,502,,ok,,Φ8@100,503.0\n"
                          "B-2,150,35,80,C20,I,0.604,,,invalid-argument,,,,\n"
                          "B-3,100,15,8,C25,X,,,,bad-input,,,,\n");
    const std::string html = read(book);
    EXPECT_NE(html.find("<td><a href=\"#row-1\">1</a></td><td>B-1 &lt;top&gt;</td><td>A<sub>s</sub> = 502 mm²</td>"
                        "<td>Φ8@100（503.0 mm²/m）</td><td>满足</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<td>B-2</td><td></td><td></"
                        "td><td>中止：截面承载力不足（计算系数过大，无法开方），请加大截面或提高砼标号。"),
              std::string::npos);
    EXPECT_NE(html.find("<td>B-3</td><td></td><td></td><td>中止：表中列表或截面类型的单元格不对应任何选项"),
              std::string::npos);
    EXPECT_NE(html.find("第 2 行　构件：B-2"), std::string::npos);
    // The steps of the row that stopped end where it stopped.
    const std::size_t second = html.find("id=\"row-2\"");
    const std::string sheet = html.substr(second, html.find("id=\"row-3\"") - second);
    EXPECT_NE(sheet.find("= 0.604（截取三位小数）"), std::string::npos);
    EXPECT_EQ(sheet.find("γs ="), std::string::npos);
}

// Every sheet of every fixture names its quantities in the engineer's words, never by a control's
// name or a window's caption, and carries the project of --project or of its own cell.
TEST_F(BatchSheets, LabelsComeFromTheGlossaryAndEverySheetNamesItsProject)
{
    const std::vector<std::string> captions{"受压筋", "计算系数as", "单/双筋计算", "计算结果", "Mmax", "rs"};
    for (const char* calc : {"slab", "beam", "beam-given", "flange", "tbeam", "shear"}) {
        SCOPED_TRACE(calc);
        const std::string table = std::string(ZENTORRA_FIXTURES) + "/batch_" + calc + ".csv";
        const std::filesystem::path book = dir_ / (std::string(calc) + ".html");
        const Answer answer = run({calc, table, "--sheets", book.string(), "--project", "某水库工程"});
        ASSERT_EQ(answer.status, kExitDone) << answer.error;
        const std::string html = read(book);
        // The first cell of every row of the tables of quantities.
        const std::string header = "<tr><th>名称</th>";
        for (std::size_t table = html.find(header); table != std::string::npos; table = html.find(header, table + 1)) {
            const std::size_t end = html.find("</table>", table);
            for (std::size_t at = html.find("<tr><td>", table); at < end; at = html.find("<tr><td>", at + 1)) {
                const std::size_t from = at + 8;
                const std::string name = html.substr(from, html.find("</td>", from) - from);
                EXPECT_TRUE(std::any_of(name.begin(), name.end(), [](char c) { return c & 0x80; })) << name;
                for (const std::string& caption : captions)
                    EXPECT_NE(name, caption);
            }
        }
        // Every sheet, and the cover.
        EXPECT_EQ(count(html, "工程名称：某水库工程"), count(html, "<section class=\"sheet\"") + 1);
        EXPECT_EQ(count(html, "<td class=\"value\">149.454440690413</td>"), 0u);
    }

    const std::filesystem::path book = dir_ / "own.html";
    const Answer answer = run({"slab", "-", "--sheets", book.string(), "--project", "默认工程"},
                              "h,a,m,C1,C2,member,project\n120,20,10,C20,I,S1,泵站\n120,20,10,C20,I,S2,\n");
    ASSERT_EQ(answer.status, kExitDone) << answer.error;
    EXPECT_EQ(answer.out.substr(0, answer.out.find('\n')),
              "h,a,m,C1,C2,member,project,y,r,x,fault,verdict,failed-checks,bars,bars-area");
    const std::string html = read(book);
    EXPECT_NE(html.find("泵站 · S1 · 单向板配筋计算书"), std::string::npos) << html;
    EXPECT_NE(html.find("默认工程 · S2 · 单向板配筋计算书"), std::string::npos);
    EXPECT_NE(html.find("工程名称：泵站、默认工程"), std::string::npos);
}

TEST_F(BatchSheets, ABookItCannotWriteOrATableItCannotUseLeavesNoFile)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string error;
    };
    const std::string book = (dir_ / "book.html").string();
    const Case cases[] = {
        {"no book named", {"slab", "--sheets"}, "m\n1\n", "--sheets takes one BOOK"},
        {"two books", {"slab", "--sheets", book, "--sheets", book}, "m\n1\n", "--sheets takes one BOOK"},
        {"neither html nor pdf",
         {"slab", "--sheets", (dir_ / "book.txt").string()},
         "m\n1\n",
         "ending in .html or .pdf"},
        {"a folder that does not exist",
         {"slab", "--sheets", (dir_ / "none" / "b.html").string()},
         "m\n1\n",
         "cannot write the book"},
        {"an unusable table", {"slab", "--sheets", book}, "m,q\n1,2\n", "unknown column"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = run(c.args, c.input);
        EXPECT_EQ(answer.status, kExitUnusable);
        EXPECT_NE(answer.error.find(c.error), std::string::npos) << answer.error;
        EXPECT_TRUE(std::filesystem::is_empty(dir_));
    }
}

// The program as a careless user runs it: a book path that would destroy the table, the answer or a
// folder is refused before any row is read, and a book or answer the disk cuts short is reported
// in one line, exit 2, with every old file byte for byte as it was.
TEST_F(BatchSheets, NoBookPathLosesAFileAndNoCutBookIsReportedAsWritten)
{
#ifdef _WIN32
    GTEST_SKIP() << "file size limits and device files are POSIX";
#else
    const std::filesystem::path in = dir_ / "in.html"; // a table, whatever its name says
    const std::string table = read(std::string(ZENTORRA_FIXTURES) + "/batch_slab.csv");
    const std::filesystem::path folder = dir_ / "folder.html";
    const std::filesystem::path old = dir_ / "old.html";
    const std::filesystem::path oldPdf = dir_ / "old.pdf";
    const std::filesystem::path same = dir_ / "same.html";
    const auto q = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
    const std::string batch = std::string("'") + ZENTORRA_BATCH + "' slab " + q(in) + " --sheets ";
    // A cap on the size of any file the program writes, as a full disk gives: room for the sheets
    // set aside, not for the book.
    const std::string full = "trap '' XFSZ; ulimit -f 48; ";
    struct Case {
        const char* what;
        std::string command; // standard error goes to err.txt
        std::string says;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"the book is the table",      batch + q(in) + " > /dev/null",                     "is the input table"},
        {"the book is the answer",     batch + q(same) + " >> " + q(same),                  "is the standard output"},
        {"the book is a folder",       batch + q(folder) + " > /dev/null",                  "is a folder"},
        {"a full disk, HTML",          full + batch + q(old) + " > /dev/null",              "book \"" + old.string() + "\": File too large"},
        {"a full disk, PDF",           full + batch + q(oldPdf) + " > /dev/null",           "book \"" + oldPdf.string() + "\": File too large"},
        {"the answer cannot be written", batch + q(old) + " > /dev/full",                   "cannot write to standard output"},
        {"a name with a line end",     batch + q(dir_ / "no\nfolder" / "b.html") + " > /dev/null", "no\\nfolder"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(folder);
        std::ofstream(in, std::ios::binary) << table;
        std::ofstream(folder / "inside", std::ios::binary) << "kept";
        std::ofstream(old, std::ios::binary) << "<p>an old book</p>";
        std::ofstream(oldPdf, std::ios::binary) << "%PDF an old book";
        std::ofstream(same, std::ios::binary) << "an old answer";
        const std::string err = (dir_ / "err.txt").string();
        const int status = std::system(("(" + c.command + ") 2> '" + err + "'").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kExitUnusable);
        const std::string said = read(err);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(count(said, "\n"), 1u) << said;
        EXPECT_EQ(read(in), table);
        EXPECT_EQ(read(folder / "inside"), "kept");
        EXPECT_EQ(read(old), "<p>an old book</p>");
        EXPECT_EQ(read(oldPdf), "%PDF an old book");
        EXPECT_EQ(read(same), "an old answer");
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_))
            ++files;
        EXPECT_EQ(files, 6u) << "a temporary file was left";
    }
#endif
}

} // namespace
} // namespace zentorra::batch

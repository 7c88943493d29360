// The batch command: each calculation's table of worked examples and hostile cells against its
// expected answer, the rows that make the input unusable, and the command line as a shell sees it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "cli/batch.h"
#include "core/numeric.h"
#include "table/encoding.h"
#include "tests/cli/fixture.h"

namespace zentorra::batch {
namespace {

struct TableRun {
    int status;
    std::string output;
    std::string error;
};

TableRun runOn(std::string_view calcName, std::string_view input)
{
    const Calc* calc = findCalc(calcName);
    EXPECT_NE(calc, nullptr) << calcName;
    StringSource source(input);
    StringSink sink;
    TableRun run;
    run.status = runTable(*calc, source, sink, run.error);
    run.output = sink.text;
    return run;
}

std::vector<std::vector<std::string>> records(std::string_view csv)
{
    StringSource source(csv);
    CsvReader reader(source);
    std::vector<std::vector<std::string>> all;
    while (reader.next() == CsvReader::Status::Record) {
        std::vector<std::string> record;
        for (std::size_t i = 0; i < reader.size(); ++i)
            record.emplace_back(reader[i]);
        all.push_back(record);
    }
    return all;
}

class CalcTables : public testing::TestWithParam<const char*> {};

// The fixtures hold the windows' worked examples, each fault where it falls, padded and quoted
// cells, list entries in several spellings and one that names nothing; the slab's comes with a
// byte-order mark and CRLF line ends, which the answer keeps.
TEST_P(CalcTables, AnswerTheirFixtureExactly)
{
    const std::string calc = GetParam();
    const TableRun run = runOn(calc, fixture("batch_" + calc + ".csv"));
    EXPECT_EQ(run.status, kExitDone) << run.error;
    EXPECT_EQ(run.error, "");
    const std::string expected = fixture("batch_" + calc + ".expected.csv");
    EXPECT_EQ(run.output, expected);
    // Row by row as well, so that a difference names its row.
    const auto got = records(run.output);
    const auto want = records(expected);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << calc << " row " << i;
}

// Every row opens a fresh window: no strength, spacing or result of one row reaches another, so
// the rows in the opposite order give the same answers.
TEST_P(CalcTables, RowsDoNotDependOnTheRowsBefore)
{
    const std::string calc = GetParam();
    auto rows = records(fixture("batch_" + calc + ".csv"));
    ASSERT_GT(rows.size(), 2u);
    std::reverse(rows.begin() + 1, rows.end());
    StringSink reversed;
    {
        CsvWriter writer(reversed);
        for (const auto& row : rows) {
            for (const std::string& cell : row)
                writer.cell(cell);
            writer.endRecord();
        }
    }
    const TableRun run = runOn(calc, reversed.text);
    ASSERT_EQ(run.status, kExitDone) << run.error;
    auto got = records(run.output);
    auto want = records(fixture("batch_" + calc + ".expected.csv"));
    std::reverse(want.begin() + 1, want.end());
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(EveryCalc, CalcTables,
                         testing::Values("slab", "beam", "beam-given", "flange", "tbeam", "shear"));

TEST(BatchTable, KnowsEveryCalcOfTheWindows)
{
    std::vector<std::string_view> names;
    for (const Calc& calc : calcs())
        names.push_back(calc.name);
    EXPECT_EQ(names, (std::vector<std::string_view>{"slab", "beam", "beam-given", "flange", "tbeam", "shear"}));
}

TEST(BatchTable, AColumnLeftOutKeepsTheOpeningText)
{
    // The slab window opens with thickness 0 and cover 35: h0 = −35.
    const TableRun run = runOn("slab", "m,C1,C2\n1,C20,I\n");
    EXPECT_EQ(run.output, "m,C1,C2,y,r,x,fault,verdict,failed-checks,bars,bars-area\n"
                          "1,C20,I,0.081,0.957,-143,,fails,h0-positive;bars-enough,,\n");
    // The shear window opens with a shear force of 0, a shear-span ratio of 1.5 and no load type:
    // the section check divides 0 by an effective depth of 0.
    const TableRun shear = runOn("shear", "b,c1\n250,C20\n");
    EXPECT_EQ(
        shear.output,
        "b,c1,tr,Label20,ss,printed,message,fault,verdict,failed-checks,stirrups\n250,C20,1.5,属于一般梁计算,,ho= 0 "
        "砼截面承载力＝ 0 ,,invalid-operation,,,\n");
}

// The checks of the bars chosen count in the verdict after the calculation's own: a doubly
// reinforced beam whose steel cannot be placed fails, and a required area that is not positive
// gets no bars and a failed check; the top and bottom bars failing are one name.
TEST(BatchTable, TheBarsChecksCountInTheVerdict)
{
    const TableRun run = runOn("beam", "h,b,ass,asss,m,C1,C2\n"
                                       "500,250,35,35,2500,C20,I\n"
                                       "500,250,35,35,-12,C20,I\n"
                                       "500,250,35,35,250,C20,I\n");
    EXPECT_EQ(run.output,
              "h,b,ass,asss,m,C1,C2,a,rs,mmax,ag,asg,p,Label11,Label23,fault,verdict,failed-checks,bars,bar-layers,"
              "bars-area,top-bars,top-bars-area\n"
              "500,250,35,35,2500,C20,I,4.6248,,215.6844375,25296,28362,42.9264,双筋计算,2.63809523809524,,fails,"
              "bars-placeable,钢筋无法布置,,,钢筋无法布置,\n"
              "500,250,35,35,-12,C20,I,-0.0222,1.0109,,,-122,-0.0976,单筋计算,2.63809523809524,,fails,"
              "moment-positive;rho-min;bars-enough,,,,,\n"
              "500,250,35,35,250,C20,I,0.4624,,215.6844375,380,3446,3.0608,双筋计算,2.63809523809524,,ok,,6Φ28,2,"
              "3694.8,5Φ10,392.5\n");
}

TEST(BatchTable, ReadsNumbersWithThePeriodWhateverTheSettings)
{
    // As a machine that writes 10,5 for ten and a half and groups thousands with a period.
    setNumberSettings({",", "."});
    const TableRun run =
        runOn("slab", "h,a,m,C1,C2\n120,20,\"10,5\",C20,I\n1.200,20,10,C20,I\n120.0,20.0,10.0,C20,I\n");
    EXPECT_EQ(run.output, "h,a,m,C1,C2,y,r,x,fault,verdict,failed-checks,bars,bars-area\n"
                          "120,20,\"10,5\",C20,I,,,,type-mismatch,,,,\n"
                          "1.200,20,10,C20,I,2.829,,,invalid-argument,,,,\n" // 1.2 mm thick, not 1200
                          "120.0,20.0,10.0,C20,I,0.1,0.947,502,,ok,,Φ8@100,503.0\n");
}

TEST(BatchTable, HeaderNamesMayCarryBlanksAndAreEchoedAsGiven)
{
    const TableRun run = runOn("slab", " m ,C1,\tC2\n1,C20,I\n");
    EXPECT_EQ(run.status, kExitDone) << run.error;
    EXPECT_EQ(run.output, " m ,C1,\tC2,y,r,x,fault,verdict,failed-checks,bars,bars-area\n"
                          "1,C20,I,0.081,0.957,-143,,fails,h0-positive;bars-enough,,\n");
}

TEST(BatchTable, AHeaderAloneGivesAHeaderAlone)
{
    const TableRun run = runOn("tbeam", "h,b\n");
    EXPECT_EQ(run.status, kExitDone);
    EXPECT_EQ(run.output, "h,b,ml,t,a,rs,asg,ag,mu1,mu2,fault,verdict,failed-checks,bars,bar-layers,bars-area\n");
}

// Both calculations of the T-beam window take every input of the window, as a file saved from it
// holds them all; what one of them does not read leaves its answer as it was.
TEST(BatchTable, TheTBeamCalcsTakeEveryInputOfTheirWindow)
{
    struct Case {
        const char* calc;
        const char* column; // added to the fixture with one value for every row
        const char* value;
    };
    for (const Case& c : {Case{"tbeam", "section", "L"}, Case{"flange", "C1", "C35"}, Case{"flange", "C2", "III"},
                          Case{"flange", "bf", "999"}}) {
        auto rows = records(fixture("batch_" + std::string(c.calc) + ".csv"));
        auto want = records(fixture("batch_" + std::string(c.calc) + ".expected.csv"));
        StringSink widened;
        {
            CsvWriter writer(widened);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                writer.cell(i == 0 ? c.column : c.value);
                for (const std::string& cell : rows[i])
                    writer.cell(cell);
                writer.endRecord();
            }
        }
        const TableRun run = runOn(c.calc, widened.text);
        ASSERT_EQ(run.status, kExitDone) << run.error;
        auto got = records(run.output);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].front(), i == 0 ? c.column : c.value);
            got[i].erase(got[i].begin());
            // The flange width is the answer, unless the row faults before it is written.
            if (std::string_view(c.column) == "bf" && i > 0 && got[i][got[i].size() - 3] != "")
                continue;
            EXPECT_EQ(got[i], want[i]) << c.calc << " with " << c.column << ", row " << i;
        }
    }
}

// A `calc` column names the calculation a row was written for: a row of another window's
// calculation is not computed, one of the same window's is, as if the column were not there.
TEST(BatchTable, ACalcColumnKeepsRowsOfOtherCalcsOut)
{
    struct Case {
        const char* calc;
        const char* cell;
        bool computed;
    };
    const Case cases[]{
        {"slab", "slab", true},       {"slab", " slab\t", true},    {"slab", "beam", false},
        {"slab", "", false},          {"slab", "SLAB", false},      {"slab", "slabs", false},
        {"beam", "beam-given", true}, {"beam-given", "beam", true}, {"beam-given", "tbeam", false},
        {"flange", "tbeam", true},    {"tbeam", "flange", true},    {"tbeam", "shear", false},
        {"shear", "shear", true},     {"shear", "slab", false},
    };
    for (const Case& c : cases) {
        const Calc* calc = findCalc(c.calc);
        const std::string example(calc->example);
        const std::string header = example.substr(0, example.find('\n'));
        const std::string row =
            example.substr(header.size() + 1, example.find('\n', header.size() + 1) - header.size() - 1);
        const std::string without = runOn(c.calc, header + "\n" + row + "\n").output;
        const std::string answer = without.substr(without.find('\n') + 1);
        const auto headerCells = records(header).front();
        const auto rowCells = records(row).front();

        StringSink table;
        {
            CsvWriter writer(table);
            writer.cell("calc");
            for (const auto& cell : headerCells)
                writer.cell(cell);
            writer.endRecord();
            writer.cell(c.cell);
            for (const auto& cell : rowCells)
                writer.cell(cell);
            writer.endRecord();
        }
        const TableRun run = runOn(c.calc, table.text);
        ASSERT_EQ(run.status, kExitDone) << run.error;
        const auto got = records(run.output);
        ASSERT_EQ(got.size(), 2u);
        auto want = records(answer).front();
        if (!c.computed) {
            want = rowCells;
            want.resize(want.size() + calc->outputs.size());
            want.push_back("bad-input");
            want.resize(want.size() + 2 + barColumns(calc->bars).size()); // no verdict, no checks, no bars
        }
        want.insert(want.begin(), c.cell);
        EXPECT_EQ(got[1], want) << c.calc << " with calc \"" << c.cell << "\"";
    }
}

struct UnusableCase {
    const char* what;
    const char* calc;
    const char* input;
    const char* error;
    const char* writtenBefore; // the answer up to the unusable line
};

class UnusableInput : public testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableInput, StopsWithOneLineNamingTheLine)
{
    const UnusableCase& c = GetParam();
    const TableRun run = runOn(c.calc, c.input);
    EXPECT_EQ(run.status, kExitUnusable) << c.what;
    EXPECT_EQ(run.error, c.error) << c.what;
    EXPECT_EQ(run.error.find('\n'), std::string::npos) << c.what;
    EXPECT_EQ(run.output, c.writtenBefore) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableInput,
    testing::Values(
        UnusableCase{"unknown column", "slab", "h,hh,m\n1,2,3\n",
                     "line 1: unknown column \"hh\" for slab (its columns: h a m C1 C2 member project)", ""},
        UnusableCase{"a result is no input", "slab", "h,y\n1,2\n",
                     "line 1: unknown column \"y\" for slab (its columns: h a m C1 C2 member project)", ""},
        UnusableCase{"another window's column", "beam", "h,hf\n",
                     "line 1: unknown column \"hf\" for beam (its columns: h b ass asss m at C1 C2 "
                     "compression-steel member project)",
                     ""},
        UnusableCase{
            "the T-beam window has no shear force", "tbeam", "section,v\nT\n",
            "line 1: unknown column \"v\" for tbeam (its columns: h b hf bf l ass asss m C1 C2 section member project)",
            ""},
        UnusableCase{"calc twice", "slab", "calc,m,calc\n", "line 1: column \"calc\" appears twice", ""},
        UnusableCase{"a name with a line end and a tab, shown escaped", "slab", "\"h\nb\",\"\tx\x1b\"\n",
                     "line 1: unknown column \"h\\nb\" for slab (its columns: h a m C1 C2 member project)", ""},
        UnusableCase{"a column twice", "slab", "h,m,h\n", "line 1: column \"h\" appears twice", ""},
        UnusableCase{"header after blank lines", "slab", "\n\nm,q\n",
                     "line 3: unknown column \"q\" for slab (its "
                     "columns: h a m C1 C2 member project)",
                     ""},
        UnusableCase{"empty input", "slab", "", "line 1: no header row: the input is empty", ""},
        UnusableCase{"a row too narrow, after rows answered", "slab", "m,C1\n0,C20\n1\n",
                     "line 3: 1 cell where the header has 2",
                     "m,C1,y,r,x,fault,verdict,failed-checks,bars,bars-area\n0,C20,0,1,,invalid-operation,,,,\n"},
        UnusableCase{"a row too wide", "slab", "m\n1,2\n", "line 2: 2 cells where the header has 1",
                     "m,y,r,x,fault,verdict,failed-checks,bars,bars-area\n"},
        UnusableCase{"an unclosed quote", "slab", "m\n\"1\n\n", "line 2: a quoted cell is not closed",
                     "m,y,r,x,fault,verdict,failed-checks,bars,bars-area\n"},
        UnusableCase{"not UTF-8", "slab", "m,C1\n1,C\xB2\x30\n", "line 2: the text is not UTF-8",
                     "m,C1,y,r,x,fault,verdict,failed-checks,bars,bars-area\n"}));

// Tables damaged the way files get damaged: every one ends, with an answer row for each row or
// with the one-line reason, and never with a crash or a row computed from half a cell.
TEST(BatchTable, SurvivesDamagedTables)
{
    const char* const calcNames[] = {"slab", "beam", "beam-given", "flange", "tbeam", "shear"};
    const char hostile[] = {',', '"', '\n', '\r', '\0', ' ', '\xEF', '\xBB', '\xBF', '\xE3', '\x80', 'e', '-', '.'};
    unsigned seed = 12345;
    int answered = 0, refused = 0; // both kinds of ending must be met
    const auto next = [&seed](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (const char* name : calcNames) {
        const std::string original = fixture("batch_" + std::string(name) + ".csv");
        for (int trial = 0; trial < 300; ++trial) {
            std::string input = original;
            const unsigned edits = 1 + next(4);
            for (unsigned e = 0; e < edits && !input.empty(); ++e) {
                const std::size_t at = next(static_cast<unsigned>(input.size()));
                switch (next(4)) {
                case 0:
                    input[at] = hostile[next(sizeof hostile)];
                    break;
                case 1:
                    input.insert(at, 1, hostile[next(sizeof hostile)]);
                    break;
                case 2:
                    input.erase(at, 1 + next(8));
                    break;
                default:
                    input.resize(at);
                    break;
                }
            }
            const TableRun run = runOn(name, input);
            ASSERT_TRUE(run.status == kExitDone || run.status == kExitUnusable) << name << " trial " << trial;
            ASSERT_EQ(run.error.empty(), run.status == kExitDone) << name << " trial " << trial << ": " << run.error;
            if (run.status != kExitDone) {
                ++refused;
                continue;
            }
            ++answered;
            const auto asked = records(input);
            const auto answers = records(run.output);
            ASSERT_EQ(answers.size(), asked.size()) << name << " trial " << trial;
            for (std::size_t i = 0; i < asked.size(); ++i) {
                ASSERT_GT(answers[i].size(), asked[i].size());
                EXPECT_TRUE(std::equal(asked[i].begin(), asked[i].end(), answers[i].begin()))
                    << name << " trial " << trial << " row " << i;
            }
        }
    }
    EXPECT_GT(answered, 100);
    EXPECT_GT(refused, 100);
}

// --- The program as a shell runs it ----------------------------------------------------------------

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

// Quoted for the shell std::system runs: sh, or cmd on Windows. The paths quoted here hold no
// quote, dollar, backquote or backslash before a quote, so double quotes serve both.
std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Runs a command line in UTF-8 and returns the exit status of its program, -1 if it did not exit.
int runShell(const std::string& command)
{
#ifdef _WIN32
    // cmd takes the command line in UTF-16 (a file name may hold any character), and drops the
    // first and last quote of it when it begins with one: the outer pair is there for it to drop.
    const std::string line = "\"" + command + "\"";
    std::wstring wide(static_cast<std::size_t>(
                          ::MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0)),
                      L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wide.data(),
                          static_cast<int>(wide.size()));
    return ::_wsystem(wide.c_str());
#else
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

int processId()
{
#ifdef _WIN32
    return ::_getpid();
#else
    return ::getpid();
#endif
}

// The input goes in redirected from a file, or through a pipe when `piped`.
ProgramRun runProgram(const std::string& args, const std::string& input = "", bool piped = false)
{
    // Files of this process alone: ctest runs other tests of this program at the same time.
    const std::string dir = testing::TempDir() + "/zentorra_batch_" + std::to_string(processId());
    std::filesystem::create_directories(dir);
    const std::string in = dir + "/in.csv", out = dir + "/out.csv", err = dir + "/err.txt";
    std::ofstream(in, std::ios::binary) << input;
    const std::string command = (piped ? "cat " + quoted(in) + " | " : std::string()) + quoted(ZENTORRA_BATCH) + " " +
                                args + (piped ? "" : " < " + quoted(in)) + " > " + quoted(out) + " 2> " + quoted(err);
    return ProgramRun{runShell(command), readFile(out), readFile(err)};
}

std::string withCrLf(const std::string& text)
{
    std::string crlf;
    for (const char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

TEST(BatchProgram, ReadsAFileOrStandardInput)
{
    const std::string path = std::string(ZENTORRA_FIXTURES) + "/batch_slab.csv";
    // A file name in Chinese and with a blank: the command line and the file system must carry it
    // unchanged on every system.
    const std::string chineseName = testing::TempDir() + "/zentorra_" + std::to_string(processId()) + "_单向板 表.csv";
    const std::filesystem::path chinesePath(
        std::u8string(reinterpret_cast<const char8_t*>(chineseName.data()), chineseName.size()));
    std::filesystem::copy_file(path, chinesePath, std::filesystem::copy_options::overwrite_existing);
    const std::string expected = fixture("batch_slab.expected.csv");
    for (const std::string& args :
         {"slab " + quoted(path), "slab " + quoted(chineseName), std::string("slab"), std::string("slab -")}) {
        const ProgramRun run = runProgram(args, fixture("batch_slab.csv"));
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        EXPECT_EQ(run.out, expected) << args;
        EXPECT_EQ(run.err, "") << args;
    }
    std::filesystem::remove(chinesePath);
}

TEST(BatchProgram, PassesLineEndsAndControlBytesThrough)
{
    // The C runtime of Windows turns line ends and stops at Ctrl-Z on streams left in text mode.
    const std::string crlfTable = withCrLf(fixture("batch_slab.csv"));
    const std::vector<std::pair<std::string, std::string>> tables{
        {"slab", crlfTable},
        {"slab", "m,h\n1,\"12\x1A\"\n2,120\n"},
        {"--help", ""},
    };
    for (const auto& [args, input] : tables) {
        const ProgramRun run = runProgram(args, input);
        const std::string expected = args == "--help" ? helpText() : runOn(args, input).output;
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        EXPECT_EQ(run.out, expected) << args;
    }
    EXPECT_NE(runOn("slab", crlfTable).output.find("\r\n"), std::string::npos);
}

TEST(BatchProgram, ReadsGb18030FromAFileARedirectOrAPipe)
{
    if (!gb18030Available())
        GTEST_SKIP() << "this system has no GB18030 converter (Wine lacks code page 54936)";
    const std::string path = std::string(ZENTORRA_FIXTURES) + "/batch_shear.gb18030.csv";
    const std::string expected = "\xEF\xBB\xBF" + fixture("batch_shear.expected.csv");
    for (const bool piped : {false, true}) {
        for (const std::string& args : {"shear " + quoted(path), std::string("shear")}) {
            const ProgramRun run = runProgram(args, fixture("batch_shear.gb18030.csv"), piped);
            EXPECT_EQ(run.status, 0) << args << ": " << run.err;
            EXPECT_EQ(run.out, expected) << args << (piped ? ", piped" : "");
        }
    }
    const ProgramRun neither = runProgram("shear", "b,h\n250,\x80\n");
    EXPECT_EQ(neither.status, 2);
    EXPECT_EQ(neither.err, "zentorra-batch: line 2: the text is neither UTF-8 nor GB18030\n");
}

TEST(BatchProgram, AnUnknownColumnEndsWithStatusTwoAndOneLine)
{
    const ProgramRun run = runProgram("shear", "b,h,v,C4\n250,500,150,是\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zentorra-batch: line 1: unknown column \"C4\" for shear (its columns: b h hf ass v tr asb a "
                       "c1 C2 C3 c5 c4 section member project)\n");
}

TEST(BatchProgram, RefusesACommandLineItCannotUse)
{
    struct Case {
        std::string args;
        std::string err;
    };
    const std::string missing = testing::TempDir() + "/no such table.csv";
    const std::vector<Case> cases{
        {"", "zentorra-batch: name a calculation (slab, beam, beam-given, flange, tbeam, shear); see zentorra-batch "
             "--help\n"},
        {"slabs", "zentorra-batch: unknown calculation \"slabs\" (one of slab, beam, beam-given, flange, tbeam, "
                  "shear)\n"},
        {"slab a.csv b.csv", "zentorra-batch: too many arguments: zentorra-batch CALC [FILE] [--sheets BOOK]\n"},
        {"slab " + quoted(missing), "zentorra-batch: cannot read \"" + missing + "\": No such file or directory\n"},
        {"slab " + quoted(ZENTORRA_FIXTURES),
         "zentorra-batch: cannot read \"" + std::string(ZENTORRA_FIXTURES) + "\": Is a directory\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(c.args, "m\n1\n");
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
}

TEST(BatchProgram, ChoosesItsThreadsAndAnswersTheSameOnAny)
{
    const std::string expected = fixture("batch_slab.expected.csv");
    for (const std::string args : {"-j 1 slab", "slab -j 4", "--jobs 2 slab -", "--jobs=3 slab", "slab -j8"}) {
        const ProgramRun run = runProgram(args, fixture("batch_slab.csv"));
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        EXPECT_EQ(run.out, expected) << args;
    }
    for (const std::string args : {"-j 0 slab", "-j x slab", "--jobs=1025 slab", "slab -j", "-j -1 slab"}) {
        const ProgramRun run = runProgram(args, fixture("batch_slab.csv"));
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_NE(run.err, "") << args;
    }
}

TEST(BatchProgram, AFullOutputIsReportedInOneLine)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no device that is always full";
#endif
    const std::string err = testing::TempDir() + "/zentorra_batch_full_" + std::to_string(processId()) + ".txt";
    const std::string table = quoted(std::string(ZENTORRA_FIXTURES) + "/batch_slab.csv");
    for (const std::string& args : {std::string("--help"), std::string("-h"), "slab " + table}) {
        EXPECT_EQ(runShell(quoted(ZENTORRA_BATCH) + " " + args + " > /dev/full 2> " + quoted(err)), 2) << args;
        const std::string said = readFile(err);
        EXPECT_EQ(said.rfind("zentorra-batch: cannot write ", 0), 0u) << args << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << args << ": " << said;
    }
}

TEST(BatchProgram, RefusesALongRowOfCommasNamingItsLine)
{
    const ProgramRun run = runProgram("slab", "m\n1\n" + std::string(std::size_t{2} << 20, ',') + "\n2\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "zentorra-batch: line 3: a row longer than 1048576 bytes\n");
    EXPECT_EQ(run.out, "m,y,r,x,fault,verdict,failed-checks,bars,bars-area\n1,,,,division-by-zero,,,,\n");
}

TEST(BatchProgram, HelpShowsEveryCalcWithItsExampleAnswered)
{
    const ProgramRun run = runProgram("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const Calc& calc : calcs()) {
        EXPECT_NE(run.out.find("  " + std::string(calc.name) + ", input:"), std::string::npos) << calc.name;
        // The example's answer is computed, so it cannot drift from the calculations.
        const TableRun answer = runOn(calc.name, calc.example);
        EXPECT_EQ(answer.status, kExitDone);
        std::istringstream lines(answer.output);
        for (std::string line; std::getline(lines, line);)
            EXPECT_NE(run.out.find("\n    " + line + "\n"), std::string::npos) << calc.name << ": " << line;
    }
    // Every output column on a line of its own, its unit in parentheses at the end.
    for (const Calc& calc : calcs()) {
        const std::size_t start = run.out.find("  " + std::string(calc.name) + " ");
        ASSERT_NE(start, std::string::npos) << calc.name;
        for (const std::string_view column : calc.outputs) {
            const std::size_t at = run.out.find(" " + std::string(column) + "  ", start);
            ASSERT_NE(at, std::string::npos) << calc.name << " " << column;
            const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
            EXPECT_TRUE(line.ends_with(")")) << calc.name << ": " << line;
        }
    }
    for (const char* fault :
         {"type-mismatch", "overflow", "division-by-zero", "invalid-operation", "invalid-argument", "bad-input"})
        EXPECT_NE(run.out.find(fault), std::string::npos) << fault;
    // Each calculation's check names after its columns, before the next calculation.
    const std::vector<Calc> all(calcs().begin(), calcs().end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::size_t start = run.out.find("  " + std::string(all[i].name) + " ");
        const std::size_t end =
            i + 1 < all.size() ? run.out.find("  " + std::string(all[i + 1].name) + " ") : std::string::npos;
        const std::string section = run.out.substr(start, end - start);
        EXPECT_NE(section.find("failed-checks"), std::string::npos) << all[i].name;
        for (const std::string_view check : checkNames(all[i]))
            EXPECT_NE(section.find(" " + std::string(check)), std::string::npos) << all[i].name << ": " << check;
    }
}

} // namespace
} // namespace zentorra::batch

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
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "cli/batch.h"
#include "core/numeric.h"

namespace zentorra::batch {
namespace {

std::string fixture(const std::string& name)
{
    std::ifstream file(std::string(ZENTORRA_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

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
    EXPECT_EQ(run.output, "m,C1,C2,y,r,x,fault\n1,C20,I,0.081,0.957,-143,\n");
    // The shear window opens with a shear force of 0, a shear-span ratio of 1.5 and no load type:
    // the section check divides 0 by an effective depth of 0.
    const TableRun shear = runOn("shear", "b,c1\n250,C20\n");
    EXPECT_EQ(shear.output,
              "b,c1,tr,Label20,ss,printed,message,fault\n250,C20,1.5,属于一般梁计算,,ho= 0 砼截面承载力＝ 0 ,,"
              "invalid-operation\n");
}

TEST(BatchTable, ReadsNumbersWithThePeriodWhateverTheSettings)
{
    // As a machine that writes 10,5 for ten and a half and groups thousands with a period.
    setNumberSettings({",", "."});
    const TableRun run =
        runOn("slab", "h,a,m,C1,C2\n120,20,\"10,5\",C20,I\n1.200,20,10,C20,I\n120.0,20.0,10.0,C20,I\n");
    EXPECT_EQ(run.output, "h,a,m,C1,C2,y,r,x,fault\n"
                          "120,20,\"10,5\",C20,I,,,,type-mismatch\n"
                          "1.200,20,10,C20,I,2.829,,,invalid-argument\n" // 1.2 mm thick, not 1200
                          "120.0,20.0,10.0,C20,I,0.1,0.947,502,\n");
}

TEST(BatchTable, HeaderNamesMayCarryBlanksAndAreEchoedAsGiven)
{
    const TableRun run = runOn("slab", " m ,C1,\tC2\n1,C20,I\n");
    EXPECT_EQ(run.status, kExitDone) << run.error;
    EXPECT_EQ(run.output, " m ,C1,\tC2,y,r,x,fault\n1,C20,I,0.081,0.957,-143,\n");
}

TEST(BatchTable, AHeaderAloneGivesAHeaderAlone)
{
    const TableRun run = runOn("tbeam", "h,b\n");
    EXPECT_EQ(run.status, kExitDone);
    EXPECT_EQ(run.output, "h,b,ml,t,a,rs,asg,ag,mu1,mu2,fault\n");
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
                     "line 1: unknown column \"hh\" for slab (its columns: h a m C1 C2 member)", ""},
        UnusableCase{"a result is no input", "slab", "h,y\n1,2\n",
                     "line 1: unknown column \"y\" for slab (its columns: h a m C1 C2 member)", ""},
        UnusableCase{"another window's column", "beam", "h,hf\n",
                     "line 1: unknown column \"hf\" for beam (its columns: h b ass asss m at C1 C2 member)", ""},
        UnusableCase{"section belongs to the flange width only", "tbeam", "section\nT\n",
                     "line 1: unknown column \"section\" for tbeam (its columns: h b hf bf l ass asss m C1 C2 member)",
                     ""},
        UnusableCase{"a name with a line end and a tab, shown escaped", "slab", "\"h\nb\",\"\tx\x1b\"\n",
                     "line 1: unknown column \"h\\nb\" for slab (its columns: h a m C1 C2 member)", ""},
        UnusableCase{"a column twice", "slab", "h,m,h\n", "line 1: column \"h\" appears twice", ""},
        UnusableCase{"header after blank lines", "slab", "\n\nm,q\n",
                     "line 3: unknown column \"q\" for slab (its "
                     "columns: h a m C1 C2 member)",
                     ""},
        UnusableCase{"empty input", "slab", "", "line 1: no header row: the input is empty", ""},
        UnusableCase{"a row too narrow, after rows answered", "slab", "m,C1\n0,C20\n1\n",
                     "line 3: 1 cell where the header has 2", "m,C1,y,r,x,fault\n0,C20,0,1,,invalid-operation\n"},
        UnusableCase{"a row too wide", "slab", "m\n1,2\n", "line 2: 2 cells where the header has 1", "m,y,r,x,fault\n"},
        UnusableCase{"an unclosed quote", "slab", "m\n\"1\n\n", "line 2: a quoted cell is not closed",
                     "m,y,r,x,fault\n"},
        UnusableCase{"not UTF-8", "slab", "m,C1\n1,C\xB2\x30\n", "line 2: the text is not UTF-8",
                     "m,C1,y,r,x,fault\n"}));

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

std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

ProgramRun runProgram(const std::string& args, const std::string& input = "")
{
    // Files of this process alone: ctest runs other tests of this program at the same time.
    const std::string dir = testing::TempDir() + "/zentorra_batch_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string in = dir + "/in.csv", out = dir + "/out.csv", err = dir + "/err.txt";
    std::ofstream(in, std::ios::binary) << input;
    const std::string command =
        quoted(ZENTORRA_BATCH) + " " + args + " < " + quoted(in) + " > " + quoted(out) + " 2> " + quoted(err);
    const int raw = std::system(command.c_str());
    ProgramRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
    return run;
}

TEST(BatchProgram, ReadsAFileOrStandardInput)
{
    const std::string path = std::string(ZENTORRA_FIXTURES) + "/batch_slab.csv";
    const std::string expected = fixture("batch_slab.expected.csv");
    for (const std::string& args : {"slab " + quoted(path), std::string("slab"), std::string("slab -")}) {
        const ProgramRun run = runProgram(args, fixture("batch_slab.csv"));
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        EXPECT_EQ(run.out, expected) << args;
        EXPECT_EQ(run.err, "") << args;
    }
}

TEST(BatchProgram, AnUnknownColumnEndsWithStatusTwoAndOneLine)
{
    const ProgramRun run = runProgram("shear", "b,h,v,C4\n250,500,150,是\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zentorra-batch: line 1: unknown column \"C4\" for shear (its columns: b h hf ass v tr asb a "
                       "c1 C2 C3 c5 c4 member)\n");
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
        {"slab " + quoted(testing::TempDir()),
         "zentorra-batch: cannot read \"" + testing::TempDir() + "\": Is a directory\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(c.args, "m\n1\n");
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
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
    for (const char* fault :
         {"type-mismatch", "overflow", "division-by-zero", "invalid-operation", "invalid-argument", "bad-input"})
        EXPECT_NE(run.out.find(fault), std::string::npos) << fault;
}

} // namespace
} // namespace zentorra::batch

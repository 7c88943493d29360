// The batch command on several threads: rows read in chunks, computed apart and written in input
// order give the answer, the error and the written prefix of one thread, wherever the chunks and
// the reads of the input happen to be cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "tests/cli/fixture.h"

namespace zentorra::batch {
namespace {

struct TableRun {
    int status;
    std::string output;
    std::string error;
    bool operator==(const TableRun&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TableRun& run)
{
    return out << "status " << run.status << ", error \"" << run.error << "\", output:\n" << run.output;
}

TableRun run(std::string_view calc, std::string_view input, unsigned jobs, std::size_t chunkRows = kChunkRows,
             std::size_t piece = std::size_t(-1))
{
    PieceSource source(input, piece);
    StringSink sink;
    TableRun result;
    result.status = runTable(*findCalc(calc), source, sink, result.error, jobs, chunkRows);
    result.output = sink.text;
    return result;
}

class ThreadedFixtures : public testing::TestWithParam<const char*> {};

TEST_P(ThreadedFixtures, AnswerAsOnOneThread)
{
    const std::string calc = GetParam();
    const std::string input = fixture("batch_" + calc + ".csv");
    const std::string expected = fixture("batch_" + calc + ".expected.csv");
    for (const unsigned jobs : {1u, 4u}) {
        for (const std::size_t chunkRows :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, kChunkRows}) {
            const TableRun got = run(calc, input, jobs, chunkRows);
            EXPECT_EQ(got, (TableRun{kExitDone, expected, ""})) << "-j " << jobs << ", chunks of " << chunkRows;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Batch, ThreadedFixtures,
                         testing::Values("slab", "beam", "beam-given", "flange", "tbeam", "shear"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Quoted cells holding line ends (LF, CRLF, a lone CR), a doubled quote and faulting rows among
// plain ones, so that chunk boundaries and read boundaries fall next to and inside them.
std::string mixedTable()
{
    std::string table = "h,a,m,C1,C2\r\n";
    const std::vector<std::string> rows{
        "120,20,10,C20,I",         "\"1\r\n20\",20,10,C20,I",
        "150,35,80,C20,I",         "\"100\",\"15\",\"8\",C25,\"II\"",
        "200,35,\"4\n0\",C30,II",  "120,20,10,,I",
        "\"12\"\"0\",20,10,C20,I", "100,20,20,C20,\"I\rI\"",
        "120,20,-10,C20,I",        "250,30,72,C30,I",
    };
    for (int i = 0; i < 3; ++i)
        for (const std::string& row : rows)
            table += row + "\r\n";
    return table;
}

TEST(ThreadedTable, CutAtEveryChunkAndReadBoundaryAnswersTheSame)
{
    const std::string input = mixedTable();
    const TableRun reference = run("slab", input, 1);
    ASSERT_EQ(reference.status, kExitDone) << reference.error;
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t(-1)})
        for (std::size_t chunkRows = 1; chunkRows <= 31; ++chunkRows)
            for (const unsigned jobs : {1u, 2u, 4u})
                ASSERT_EQ(run("slab", input, jobs, chunkRows, piece), reference)
                    << "-j " << jobs << ", chunks of " << chunkRows << ", reads of " << piece;
}

// Member cells from a few bytes to well past a chunk's byte limit, so that rows are taken after the
// chunk's buffers have grown and chunks are cut by bytes as well as by rows: every row of the
// answer is the one the row has as a table of its own.
TEST(ThreadedTable, LongCellsAnswerAsEachRowAlone)
{
    const std::string header = "member,h,a,m,C1,C2\n";
    const std::vector<std::size_t> memberBytes{3, 5000, 40, 70000, 1, 300000, 9, 4095, 4096, 200000, 12};
    std::string input = header;
    std::string expected;
    for (std::size_t i = 0; i < 3 * memberBytes.size(); ++i) {
        std::string row(memberBytes[i % memberBytes.size()], static_cast<char>('a' + i % 26));
        row += ",1";
        row += std::to_string(20 + i);
        row += ",20,10,C20,I\n";
        input += row;
        const TableRun alone = run("slab", header + row, 1);
        ASSERT_EQ(alone.status, kExitDone) << alone.error;
        const std::size_t headerEnd = alone.output.find('\n') + 1;
        if (expected.empty())
            expected = alone.output.substr(0, headerEnd);
        expected += alone.output.substr(headerEnd);
    }
    for (const unsigned jobs : {1u, 3u})
        for (const std::size_t chunkRows : {std::size_t{2}, std::size_t{7}, kChunkRows})
            EXPECT_EQ(run("slab", input, jobs, chunkRows), (TableRun{kExitDone, expected, ""}))
                << "-j " << jobs << ", chunks of " << chunkRows;
}

// A table the input stops being usable in: the same line named, the same rows written before it.
TEST(ThreadedTable, AnUnusableRowStopsAtTheSameLineWithTheSameAnswer)
{
    struct Case {
        const char* what;
        std::string badRow;
    };
    const std::vector<Case> cases{
        {"a row of the wrong width", "120,20,10,C20"},
        {"an unclosed quote", "120,20,\"10,C20,I"},
        {"a quote inside a plain cell", "120,2\"0,10,C20,I"},
        {"text that is not UTF-8", "120,20,10,C\xff,I"},
    };
    for (const Case& c : cases) {
        std::string input = "h,a,m,C1,C2\n";
        for (int i = 0; i < 40; ++i)
            input += i == 23 ? c.badRow + "\n" : "1" + std::to_string(20 + i) + ",20,10,C20,I\n";
        const TableRun reference = run("slab", input, 1);
        EXPECT_EQ(reference.status, kExitUnusable) << c.what;
        EXPECT_EQ(reference.error.rfind("line 25: ", 0), 0u) << c.what << ": " << reference.error;
        for (const std::size_t chunkRows : {std::size_t{1}, std::size_t{4}, std::size_t{7}, std::size_t{22},
                                            std::size_t{23}, std::size_t{24}, kChunkRows})
            for (const unsigned jobs : {2u, 4u})
                EXPECT_EQ(run("slab", input, jobs, chunkRows), reference)
                    << c.what << ", -j " << jobs << ", chunks of " << chunkRows;
    }
}

// Rows a `calc` cell keeps from being computed are answered in their place on every thread.
TEST(ThreadedTable, RowsForAnotherCalculationKeepTheirPlace)
{
    std::string input = "calc,h,a,m,C1,C2\n";
    const char* const calcs[] = {"slab", "beam", "", " slab ", "tbeam"};
    for (int i = 0; i < 25; ++i)
        input += std::string(calcs[i % 5]) + ",1" + std::to_string(20 + i) + ",20,10,C20,I\n";
    const TableRun reference = run("slab", input, 1);
    ASSERT_EQ(reference.status, kExitDone) << reference.error;
    ASSERT_NE(reference.output.find("bad-input"), std::string::npos);
    for (std::size_t chunkRows = 1; chunkRows <= 8; ++chunkRows)
        EXPECT_EQ(run("slab", input, 3, chunkRows), reference) << "chunks of " << chunkRows;
}

// Failures of the sink are reported once the table is through, as on one thread.
TEST(ThreadedTable, ASinkThatFailsIsReported)
{
    class FailingSink : public ByteSink {
    public:
        bool write(std::string_view) override { return false; }
    };
    std::string input = "h,a,m,C1,C2\n";
    for (int i = 0; i < 100; ++i)
        input += "120,20,10,C20,I\n";
    for (const unsigned jobs : {1u, 4u}) {
        StringSource source(input);
        FailingSink sink;
        std::string error;
        EXPECT_EQ(runTable(*findCalc("slab"), source, sink, error, jobs, 8), kExitUnusable);
        EXPECT_EQ(error, "cannot write the results");
    }
}

} // namespace
} // namespace zentorra::batch

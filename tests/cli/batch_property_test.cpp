// The batch command's laws over hostile headers and rows: whatever the table, the command ends
// done with rows as wide as their header, or unusable with a reason on one line.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cli/batch.h"

namespace zentorra::batch {
namespace {

struct Answer {
    int status;
    std::string output;
    std::string error;
};

Answer answer(const Calc& calc, const std::string& table)
{
    StringSource source(table);
    StringSink sink;
    Answer a;
    a.status = runTable(calc, source, sink, a.error);
    a.output = sink.text;
    return a;
}

// Found by the fuzz target fuzz_batch: a quoted header cell holding a line end put that line end
// into the reason, which the command prints as one line.
TEST(BatchProperties, AReasonIsOneLineWhateverTheHeaderHolds)
{
    for (const char* header : {"\"\n\"", "\"h\nb\"", "\"a\rb\",h", "h,\"m\r\n\"", "\"\x1b[2J\""}) {
        for (const Calc& calc : calcs()) {
            const Answer a = answer(calc, std::string(header) + "\n1\n");
            EXPECT_EQ(a.status, kExitUnusable) << calc.name;
            EXPECT_EQ(a.error.find_first_of("\r\n"), std::string::npos) << calc.name << ": " << a.error;
        }
    }
}

TEST(BatchProperties, RowsOfRandomCellsAreAnsweredAsWideAsTheHeader)
{
    static const char* const kCells[] = {"",    "0",   "120", "-35", "1e308", "abc", "12.5mm", "\"1,500\"",
                                         "C20", "C99", "I",   "II",  "是",    "T",   "L",      "φ8"};
    std::mt19937 random(20240617);
    for (const Calc& calc : calcs()) {
        std::string table;
        for (std::size_t i = 0; i < calc.inputs.size(); ++i)
            table += (i ? "," : "") + std::string(calc.inputs[i]);
        table += "\n";
        for (int row = 0; row < 300; ++row) {
            for (std::size_t i = 0; i < calc.inputs.size(); ++i)
                table += (i ? "," : "") + std::string(kCells[random() % std::size(kCells)]);
            table += "\n";
        }
        const Answer a = answer(calc, table);
        ASSERT_EQ(a.status, kExitDone) << calc.name << ": " << a.error;

        StringSource written(a.output);
        CsvReader reader(written);
        std::size_t rows = 0;
        while (reader.next() == CsvReader::Status::Record) {
            EXPECT_EQ(reader.size(), calc.inputs.size() + calc.outputs.size() + 3 + barColumns(calc.bars).size())
                << calc.name << " row " << rows;
            ++rows;
        }
        EXPECT_EQ(rows, 301u) << calc.name;
    }
}

} // namespace
} // namespace zentorra::batch

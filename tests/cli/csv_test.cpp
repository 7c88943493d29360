// Reading and writing tables as CSV: what a spreadsheet or a hand-written file holds, what is
// refused and on which line, and that what is written reads back the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "table/csv.h"
#include "tests/cli/fixture.h"

namespace zentorra::batch {
namespace {

using Records = std::vector<std::vector<std::string>>;

// Hands out the bytes one at a time, so that every rule is also met across the reader's refills.
class TrickleSource : public ByteSource {
public:
    explicit TrickleSource(std::string_view bytes) : bytes_(bytes) {}
    // Writes only buffer[0], whatever size is asked for, and returns 1 until the view is empty and
    // 0 after that. The reader therefore has to refill after every byte, so any state it keeps
    // between refills gets exercised.
    std::size_t read(char* buffer, std::size_t) override
    {
        if (bytes_.empty())
            return 0;
        buffer[0] = bytes_.front();
        bytes_.remove_prefix(1);
        return 1;
    }

private:
    // A view only, so the string handed to the constructor must outlive the source; in these tests
    // that string is the case's own bytes.
    std::string_view bytes_;
};

// Everything one read produced, including the error and the two flags. The defaulted equality
// compares all of it, so two sources can be held to the very same outcome, error text included.
struct ReadResult {
    Records records;
    std::vector<std::size_t> lines; // line on which each record starts
    std::optional<std::size_t> errorLine;
    std::string error;
    bool bom = false;
    bool crlf = false;
    bool operator==(const ReadResult&) const = default;
};

// Gives gtest a readable dump when a ReadResult comparison fails: each record with its start line
// and its cells in brackets, then the error if there was one, then the flags.
std::ostream& operator<<(std::ostream& out, const ReadResult& r)
{
    out << r.records.size() << " records";
    for (std::size_t i = 0; i < r.records.size(); ++i) {
        out << "\n  line " << r.lines[i] << ":";
        for (const std::string& cell : r.records[i])
            out << " [" << cell << "]";
    }
    if (r.errorLine)
        out << "\n  error on line " << *r.errorLine << ": " << r.error;
    return out << "\n  bom " << r.bom << ", crlf " << r.crlf;
}

// Calls next() until End or Error. Each Record is copied out cell by cell through reader[i] while
// it is current, and line() is taken at the same moment, so lines[i] matches records[i].
ReadResult readAll(ByteSource& source, std::size_t maxRecordBytes = CsvReader::kDefaultMaxRecordBytes)
{
    CsvReader reader(source, maxRecordBytes);
    ReadResult result;
    for (;;) {
        const CsvReader::Status status = reader.next();
        if (status == CsvReader::Status::End)
            break;
        // On Error, line() names the line of the fault. The records read before it stay in the
        // result, and the refusal cases count them.
        if (status == CsvReader::Status::Error) {
            result.errorLine = reader.line();
            result.error = reader.error();
            break;
        }
        std::vector<std::string> record;
        for (std::size_t i = 0; i < reader.size(); ++i)
            record.emplace_back(reader[i]);
        result.records.push_back(record);
        result.lines.push_back(reader.line());
    }
    // The flags are read after the loop, so they hold whatever the reader had seen when it
    // stopped, even if it stopped on an error.
    result.bom = reader.startedWithByteOrderMark();
    result.crlf = reader.firstLineEndedWithCrLf();
    return result;
}

// The records and start lines expected from bytes that must be read without any error.
struct GoodCase {
    const char* what;
    std::string bytes;
    Records records;
    std::vector<std::size_t> lines;
};

class CsvReadsTables : public testing::TestWithParam<GoodCase> {};

TEST_P(CsvReadsTables, InOnePieceAndByteByByte)
{
    // Both sources are built over the same bytes. The loop reads each one to the end and holds
    // them to one expectation, once in a single piece and once a byte at a time.
    const GoodCase& c = GetParam();
    StringSource whole(c.bytes);
    TrickleSource trickle(c.bytes);
    for (ByteSource* source : {static_cast<ByteSource*>(&whole), static_cast<ByteSource*>(&trickle)}) {
        const ReadResult r = readAll(*source);
        EXPECT_FALSE(r.errorLine.has_value()) << c.what << ": " << r.error;
        EXPECT_EQ(r.records, c.records) << c.what;
        EXPECT_EQ(r.lines, c.lines) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReadsTables,
    testing::Values(
        GoodCase{"LF, last line without its end",
                 "h,a\n120,20\n100,15",
                 {{"h", "a"}, {"120", "20"}, {"100", "15"}},
                 {1, 2, 3}},
        GoodCase{"CRLF", "h,a\r\n120,20\r\n", {{"h", "a"}, {"120", "20"}}, {1, 2}},
        GoodCase{"a lone CR ends a line too", "h,a\r120,20\r", {{"h", "a"}, {"120", "20"}}, {1, 2}},
        GoodCase{"empty cells, at both ends too", ",m,\n,,\n", {{"", "m", ""}, {"", "", ""}}, {1, 2}},
        GoodCase{"blanks belong to the cell", " 120 ,\t20\n", {{" 120 ", "\t20"}}, {1}},
        GoodCase{"quotes around commas, quotes and line ends",
                 "m,note\n\"1,5\",\"a \"\"b\"\"\"\n\"x\ny\",\"\"\n\"p\r\nq\",z\n",
                 {{"m", "note"}, {"1,5", "a \"b\""}, {"x\ny", ""}, {"p\r\nq", "z"}},
                 {1, 2, 3, 5}},
        GoodCase{"blank lines are no records", "\n\nh\r\n\r\n1\n\n", {{"h"}, {"1"}}, {3, 5}},
        GoodCase{"a quoted empty cell is a record", "h\n\"\"\n", {{"h"}, {""}}, {1, 2}},
        GoodCase{"Chinese and full-width text",
                 "c4,t\n\"不,集中力\",　　Ⅲ\n",
                 {{"c4", "t"}, {"不,集中力", "　　Ⅲ"}},
                 {1, 2}},
        GoodCase{"bytes that only begin like a byte-order mark are text", "\xEF\x80\x80x\n", {{"\xEF\x80\x80x"}}, {1}},
        GoodCase{"nothing at all", "", {}, {}}));

TEST(CsvReader, SkipsAByteOrderMarkAndTellsTheLineEnd)
{
    // The three-byte mark is skipped before the first cell, so the first record is h and a, not a
    // cell carrying the mark.
    const std::string bytes = "\xEF\xBB\xBFh,a\r\n1,2\n";
    for (const bool trickle : {false, true}) {
        StringSource whole(bytes);
        TrickleSource slow(bytes);
        const ReadResult r = trickle ? readAll(slow) : readAll(whole);
        EXPECT_EQ(r.records, (Records{{"h", "a"}, {"1", "2"}}));
        EXPECT_TRUE(r.bom);
        EXPECT_TRUE(r.crlf);
    }
    // crlf reports only how the first line ended. Here the first line ends in LF, so it is false
    // even though the second ends in CRLF.
    StringSource plain("h\n1\r\n");
    const ReadResult r = readAll(plain);
    EXPECT_FALSE(r.bom);
    EXPECT_FALSE(r.crlf);
}

// A case that must be refused: the line named in the error, a piece of the error text that must
// appear in it, and how many records were returned before the refusal.
struct BadCase {
    const char* what;
    std::string bytes;
    std::size_t line;
    const char* error; // part of the reason
    std::size_t recordsBefore;
};

// `text` followed by `count` times `c`.
std::string followedBy(std::string text, std::size_t count, char c)
{
    // Appends to the copy taken by value, so the caller's string is left as it was.
    text.append(count, c);
    return text;
}

// Joins count copies of text; a count of zero gives an empty string.
std::string repeated(std::string_view text, std::size_t count)
{
    std::string result;
    for (std::size_t i = 0; i < count; ++i)
        result += text;
    return result;
}

class CsvRefuses : public testing::TestWithParam<BadCase> {};

TEST_P(CsvRefuses, NamingTheLine)
{
    const BadCase& c = GetParam();
    StringSource whole(c.bytes);
    TrickleSource trickle(c.bytes);
    for (ByteSource* source : {static_cast<ByteSource*>(&whole), static_cast<ByteSource*>(&trickle)}) {
        // Every refusal case is read with a limit of 64 bytes. The cases aimed at other faults
        // stay well below it.
        const ReadResult r = readAll(*source, 64);
        // ASSERT rather than EXPECT, because the next line dereferences errorLine.
        ASSERT_TRUE(r.errorLine.has_value()) << c.what;
        EXPECT_EQ(*r.errorLine, c.line) << c.what;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": " << r.error;
        EXPECT_EQ(r.records.size(), c.recordsBefore) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRefuses,
    testing::Values(
        BadCase{"unclosed quote: the line it opened on", "h,m\n1,\"10\n2,20\n", 2, "not closed", 1},
        BadCase{"a quote inside a plain cell", "h\n12\"\n", 2, "double quote inside", 1},
        BadCase{"blank then quote", "h\n \"12\"\n", 2, "double quote inside", 1},
        BadCase{"text after the closing quote", "h\n\"12\"a\n", 2, "after the closing quote", 1},
        BadCase{"not UTF-8: the line of the bad byte", "h\n\"a\nb\xC3(\"\n", 3, "UTF-8", 1},
        BadCase{"an overlong form", "h\n\xC0\xAF\n", 2, "UTF-8", 1},
        BadCase{"a surrogate", "h\n\xED\xA0\x80\n", 2, "UTF-8", 1},
        BadCase{"a torn character at the end", "h\n\xE4\xB8", 2, "UTF-8", 1},
        BadCase{"a row beyond the limit", followedBy("h\n", 65, '1'), 2, "longer than 64", 1},
        BadCase{"a row of commas alone", followedBy("h\n", 65, ','), 2, "longer than 64", 1},
        BadCase{"a header of commas alone", followedBy("", 65, ','), 1, "longer than 64", 0},
        BadCase{"doubled quotes count as written", "h\n\"" + std::string(64, '"') + "\"\n", 2, "longer than 64", 1},
        BadCase{"cells of empty quotes", "h\n" + repeated("\"\",", 22), 2, "longer than 64", 1},
        BadCase{"an endless quoted cell stops at the limit", followedBy("\"", 1000, '\n'), 1, "longer than 64", 0}));

TEST(CsvReader, ARecordAtItsLimitAsWrittenIsRead)
{
    // 64 bytes as written, quotes and commas included; one more is refused.
    const std::string atLimit = "\"a\"\"b\"," + std::string(56, ',') + "c";
    // `"a""b",` is 7 bytes, plus 56 commas, plus c, makes 64. Each row is read followed by "\n",
    // and a 64-byte row still passes, so the line end does not count toward the limit.
    ASSERT_EQ(atLimit.size(), 64u);
    for (const std::string& row : {atLimit, atLimit + "d"}) {
        const std::string bytes = row + "\n";
        StringSource source(bytes);
        const ReadResult r = readAll(source, 64);
        // An error is expected exactly when the row passes 64 bytes, that is for the copy with d
        // appended.
        EXPECT_EQ(r.errorLine.has_value(), row.size() > 64) << row.size();
        if (!r.errorLine) {
            // The doubled quote is read back as one quote, so the first cell holds 3 bytes even
            // though it took 7 bytes to write.
            EXPECT_EQ(r.records.at(0).at(0), "a\"b");
        }
    }
}

// Commas without end after a header: the reader stops within the limit and one refill, whatever
// follows.
class CommasSource : public ByteSource {
public:
    // Hands out h and a line end, then commas, never more than is asked for. It returns 0 once
    // kTotal bytes have gone out in all. handedOut keeps count across calls, so the test can tell
    // how much the reader consumed.
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t n = std::min(size, kTotal - handedOut);
        for (std::size_t i = 0; i < n; ++i, ++handedOut)
            buffer[i] = handedOut == 0 ? 'h' : handedOut == 1 ? '\n' : ',';
        return n;
    }
    // 2 << 20 is 2097152 bytes, twice the 1048576 that the error is expected to name as the
    // default limit.
    static constexpr std::size_t kTotal = std::size_t{2} << 20;
    std::size_t handedOut = 0;
};

TEST(CsvReader, RefusesALongRowOfCommasWithoutReadingIt)
{
    CommasSource source;
    CsvReader reader(source);
    ASSERT_EQ(reader.next(), CsvReader::Status::Record);
    EXPECT_EQ(reader.next(), CsvReader::Status::Error);
    EXPECT_EQ(reader.line(), 2u);
    EXPECT_NE(reader.error().find("longer than 1048576 bytes"), std::string::npos) << reader.error();
    // The bound allows 131072 bytes past the limit. The reader must stop long before the 2097152
    // bytes on offer, rather than consuming the row to its end.
    EXPECT_LE(source.handedOut, CsvReader::kDefaultMaxRecordBytes + (std::size_t{1} << 17));
}

TEST(CsvReader, StaysInErrorOnceRefused)
{
    // Text after a closing quote makes the first record fail. The second call must still report
    // Error and must not go on to read h.
    StringSource source("\"a\"b\nh\n");
    CsvReader reader(source);
    EXPECT_EQ(reader.next(), CsvReader::Status::Error);
    EXPECT_EQ(reader.next(), CsvReader::Status::Error);
}

struct PathCase {
    const char* what;
    std::string bytes;
    std::size_t limit; // the longest record allowed
    Records records;   // read before the end or the error
    // Empty when the case must end without an error.
    std::optional<std::size_t> errorLine;
};

// A line held whole in the reader's buffer is read in one pass; any other goes the general way,
// which a reader fed one byte at a time always takes. Both must agree on every input, wherever the
// buffer ends: on the switch from one to the other in the middle of a record, on a quote, a CR or
// a byte above ASCII just after a run of plain bytes, and on a record at its limit.
class CsvPaths : public testing::TestWithParam<PathCase> {};

TEST_P(CsvPaths, ReadTheSameWhereverTheBufferEnds)
{
    const PathCase& c = GetParam();
    TrickleSource trickle(c.bytes);
    // The byte-at-a-time read is checked against the case's expectations and then serves as the
    // reference. Every other way of cutting the input must give an equal ReadResult, flags and
    // error text included.
    const ReadResult general = readAll(trickle, c.limit);
    EXPECT_EQ(general.records, c.records) << c.what << "\n" << general;
    EXPECT_EQ(general.errorLine, c.errorLine) << c.what << "\n" << general;
    StringSource whole(c.bytes);
    EXPECT_EQ(readAll(whole, c.limit), general) << c.what << ", in one piece";
    // Piece size 1 is already covered by the trickle read, so the sizes start at 2 and go up to
    // the whole length.
    for (std::size_t piece = 2; piece <= c.bytes.size(); ++piece) {
        PieceSource pieces(c.bytes, piece);
        EXPECT_EQ(readAll(pieces, c.limit), general) << c.what << ", in pieces of " << piece;
    }
}

// The default limit, far above every case that uses it, so it never triggers there.
constexpr std::size_t kNoLimit = CsvReader::kDefaultMaxRecordBytes;

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvPaths,
    testing::Values(
        PathCase{"plain lines, the last without its end",
                 "h,a,b\n12345678,1234567,123456789\n,,\n1,2,3",
                 kNoLimit,
                 {{"h", "a", "b"}, {"12345678", "1234567", "123456789"}, {"", "", ""}, {"1", "2", "3"}}},
        PathCase{"CRLF, LF and lone CR mixed",
                 "a,b\r\n1234567890,2\r3,4\n5,6\r\n\r7,8\r",
                 kNoLimit,
                 {{"a", "b"}, {"1234567890", "2"}, {"3", "4"}, {"5", "6"}, {"7", "8"}}},
        PathCase{"blank lines between plain ones", "a\n\n\r\n\r1\n\n2\r\n", kNoLimit, {{"a"}, {"1"}, {"2"}}},
        PathCase{"a quoted cell after a run of plain bytes",
                 "a,b\n123456789012,\"x,\"\"y\"\"\"\n1234567,\"p\r\nq\"\n9,9\n",
                 kNoLimit,
                 {{"a", "b"}, {"123456789012", "x,\"y\""}, {"1234567", "p\r\nq"}, {"9", "9"}}},
        PathCase{"a quote at the start of an eight-byte word, inside a plain cell",
                 "a\n1\n12345678\"\n",
                 kNoLimit,
                 {{"a"}, {"1"}},
                 3},
        PathCase{"text after the closing quote", "a\n\"12345678\"9\n", kNoLimit, {{"a"}}, 2},
        PathCase{"blanks and tabs, below the comma, inside plain cells",
                 "a b,c\td\n 1234567 ,\t\t\n",
                 kNoLimit,
                 {{"a b", "c\td"}, {" 1234567 ", "\t\t"}}},
        PathCase{"Chinese after a run of plain bytes",
                 "m,t\n12345678,集中力\n不,1234567890\n",
                 kNoLimit,
                 {{"m", "t"}, {"12345678", "集中力"}, {"不", "1234567890"}}},
        PathCase{"a byte that is not UTF-8 after a run of plain bytes",
                 "m\n1\n12345678\xC3(\n2\n",
                 kNoLimit,
                 {{"m"}, {"1"}},
                 3},
        PathCase{
            "a torn character at the end of a plain line", "m\n1\n1234567890\xE4\xB8\n", kNoLimit, {{"m"}, {"1"}}, 3},
        PathCase{"a byte that is never UTF-8 after a quoted line end",
                 "m\n\"a\nb\",c\n\xFF\n",
                 kNoLimit,
                 {{"m"}, {"a\nb", "c"}},
                 4},
        PathCase{
            "a byte-order mark, then plain lines", "\xEF\xBB\xBFh,a\r\n1,2\r\n", kNoLimit, {{"h", "a"}, {"1", "2"}}},
        PathCase{"the start of a byte-order mark is text",
                 "\xEF\xBB\x80x,1\n2,3\n",
                 kNoLimit,
                 {{"\xEF\xBB\x80x", "1"}, {"2", "3"}}},
        PathCase{"rows wider than the header, then as wide",
                 "h\n1,2,3,4,5,6,7,8,9,10\n1,2,3,4,5,6,7,8,9,10\n1\n",
                 kNoLimit,
                 {{"h"},
                  {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
                  {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
                  {"1"}}},
        PathCase{"records at their limit, commas counted",
                 "h\n1234567,12345678\r\n,,,,,,,,,,,,,,,,\n1234567890123456\r",
                 16,
                 {{"h"},
                  {"1234567", "12345678"},
                  {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
                  {"1234567890123456"}}},
        PathCase{"a record one byte over its limit",
                 "h\n1234567,12345678\n1234567,123456789\n",
                 16,
                 {{"h"}, {"1234567", "12345678"}},
                 3},
        PathCase{"a line without its end, over the limit", "h\n12345678901234567", 16, {{"h"}}, 2}));

// The writer's rule, one cell at a time: quotes around a cell holding a comma, a quote, CR or LF,
// with each quote inside doubled.
std::string quotedIfNeeded(std::string_view cell)
{
    // A cell with none of comma, quote, CR or LF is returned unchanged. Otherwise it is wrapped in
    // quotes with each quote doubled, so a"b becomes "a""b". An empty cell is returned empty as
    // well; the test handles a record of one empty cell on its own.
    if (cell.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(cell);
    std::string quoted = "\"";
    for (const char c : cell) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Cells of every length up to 20 with each kind of byte at each place, the bytes next to the
// comma among them, in short records and in one longer than the writer's buffer, so that cells
// fall on every place where the buffer fills and is handed on. Written a cell at a time, and a
// record at a time as the reader holds it (after one cell of its own every other time).
TEST(CsvWriter, QuotesEveryCellByTheRuleWhereverItsBufferFills)
{
    // Records made only of empty cells, one to three of them, plus an empty cell followed by x.
    Records records{{""}, {"", ""}, {"", "", ""}, {"", "x"}};
    Records::value_type longRecord;
    // For each of the 11 bytes and each length from 1 to 20, one record holds a cell with the byte
    // at every position, then a plain cell and an empty one. Another record holds the byte alone,
    // repeated. Blanks, tabs, \x7F and \xE4 are among the bytes that need no quotes.
    for (const char odd : {',', '"', '\r', '\n', ' ', '\t', '+', '-', '.', '\x7F', '\xE4'}) {
        for (std::size_t length = 1; length <= 20; ++length) {
            Records::value_type record;
            for (std::size_t at = 0; at < length; ++at) {
                std::string cell(length, '7');
                cell[at] = odd;
                record.push_back(cell);
            }
            record.push_back(std::string(length, 'x'));
            record.push_back("");
            // Each length adds length + 2 cells. Lengths 1 to 20 add 250 cells per byte, so the
            // long record ends up with 2750 cells.
            longRecord.insert(longRecord.end(), record.begin(), record.end());
            records.push_back(record);
            records.push_back({std::string(length, odd)});
        }
    }
    for (int i = 0; i < 3; ++i)
        records.push_back(longRecord);

    // Keeps every byte it is given and counts the calls, and always reports success.
    struct CountingSink : ByteSink {
        std::string text;
        std::size_t writes = 0;
        bool write(std::string_view bytes) override
        {
            ++writes;
            text.append(bytes);
            return true;
        }
    };
    std::string expected, expectedWhole;
    CountingSink byCell, byRecord;
    {
        // The writers live only inside this block, and the checks after it expect every byte to be
        // in the sinks by then.
        CsvWriter cellWriter(byCell), recordWriter(byRecord);
        for (int repeat = 0; repeat < 3; ++repeat) {
            for (std::size_t r = 0; r < records.size(); ++r) {
                const auto& record = records[r];
                std::string line;
                for (std::size_t i = 0; i < record.size(); ++i) {
                    cellWriter.cell(record[i]);
                    line += i > 0 ? "," : "";
                    line += quotedIfNeeded(record[i]);
                }
                cellWriter.endRecord();
                // A record of one empty cell would otherwise be a blank line, which the reader
                // skips, so it is expected as "". Two empty cells are written as a lone comma.
                expected += (line.empty() ? "\"\"" : line) + "\n";

                // As the reader holds a record: the cells with a comma after each.
                std::string text;
                // The record in the reader's layout: each cell followed by a comma, with ends
                // holding the offset where each cell stops. For {"", "x"} the text is ",x," and
                // ends is {0, 2}.
                std::vector<std::size_t> ends;
                for (const std::string& cell : record) {
                    text += cell;
                    ends.push_back(text.size());
                    text += ',';
                }
                // Flips with both r and repeat, so each record is written with and without a cell
                // of the writer's own in front of it.
                const bool ownCell = (r + repeat) % 2 == 1;
                if (ownCell)
                    recordWriter.cell("o");
                recordWriter.cells(CsvRecord(text, ends.data(), ends.size()));
                recordWriter.endRecord();
                // With a leading o, even a record of one empty cell gives "o,", a line that is not
                // empty, so no "" is expected for it.
                expectedWhole += (ownCell ? "o," + line : line.empty() ? "\"\"" : line) + "\n";
            }
        }
    }
    // More than 3 writes means the writer handed its buffer to the sink several times, not once at
    // the end.
    EXPECT_GT(byCell.writes, 3u) << "the buffer should have been handed on several times";
    EXPECT_EQ(byCell.text, expected);
    EXPECT_EQ(byRecord.text, expectedWhole);
}

// Writes the records with the writer scoped to the block, so the text is read only after the
// writer's life has ended. With crlf set, lines end in CRLF.
std::string written(const Records& records, bool crlf = false)
{
    StringSink sink;
    {
        CsvWriter writer(sink, crlf);
        for (const auto& record : records) {
            for (const std::string& cell : record)
                writer.cell(cell);
            writer.endRecord();
        }
    }
    return sink.text;
}

TEST(CsvWriter, QuotesOnlyWhatMustBe)
{
    // Blanks, empty cells and Chinese text are written bare; only a comma, a quote, CR or LF
    // brings quotes.
    EXPECT_EQ(written({{"120", " 20 ", "", "单筋计算", "ho= 465 "}}), "120, 20 ,,单筋计算,ho= 465 \n");
    EXPECT_EQ(written({{"1,5", "a\"b", "x\ny", "p\rq"}}), "\"1,5\",\"a\"\"b\",\"x\ny\",\"p\rq\"\n");
    EXPECT_EQ(written({{"a", "b"}, {"c", "d"}}, true), "a,b\r\nc,d\r\n");
    EXPECT_EQ(written({{""}, {"", ""}}), "\"\"\n,\n");
}

TEST(CsvWriter, WhatItWritesReadsBackTheSame)
{
    // Cells made of quotes and line-end bytes alone, blanks at either end, and a record of one
    // empty cell. All of them must come back unchanged.
    const Records records{
        {"", "\"", "\"\"", ",", "\n", "\r\n", "\r"},
        {" lead", "trail ", "不,集中力", "a\"b,c\nd"},
        {""},
    };
    // Written both ways. A CR or CRLF inside a quoted cell must survive even when the records
    // themselves end in CRLF.
    for (const bool crlf : {false, true}) {
        const std::string bytes = written(records, crlf);
        StringSource source(bytes);
        const ReadResult r = readAll(source);
        EXPECT_FALSE(r.errorLine.has_value()) << r.error;
        EXPECT_EQ(r.records, records);
    }
}

TEST(CsvWriter, ReportsASinkThatFails)
{
    // Refuses every write, so the failure can only show up as the value returned by flush.
    struct FailingSink : ByteSink {
        bool write(std::string_view) override { return false; }
    } sink;
    CsvWriter writer(sink);
    writer.cell("x");
    writer.endRecord();
    EXPECT_FALSE(writer.flush());
}

} // namespace
} // namespace zentorra::batch

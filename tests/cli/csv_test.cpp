// Reading and writing tables as CSV: what a spreadsheet or a hand-written file holds, what is
// refused and on which line, and that what is written reads back the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cli/csv.h"

namespace zentorra::batch {
namespace {

using Records = std::vector<std::vector<std::string>>;

// Hands out the bytes one at a time, so that every rule is also met across the reader's refills.
class TrickleSource : public ByteSource {
public:
    explicit TrickleSource(std::string_view bytes) : bytes_(bytes) {}
    std::size_t read(char* buffer, std::size_t) override
    {
        if (bytes_.empty())
            return 0;
        buffer[0] = bytes_.front();
        bytes_.remove_prefix(1);
        return 1;
    }

private:
    std::string_view bytes_;
};

struct ReadResult {
    Records records;
    std::vector<std::size_t> lines; // line on which each record starts
    std::optional<std::size_t> errorLine;
    std::string error;
    bool bom = false;
    bool crlf = false;
};

ReadResult readAll(ByteSource& source, std::size_t maxRecordBytes = CsvReader::kDefaultMaxRecordBytes)
{
    CsvReader reader(source, maxRecordBytes);
    ReadResult result;
    for (;;) {
        const CsvReader::Status status = reader.next();
        if (status == CsvReader::Status::End)
            break;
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
    result.bom = reader.startedWithByteOrderMark();
    result.crlf = reader.firstLineEndedWithCrLf();
    return result;
}

struct GoodCase {
    const char* what;
    std::string bytes;
    Records records;
    std::vector<std::size_t> lines;
};

class CsvReadsTables : public testing::TestWithParam<GoodCase> {};

TEST_P(CsvReadsTables, InOnePieceAndByteByByte)
{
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
    const std::string bytes = "\xEF\xBB\xBFh,a\r\n1,2\n";
    for (const bool trickle : {false, true}) {
        StringSource whole(bytes);
        TrickleSource slow(bytes);
        const ReadResult r = trickle ? readAll(slow) : readAll(whole);
        EXPECT_EQ(r.records, (Records{{"h", "a"}, {"1", "2"}}));
        EXPECT_TRUE(r.bom);
        EXPECT_TRUE(r.crlf);
    }
    StringSource plain("h\n1\r\n");
    const ReadResult r = readAll(plain);
    EXPECT_FALSE(r.bom);
    EXPECT_FALSE(r.crlf);
}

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
    text.append(count, c);
    return text;
}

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
        const ReadResult r = readAll(*source, 64);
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
    ASSERT_EQ(atLimit.size(), 64u);
    for (const std::string& row : {atLimit, atLimit + "d"}) {
        const std::string bytes = row + "\n";
        StringSource source(bytes);
        const ReadResult r = readAll(source, 64);
        EXPECT_EQ(r.errorLine.has_value(), row.size() > 64) << row.size();
        if (!r.errorLine) {
            EXPECT_EQ(r.records.at(0).at(0), "a\"b");
        }
    }
}

// Commas without end after a header: the reader stops within the limit and one refill, whatever
// follows.
class CommasSource : public ByteSource {
public:
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t n = std::min(size, kTotal - handedOut);
        for (std::size_t i = 0; i < n; ++i, ++handedOut)
            buffer[i] = handedOut == 0 ? 'h' : handedOut == 1 ? '\n' : ',';
        return n;
    }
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
    EXPECT_LE(source.handedOut, CsvReader::kDefaultMaxRecordBytes + (std::size_t{1} << 17));
}

TEST(CsvReader, StaysInErrorOnceRefused)
{
    StringSource source("\"a\"b\nh\n");
    CsvReader reader(source);
    EXPECT_EQ(reader.next(), CsvReader::Status::Error);
    EXPECT_EQ(reader.next(), CsvReader::Status::Error);
}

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
    EXPECT_EQ(written({{"120", " 20 ", "", "单筋计算", "ho= 465 "}}), "120, 20 ,,单筋计算,ho= 465 \n");
    EXPECT_EQ(written({{"1,5", "a\"b", "x\ny", "p\rq"}}), "\"1,5\",\"a\"\"b\",\"x\ny\",\"p\rq\"\n");
    EXPECT_EQ(written({{"a", "b"}, {"c", "d"}}, true), "a,b\r\nc,d\r\n");
    EXPECT_EQ(written({{""}, {"", ""}}), "\"\"\n,\n");
}

TEST(CsvWriter, WhatItWritesReadsBackTheSame)
{
    const Records records{
        {"", "\"", "\"\"", ",", "\n", "\r\n", "\r"},
        {" lead", "trail ", "不,集中力", "a\"b,c\nd"},
        {""},
    };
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

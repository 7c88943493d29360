// Tables as Chinese spreadsheet programs save them: GB18030 told from UTF-8 by the text, from a file
// (read twice) and from a pipe (held while deciding) alike, and text that is neither refused at its
// line.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "table/encoding.h"
#include "tests/cli/fixture.h"

namespace zentorra::batch {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr const char* kNoConverter = "this system has no GB18030 converter (Wine lacks code page 54936)";

// A pipe: a few bytes at a time, in pieces of changing length, and no second reading.
class PipeSource : public ByteSource {
public:
    explicit PipeSource(std::string_view bytes) : bytes_(bytes) {}
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t n = std::min({size, bytes_.size(), std::size_t{1} + (calls_++ % 7)});
        std::memcpy(buffer, bytes_.data(), n);
        bytes_.remove_prefix(n);
        return n;
    }

private:
    std::string_view bytes_;
    std::size_t calls_ = 0;
};

enum class Route { File, Pipe };

struct CommandRun {
    int status;
    std::string output;
    std::string error;
};

CommandRun runWith(Route route, std::vector<std::string_view> args, std::string_view input)
{
    StringSource file(input);
    PipeSource pipe(input);
    StringSink sink;
    CommandRun run;
    run.status = runCommand(args, route == Route::File ? static_cast<ByteSource&>(file) : pipe, sink, run.error);
    run.output = sink.text;
    return run;
}

std::string withBom(std::string_view text)
{
    if (text.starts_with(kBom))
        text.remove_prefix(kBom.size());
    return std::string(kBom) + std::string(text);
}

class Gb18030Twins : public testing::TestWithParam<std::tuple<const char*, Route>> {};

// Each fixture saved in GB18030 (the slab's with GB18030's own byte-order mark) gives the answer of
// its UTF-8 original, in UTF-8 with a byte-order mark, told from the text or forced.
TEST_P(Gb18030Twins, AnswerAsTheirUtf8Original)
{
    if (!gb18030Available())
        GTEST_SKIP() << kNoConverter;
    const auto [calc, route] = GetParam();
    const std::string twin = fixture("batch_" + std::string(calc) + ".gb18030.csv");
    const std::string expected = withBom(fixture("batch_" + std::string(calc) + ".expected.csv"));
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{calc}, std::vector<std::string_view>{"--encoding", "gb18030", calc}}) {
        const CommandRun run = runWith(route, args, twin);
        EXPECT_EQ(run.status, kExitDone) << run.error;
        EXPECT_EQ(run.output, expected);
    }
    const CommandRun forcedWrong = runWith(route, {calc, "--encoding=UTF-8"}, twin);
    EXPECT_EQ(forcedWrong.status, kExitUnusable);
    EXPECT_TRUE(forcedWrong.error.ends_with(": the text is not UTF-8")) << forcedWrong.error;
}

INSTANTIATE_TEST_SUITE_P(EveryCalc, Gb18030Twins,
                         testing::Combine(testing::Values("slab", "beam", "beam-given", "flange", "tbeam", "shear"),
                                          testing::Values(Route::File, Route::Pipe)));

// A short member table in GBK whose Chinese happens to be valid UTF-8 (水闸, 墙, 一, 十, 小闸台) is
// read as GBK, not as Latin and Armenian letters: its answer is its UTF-8 original's.
TEST(ShortGbkTables, AnswerAsTheirUtf8Original)
{
    if (!gb18030Available())
        GTEST_SKIP() << kNoConverter;
    const std::string original = fixture("members_slab.csv");
    const CommandRun utf8 = runWith(Route::File, {"slab"}, original);
    ASSERT_EQ(utf8.status, kExitDone) << utf8.error;
    ASSERT_NE(utf8.output.find("小闸台"), std::string::npos);
    for (const Route route : {Route::File, Route::Pipe}) {
        const CommandRun run = runWith(route, {"slab"}, fixture("members_slab.gbk.csv"));
        EXPECT_EQ(run.status, kExitDone) << run.error;
        EXPECT_EQ(run.output, withBom(utf8.output));
    }
}

// A table saved as "Unicode text" (UTF-16 with its byte-order mark, either byte order) answers as
// its UTF-8 original; a lone surrogate is refused, not misread. GB2312 names GB18030.
TEST(Utf16Tables, AnswerAsTheirUtf8Original)
{
    const std::string expected = withBom(fixture("batch_slab.expected.csv"));
    std::string bigEndian = "\xFE\xFF";
    const std::string littleEndian = fixture("batch_slab.utf16.csv");
    for (std::size_t i = 2; i + 1 < littleEndian.size(); i += 2)
        bigEndian += std::string{littleEndian[i + 1], littleEndian[i]};
    for (const std::string& table : {littleEndian, bigEndian}) {
        for (const Route route : {Route::File, Route::Pipe}) {
            const CommandRun run = runWith(route, {"slab"}, table);
            EXPECT_EQ(run.status, kExitDone) << run.error;
            EXPECT_EQ(run.output, expected);
        }
    }
    const CommandRun lone = runWith(Route::Pipe, {"slab"}, std::string("\xFF\xFEm\0\n\0\x00\xD8\n\0", 10));
    EXPECT_EQ(lone.status, kExitUnusable);
    Encoding encoding = Encoding::Utf8;
    EXPECT_TRUE(encodingNamed("GB2312", encoding));
    EXPECT_EQ(encoding, Encoding::Gb18030);
}

struct DecodeCase {
    const char* what;
    std::vector<std::string_view> args;
    std::string input;
    int status;
    std::string output; // the answer, or what was written before the refusal
    std::string error;
    bool needsGb18030 = true;
};

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesTheSameAnswerFromAFileOrAPipe)
{
    const DecodeCase& c = GetParam();
    if (c.needsGb18030 && !gb18030Available())
        GTEST_SKIP() << kNoConverter;
    for (const Route route : {Route::File, Route::Pipe}) {
        const CommandRun run = runWith(route, c.args, c.input);
        const char* from = route == Route::File ? "file" : "pipe";
        EXPECT_EQ(run.status, c.status) << c.what << ", " << from;
        EXPECT_EQ(run.output, c.output) << c.what << ", " << from;
        EXPECT_EQ(run.error, c.error) << c.what << ", " << from;
    }
}

const std::string kSlabHeader = "m,C1,C2,y,r,x,fault,verdict,failed-checks,bars,bars-area\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Decoding,
    testing::Values(
        DecodeCase{"UTF-8 stays as it is",
                   {"slab"},
                   "m,C1,C2\n1,C20,Ⅰ\n",
                   0,
                   kSlabHeader + "1,C20,Ⅰ,0.081,0.957,-143,,fails,h0-positive;bars-enough,,\n",
                   "",
                   false},
        DecodeCase{"GBK gains a byte-order mark",
                   {"slab"},
                   "m,C1,C2\n1,C20,\xA2\xF1\n",
                   0,
                   withBom(kSlabHeader + "1,C20,Ⅰ,0.081,0.957,-143,,fails,h0-positive;bars-enough,,\n")},
        DecodeCase{"GB18030's own mark becomes one mark",
                   {"slab"},
                   "\x84\x31\x95\x33m,C1,C2\n1,C20,\xA2\xF1\n",
                   0,
                   withBom(kSlabHeader + "1,C20,Ⅰ,0.081,0.957,-143,,fails,h0-positive;bars-enough,,\n")},
        // 模 and 职 in GB18030 happen to be valid UTF-8 (ģ, ְ); 是 is not.
        DecodeCase{"GB18030 that starts like UTF-8",
                   {"slab"},
                   "m\n\xC4\xA3\xD6\xB0\xCA\xC7\n",
                   0,
                   withBom("m,y,r,x,fault,verdict,failed-checks,bars,bars-area\n模职是,,,,type-mismatch,,,,\n")},
        // 水闸 in GBK (CB AE D5 A2) is valid UTF-8 too, as ˮբ; Škoda, αs, ² and Łódź are UTF-8 text.
        DecodeCase{"short GBK that is valid UTF-8",
                   {"slab"},
                   "m\n\xCB\xAE\xD5\xA2\n",
                   0,
                   withBom("m,y,r,x,fault,verdict,failed-checks,bars,bars-area\n水闸,,,,type-mismatch,,,,\n")},
        DecodeCase{
            "UTF-8 of other scripts stays UTF-8",
            {"slab"},
            "m\nŠkoda\nαs\nm²\nŁódź\n",
            0,
            "m,y,r,x,fault,verdict,failed-checks,bars,bars-area\nŠkoda,,,,type-mismatch,,,,\nαs,,,,type-mismatch,,,,\n"
            "m²,,,,type-mismatch,,,,\nŁódź,,,,type-mismatch,,,,\n",
            "",
            false},
        DecodeCase{"a mark of UTF-8 settles it",
                   {"slab"},
                   "\xEF\xBB\xBFm\n1\n\xCA\xC7\n",
                   2,
                   withBom("m,y,r,x,fault,verdict,failed-checks,bars,bars-area\n1,,,,division-by-zero,,,,\n"),
                   "line 3: the text is not UTF-8, though the table began as UTF-8 (--encoding gb18030 reads it as "
                   "GB18030)",
                   false},
        DecodeCase{"neither, after good rows",
                   {"slab"},
                   "m\r\n1\r\n\r\n\x80\r\n",
                   2,
                   withBom("m,y,r,x,fault,verdict,failed-checks,bars,bars-area\r\n1,,,,division-by-zero,,,,\r\n"),
                   "line 4: the text is neither UTF-8 nor GB18030"},
        DecodeCase{"a character cut off at the end",
                   {"slab"},
                   "m\n1\n\xA2",
                   2,
                   withBom("m,y,r,x,fault,verdict,failed-checks,bars,bars-area\n1,,,,division-by-zero,,,,\n"),
                   "line 3: the text is neither UTF-8 nor GB18030"},
        DecodeCase{"neither, inside a quoted cell over two lines",
                   {"slab"},
                   "m\n\"1\n\xFF\"\n",
                   2,
                   withBom("m,y,r,x,fault,verdict,failed-checks,bars,bars-area\n"),
                   "line 3: the text is neither UTF-8 nor GB18030"},
        DecodeCase{"an earlier fault of the table is named first",
                   {"slab"},
                   "m\n1,2\n\xFF\n",
                   2,
                   withBom("m,y,r,x,fault,verdict,failed-checks,bars,bars-area\n"),
                   "line 2: 2 cells where the header has 1"},
        DecodeCase{
            "neither, in the header", {"slab"}, "m,\xFF\n", 2, "", "line 1: the text is neither UTF-8 nor GB18030"},
        DecodeCase{"UTF-8 forced on GBK",
                   {"--encoding", "utf-8", "slab"},
                   "m\n1\n\xCA\xC7\n",
                   2,
                   "m,y,r,x,fault,verdict,failed-checks,bars,bars-area\n1,,,,division-by-zero,,,,\n",
                   "line 3: the text is not UTF-8",
                   false},
        // 是 in UTF-8 is E6 98 AF: E6 98 is a GB18030 character, AF before a line end is none.
        DecodeCase{"GB18030 forced on UTF-8",
                   {"--encoding=gbk", "slab"},
                   "m\n1\n是\n",
                   2,
                   withBom("m,y,r,x,fault,verdict,failed-checks,bars,bars-area\n1,,,,division-by-zero,,,,\n"),
                   "line 3: the text is not GB18030"},
        DecodeCase{"plain ASCII forced either way",
                   {"--encoding", "GB18030", "slab"},
                   "m\n1\n",
                   0,
                   withBom("m,y,r,x,fault,verdict,failed-checks,bars,bars-area\n1,,,,division-by-zero,,,,\n")},
        DecodeCase{"no name", {"slab", "--encoding"}, "m\n", 2, "", "--encoding needs a name: utf-8 or gb18030", false},
        DecodeCase{"an unknown name",
                   {"--encoding", "latin1", "slab"},
                   "m\n",
                   2,
                   "",
                   "unknown encoding \"latin1\" (utf-8 or gb18030)",
                   false},
        DecodeCase{"given twice",
                   {"--encoding=gbk", "--encoding=gbk", "slab"},
                   "m\n",
                   2,
                   "",
                   "--encoding is given twice",
                   false}));

// The decision rests on the bytes alone, never on how the stream happens to be cut into pieces: a
// byte UTF-8 does not allow decides for GB18030 only when it starts inside the window.
TEST(EncodingSniffer, DecidesTheSameWhateverThePieces)
{
    const std::size_t window = EncodingSniffer::kWindowBytes;
    struct Case {
        const char* what;
        std::string bytes;
        Encoding encoding;
    };
    const std::string ascii(1000, 'a');
    const std::vector<Case> cases{
        {"plain ASCII", ascii, Encoding::Utf8},
        {"valid UTF-8", ascii + "是" + ascii, Encoding::Utf8},
        {"the last byte of the window invalid", ascii + "\xC3\xA9" + std::string(window - 3, 'a') + "\xFF",
         Encoding::Gb18030},
        {"the first byte after the window invalid", ascii + "\xC3\xA9" + std::string(window - 2, 'a') + "\xFF",
         Encoding::Utf8},
        {"a sequence across the window's end, cut short", "\xC3\xA9" + std::string(window - 3, 'a') + "\xE6\x98" + "a",
         Encoding::Gb18030},
        {"a sequence across the window's end, whole", "\xC3\xA9" + std::string(window - 3, 'a') + "\xE6\x98\xAF",
         Encoding::Utf8},
        {"a sequence cut off by the end", ascii + "\xE6\x98", Encoding::Gb18030},
        {"a mark of UTF-8 before GBK", "\xEF\xBB\xBF\xCA\xC7", Encoding::Utf8},
    };
    for (const Case& c : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}, c.bytes.size()}) {
            EncodingSniffer sniffer;
            for (std::size_t at = 0; at < c.bytes.size() && !sniffer.decided(); at += piece)
                sniffer.feed(std::string_view(c.bytes).substr(at, piece));
            sniffer.finish();
            EXPECT_EQ(sniffer.encoding(), c.encoding) << c.what << ", pieces of " << piece;
        }
    }
}

std::string decodedThrough(ByteSource& raw, Encoding encoding, bool& reachedBadText)
{
    DecodingSource decoded(raw, encoding);
    std::string text;
    char buffer[100];
    for (std::size_t n; (n = decoded.read(buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    reachedBadText = decoded.reachedBadText();
    return text;
}

// Streams of ASCII, Chinese in either encoding and stray bytes, in pieces of every size: the
// reader gets UTF-8 and nothing else, with one byte that is never UTF-8 at the end when the
// stream held text of neither, the same from a file as from a pipe; UTF-8 comes through untouched,
// GB18030 as its text behind a byte-order mark.
TEST(Decoding, GivesUtf8OrStopsWhateverTheBytes)
{
    if (!gb18030Available())
        GTEST_SKIP() << kNoConverter;
    const std::string utf8Pieces[] = {"a", ",", "\n", "\r\n", "\"", "是", "Ⅱ", "φ8", "\xEF\xBB\xBF"};
    const std::string gbPieces[] = {"a", ",", "\n", "\r\n", "\xCA\xC7", "\xA2\xF2", "\xC4\xA3", "\x84\x31\x95\x33"};
    const std::string strays[] = {"\x80", "\xFF", "\xE6\x98", "\xCA", "\xC0\x80"};
    unsigned seed = 2024;
    const auto next = [&seed](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (int trial = 0; trial < 600; ++trial) {
        const int kind = trial % 3; // UTF-8, GB18030, either with a stray byte sequence
        std::string input;
        const unsigned length = 1 + next(40);
        for (unsigned i = 0; i < length; ++i)
            input += kind == 1 ? gbPieces[next(std::size(gbPieces))] : utf8Pieces[next(std::size(utf8Pieces))];
        if (kind == 2)
            input.insert(next(static_cast<unsigned>(input.size()) + 1), strays[next(std::size(strays))]);

        bool fromFileBad = false, fromPipeBad = false;
        StringSource file(input);
        PipeSource pipe(input);
        const std::string fromFile = decodedThrough(file, Encoding::Detect, fromFileBad);
        const std::string fromPipe = decodedThrough(pipe, Encoding::Detect, fromPipeBad);
        ASSERT_EQ(fromFile, fromPipe) << "trial " << trial;
        ASSERT_EQ(fromFileBad, fromPipeBad) << "trial " << trial;
        std::size_t badAt = 0;
        const std::string_view text = std::string_view(fromFile).substr(0, fromFile.size() - (fromFileBad ? 1 : 0));
        ASSERT_TRUE(isUtf8(text, badAt)) << "trial " << trial << " at " << badAt;
        if (fromFileBad) {
            ASSERT_EQ(fromFile.back(), '\xFF') << "trial " << trial;
        }
        if (kind == 0) {
            ASSERT_EQ(fromFile, input) << "trial " << trial;
        }
        // GB18030 text that is no UTF-8 (模 alone would pass for UTF-8, and reads as such).
        if (kind == 1 && !isUtf8(input, badAt)) {
            ASSERT_FALSE(fromFileBad) << "trial " << trial;
            ASSERT_TRUE(fromFile.starts_with(kBom)) << "trial " << trial;
        }
    }
}

// UTF-8 goes to the reader unchanged up to the first sequence that is not, then the byte that
// never is, and the line named is that sequence's, however the stream arrives and however much
// the reader asks for at a time: characters and CRLF cut by the end of a read, a stray byte right
// after one, a character torn by the end of the stream.
TEST(Decoding, Utf8ComesThroughOrStopsAtItsLineWhateverThePieces)
{
    const std::string inputs[] = {
        "m,C1\r\n1,C20\r\n2,C25\n",   "m,t\n1,是\r\n2,集中力\r3,Ⅱ\n", "m\r\n1\r\n\r\n2,\xCA\xC7\n3\n",
        "m\n\xEF\xBB\xBF\r\r\n1\x80", "m\r\n1\r\n\xE6\x98",           "\xFF",
    };
    for (const std::string& input : inputs) {
        std::size_t badAt = input.size();
        const bool bad = !isUtf8(input, badAt);
        std::size_t line = 1;
        for (std::size_t i = 0; i < badAt; ++i)
            if (input[i] == '\r' || (input[i] == '\n' && (i == 0 || input[i - 1] != '\r')))
                ++line;
        const std::string expected = input.substr(0, badAt) + (bad ? "\xFF" : "");
        for (const std::size_t piece : {1, 2, 3, 4, 5, 7, 13, 1 << 16}) {
            for (const std::size_t asked : {1, 3, 4, 7, 1 << 16}) {
                PieceSource raw(input, piece);
                DecodingSource decoded(raw, Encoding::Utf8);
                std::string text;
                std::vector<char> buffer(asked);
                for (std::size_t n; (n = decoded.read(buffer.data(), asked)) > 0;)
                    text.append(buffer.data(), n);
                const std::string where = "pieces of " + std::to_string(piece) + ", reads of " + std::to_string(asked);
                EXPECT_EQ(text, expected) << where;
                EXPECT_EQ(decoded.reachedBadText(), bad) << where;
                if (bad) {
                    EXPECT_EQ(decoded.describe(), "line " + std::to_string(line) + ": the text is not UTF-8") << where;
                }
            }
        }
    }
}

// A table whose reading fails part way, wherever that is (inside a character, a CRLF or a quoted
// cell too) and however the reads before were cut: the command stops unusable, the same way for
// every cut, and a failure after the last byte names the line after the last row.
TEST(Decoding, AReadThatFailsStopsTheTableWhereverItFails)
{
    class FailingSource : public ByteSource {
    public:
        FailingSource(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
        std::size_t read(char* buffer, std::size_t size) override
        {
            if (bytes_.empty()) {
                failed_ = true;
                return 0;
            }
            const std::size_t n = std::min({size, piece_, bytes_.size()});
            std::memcpy(buffer, bytes_.data(), n);
            bytes_.remove_prefix(n);
            return n;
        }
        bool failed() const override { return failed_; }

    private:
        std::string_view bytes_;
        std::size_t piece_;
        bool failed_ = false;
    };
    const std::string table = "m,C1,C2\r\n1,C20,Ⅰ\r\n\"2\",C25,\"I\r\nI\"\r\n3,C30,I\r\n";
    for (std::size_t failAt = 0; failAt <= table.size(); ++failAt) {
        CommandRun first;
        for (const std::size_t piece : {1, 2, 5, 1 << 16}) {
            FailingSource source(std::string_view(table).substr(0, failAt), piece);
            StringSink sink;
            CommandRun run;
            run.status = runCommand(std::vector<std::string_view>{"slab"}, source, sink, run.error);
            run.output = sink.text;
            EXPECT_EQ(run.status, kExitUnusable) << "failing at " << failAt << ", reads of " << piece;
            if (piece == 1)
                first = run;
            EXPECT_EQ(run.output, first.output) << "failing at " << failAt << ", reads of " << piece;
            EXPECT_EQ(run.error, first.error) << "failing at " << failAt << ", reads of " << piece;
        }
        if (failAt == table.size()) {
            EXPECT_EQ(first.error, "line 6: the input cannot be read further");
            // The header, three rows, and the line end inside a quoted cell.
            EXPECT_EQ(std::count(first.output.begin(), first.output.end(), '\n'), 5);
        }
    }
}

// Where the converter on Windows takes its pieces: whole characters by the byte structure alone,
// a character cut off by the end kept back, and the first byte that fits no character found.
TEST(Gb18030Structure, SplitsWholeCharactersFromTheRest)
{
    struct Case {
        std::string bytes;
        std::size_t whole;
        bool invalid;
    };
    const std::vector<Case> cases{
        {"", 0, false},
        {"a,\n", 3, false},
        {"\xCA\xC7\xA2\xF1", 4, false},                 // two-byte characters
        {"\x81\x40\xFE\x7E\x81\x80\xFE\xFE", 8, false}, // the trail byte's edges
        {"a\x84\x31\x95\x33"
         "b",
         6, false},              // a four-byte character
        {"a\xCA", 1, false},     // cut after the lead byte
        {"a\x84\x31", 1, false}, // cut inside four bytes
        {"a\x84\x31\x95", 1, false},
        {"a\x80"
         "b",
         1, true}, // no lead byte
        {"a\xFF", 1, true},
        {"\xCA\x7F", 0, true}, // no trail byte
        {"\xCA\xFF", 0, true},
        {"\xCA\x20", 0, true},
        {"\x84\x31\x30", 0, true}, // the third byte of four is no lead byte
        {"\x84\x31\x95\x41", 0, true},
        {"\xCA\xC7\x84\x31\x95\x3A", 2, true},
    };
    for (const Case& c : cases) {
        bool invalid = false;
        EXPECT_EQ(wholeGb18030Prefix(c.bytes, invalid), c.whole) << testing::PrintToString(c.bytes);
        EXPECT_EQ(invalid, c.invalid) << testing::PrintToString(c.bytes);
    }
}

// Where the system cannot decode GB18030, a table that needs it is refused in one line, before any
// answer, whether forced or told from the text; UTF-8 reads as ever.
TEST(Decoding, WithoutAConverterGb18030IsRefused)
{
    if (gb18030Available())
        GTEST_SKIP() << "this system decodes GB18030";
    const std::string refusal = "the table is in GB18030, and this system has no converter for it";
    for (const Route route : {Route::File, Route::Pipe}) {
        for (const std::vector<std::string_view>& args :
             {std::vector<std::string_view>{"slab"}, std::vector<std::string_view>{"--encoding", "gb18030", "slab"}}) {
            const CommandRun run = runWith(route, args, "m,C1,C2\n1,C20,\xA2\xF1\n");
            EXPECT_EQ(run.status, kExitUnusable);
            EXPECT_EQ(run.output, "");
            EXPECT_EQ(run.error, refusal);
        }
        const CommandRun utf8 = runWith(route, {"slab"}, "m,C1,C2\n1,C20,Ⅰ\n");
        EXPECT_EQ(utf8.status, kExitDone) << utf8.error;
    }
}

// A table that turns from UTF-8 to something else far down is refused at that line, with every
// row before it answered.
TEST(Decoding, ALateByteThatIsNotUtf8IsRefusedAtItsLine)
{
    std::string table = "m,C1,C2\n1,C20,Ⅰ\n";
    for (int row = 0; row < 10000; ++row)
        table += "1,C20,I\n";
    table += "1,C20,\xA2\xF1\n";
    for (const Route route : {Route::File, Route::Pipe}) {
        const CommandRun run = runWith(route, {"slab"}, table);
        EXPECT_EQ(run.status, kExitUnusable);
        EXPECT_EQ(run.error, "line 10003: the text is not UTF-8, though the table began as UTF-8 (--encoding gb18030 "
                             "reads it as GB18030)");
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 10002);
    }
}

// Through a pipe only the first MiB is held: after that much plain ASCII a table in GB18030 still
// reads right, but its answer comes without the byte-order mark a file's answer has.
TEST(Decoding, APipeHoldsOnlyTheFirstMiBOfPlainAscii)
{
    if (!gb18030Available())
        GTEST_SKIP() << kNoConverter;
    // Blank lines are plain ASCII and no rows.
    const std::string table = "m,C1,C2\n1,C20,I\n" + std::string(DecodingSource::kAsciiHeld, '\n') + "1,C20,\xA2\xF1\n";
    const CommandRun fromFile = runWith(Route::File, {"slab"}, table);
    const CommandRun fromPipe = runWith(Route::Pipe, {"slab"}, table);
    ASSERT_EQ(fromFile.status, kExitDone) << fromFile.error;
    ASSERT_EQ(fromPipe.status, kExitDone) << fromPipe.error;
    EXPECT_EQ(fromFile.output, withBom(kSlabHeader + "1,C20,I,0.081,0.957,-143,,fails,h0-positive;bars-enough,,\n"
                                                     "1,C20,Ⅰ,0.081,0.957,-143,,fails,h0-positive;bars-enough,,\n"));
    EXPECT_EQ(fromPipe.output, fromFile.output.substr(kBom.size()));
}

} // namespace
} // namespace zentorra::batch

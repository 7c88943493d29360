#pragma once

// Tables as Chinese spreadsheet programs save them: GB18030 (a superset of GBK and GB2312) turned
// into the UTF-8 the CSV reader reads, one piece at a time, so that memory stays bounded whatever
// the size of the table.
//
// How the encoding is told when none is forced: the bytes up to the first one above ASCII are the
// same in both encodings. From that byte on, the first 64 KiB decide: any sequence in them that
// UTF-8 does not allow makes the table GB18030, otherwise it is UTF-8 (a byte-order mark of UTF-8
// settles it at once) unless its text is no plausible text as UTF-8 while GB18030 reads Chinese
// characters from it, as short GBK tables are. Real Chinese text in GB18030 breaks the rules of UTF-8 within a few
// characters, so the window is ample; a table that turns invalid after it is refused with its line
// named, like any table that is neither, and `--encoding gb18030` reads it. A source that can be
// read twice (a file) is looked at first and read again from its start; one that cannot (a pipe)
// is held in memory until the decision, at most 1 MiB of plain ASCII plus the window, after which
// plain ASCII goes on unchanged until the first byte above it decides.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table/csv.h"

namespace zentorra::batch {

enum class Encoding { Detect, Utf8, Gb18030 };

// "utf-8" or "utf8" give Utf8, "gb18030", "gbk" or "gb2312" Gb18030, in any case; false for
// anything else.
bool encodingNamed(std::string_view name, Encoding& encoding);

// Takes "--encoding NAME" or "--encoding=NAME" out of `args`, wherever it stands. False, with
// `error` set, for a missing or unknown name or the option given twice.
bool takeEncodingOption(std::vector<std::string_view>& args, Encoding& encoding, std::string& error);

// The length of the longest start of `bytes` made of whole, valid UTF-8 sequences. `invalid` is
// set when the bytes after it cannot be valid UTF-8 whatever follows; otherwise they are the
// start of a sequence cut off by the end of `bytes`.
std::size_t validUtf8Prefix(std::string_view bytes, bool& invalid);

// Decides between UTF-8 and GB18030 from a stream fed piece by piece, by the rule above.
class EncodingSniffer {
public:
    static constexpr std::size_t kWindowBytes = std::size_t{64} << 10;

    void feed(std::string_view bytes);
    // The end of the stream: whatever is undecided is UTF-8, unless it ends inside a sequence.
    void finish();

    bool decided() const { return decided_; }
    Encoding encoding() const { return encoding_; }
    // True while every byte fed is ASCII.
    bool plainAscii() const { return !sawNonAscii_; }

private:
    // Valid UTF-8 all through the window: UTF-8, unless it reads as Chinese in GBK instead.
    void decideValidUtf8();
    void decide(Encoding encoding)
    {
        decided_ = true;
        encoding_ = encoding;
    }

    bool decided_ = false;
    Encoding encoding_ = Encoding::Utf8;
    bool sawNonAscii_ = false;
    bool nonAsciiAtStart_ = false; // the first byte above ASCII is the first of the stream
    std::size_t examined_ = 0;     // bytes checked from the first byte above ASCII on
    std::size_t fed_ = 0;
    std::string carry_; // a sequence cut off at the end of the last piece
    std::string seen_;  // the valid UTF-8 examined so far
};

// The length of the longest start of `bytes` made of whole GB18030 characters by their byte
// structure alone: one byte 00-7F; two, 81-FE then 40-7E or 80-FE; four, 81-FE, 30-39, 81-FE,
// 30-39. `invalid` is set when the bytes after it are no character whatever follows; otherwise
// they are the start of one cut off by the end of `bytes`.
std::size_t wholeGb18030Prefix(std::string_view bytes, bool& invalid);

// Whether this system has a converter for GB18030 (Wine, for one, lacks Windows' code page for
// it). Without one, a table in GB18030 is refused rather than misread.
bool gb18030Available();

// GB18030 to UTF-8 through the system's converter (the C library's iconv; Windows' own code page
// elsewhere), a piece at a time. Only where gb18030Available().
class Gb18030Decoder {
public:
    Gb18030Decoder();
    ~Gb18030Decoder();
    Gb18030Decoder(const Gb18030Decoder&) = delete;
    Gb18030Decoder& operator=(const Gb18030Decoder&) = delete;

    // False when the system refused the converter after all; such a decoder decodes nothing.
    bool converts() const;

    // Appends the text of `bytes` to `out`. A character cut off at the end is kept for the next
    // call. Returns the offset in `bytes` of the first byte that is no GB18030, or npos; nothing
    // from there on is decoded.
    std::size_t decode(std::string_view bytes, std::string& out);
    // True when no character was left unfinished at the end of the stream.
    bool finish() const { return pending_.empty(); }

private:
    void* descriptor_;
    std::string pending_;
};

// The table's bytes as UTF-8, whatever the encoding it came in. A table in GB18030 reads as UTF-8
// with a byte-order mark, so that the answer carries one and spreadsheet programs open it as
// UTF-8. At the first byte sequence that is no text in the encoding, the stream ends with a byte
// that is never UTF-8, handed over alone, so that the CSV reader fails on that row and computes
// nothing from it; describe() then says why, naming the line.
class DecodingSource final : public ByteSource {
public:
    static constexpr std::size_t kAsciiHeld = std::size_t{1} << 20;

    DecodingSource(ByteSource& raw, Encoding encoding);

    std::size_t read(char* buffer, std::size_t size) override;
    bool failed() const override { return raw_.failed(); }

    // The encoding in use: Detect until the table has told.
    Encoding encoding() const { return mode_; }
    // True once the reader has taken every byte before a sequence that is no text in the
    // encoding, so that its failure is that sequence's.
    bool reachedBadText() const { return reachedBadText_; }
    // The line of that sequence, and "line 7: the text is neither UTF-8 nor GB18030"; or, for a
    // table in GB18030 where the system cannot decode it, a line that says so.
    std::size_t badLine() const { return badLine_; }
    std::string describe() const;

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 16;

    void produce();
    // The next piece of the raw stream, valid until the next call; empty at its end.
    std::string_view readRaw();
    void settleByLookingAhead();
    void beginGb18030();
    void convert(std::string_view bytes);
    void convertLast();
    void stop();
    void countLines(std::string_view bytes);

    ByteSource& raw_;
    const Encoding forced_;
    Encoding mode_;
    EncodingSniffer sniffer_;
    std::optional<Gb18030Decoder> decoder_; // once GB18030 is known
    bool rawEnded_ = false;
    bool done_ = false;
    bool lookedAtWhole_ = false;
    bool delivered_ = false; // whether any byte has gone to the reader
    bool bomOwed_ = false;   // a byte-order mark to put in front of the first text decoded
    std::vector<char> chunk_;
    std::string held_;  // raw bytes read ahead, not yet converted
    std::string carry_; // a UTF-8 sequence cut off at the end of the last piece
    std::string out_;
    std::size_t outPos_ = 0;
    std::size_t line_ = 1; // line of the next raw byte
    bool lastWasCr_ = false;
    std::size_t badLine_ = 0;
    bool notTextOwed_ = false; // the byte that is never UTF-8, still to be handed over
    bool reachedBadText_ = false;
    bool noConverter_ = false; // the table is GB18030 and the system cannot decode it
};

// A table saved as UTF-16 with a byte-order mark ("Unicode text" of spreadsheet programs), handed
// on as UTF-8 with a byte-order mark; any other stream passes through unchanged.
class Utf16Source final : public ByteSource {
public:
    explicit Utf16Source(ByteSource& raw) : raw_(raw) {}
    std::size_t read(char* buffer, std::size_t size) override;
    bool failed() const override { return raw_.failed(); }
    bool restart() override;

private:
    void start();
    void convertMore();

    ByteSource& raw_;
    bool started_ = false;
    bool utf16_ = false;
    bool bigEndian_ = false;
    bool ended_ = false;
    std::string pending_; // UTF-8 not yet handed out
    std::string carry_;   // UTF-16 bytes of a character not yet whole
};

} // namespace zentorra::batch

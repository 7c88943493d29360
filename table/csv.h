#pragma once

// Tables as CSV (RFC 4180, UTF-8): a reader that pulls one record at a time from any byte stream,
// and a writer that quotes a cell only when it has to. Header-only and free of files, so that a
// test or a fuzzer drives the reader with bytes held in memory.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/inlining.h"

namespace zentorra::batch {

// Where the reader's bytes come from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`; 0 only at the end of the stream. A source that cannot be
    // read any further reports it through failed() and returns 0.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    virtual bool failed() const { return false; }
    // Back to where the stream began, so that it can be read twice; false for a stream that
    // cannot (a pipe).
    virtual bool restart() { return false; }
};

class StringSource : public ByteSource {
public:
    explicit StringSource(std::string_view bytes) : bytes_(bytes), whole_(bytes) {}
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t n = std::min(size, bytes_.size());
        std::memcpy(buffer, bytes_.data(), n);
        bytes_.remove_prefix(n);
        return n;
    }
    bool restart() override
    {
        bytes_ = whole_;
        return true;
    }

private:
    std::string_view bytes_;
    std::string_view whole_;
};

// Where the writer's bytes go.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False when the bytes could not be written.
    virtual bool write(std::string_view bytes) = 0;
    // False when bytes written before could not reach their file.
    virtual bool flush() { return true; }
    // The descriptor of the file written to, or -1 when it is none.
    virtual int descriptor() const { return -1; }
};

class StringSink : public ByteSink {
public:
    bool write(std::string_view bytes) override
    {
        text.append(bytes);
        return true;
    }
    std::string text;
};

// Eight bytes tested at once: a one in every byte, and the top bit of every byte.
inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHigh = 0x8080808080808080ull;

// How many bytes `text` begins with that are ASCII. Most tables are digits and Latin letters, so
// they are taken 32 bytes at a time.
inline std::size_t asciiPrefix(std::string_view text)
{
    const char* const p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    std::uint64_t w[4];
    for (; i + 32 <= n; i += 32) {
        std::memcpy(w, p + i, 32);
        if (((w[0] | w[1] | w[2] | w[3]) & kHigh) != 0)
            break;
    }
    for (; i + 8 <= n; i += 8) {
        std::memcpy(w, p + i, 8);
        if ((w[0] & kHigh) != 0)
            break;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    return i;
}

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
// `badAt` receives the offset of the first byte that is not.
inline bool isUtf8(std::string_view text, std::size_t& badAt)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        i += asciiPrefix(text.substr(i));
        if (i == n)
            break;
        const unsigned char c = p[i];
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0; // overlong
            else if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90; // overlong
            else if (c == 0xF4)
                high = 0x8F; // beyond U+10FFFF
        } else {
            badAt = i;
            return false;
        }
        if (i + length > n || p[i + 1] < low || p[i + 1] > high) {
            badAt = i;
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) {
                badAt = i;
                return false;
            }
        }
        i += length;
    }
    return true;
}

// 0x80 in each byte of `word` that is zero, and nothing elsewhere.
inline std::uint64_t zeroBytes(std::uint64_t word)
{
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// The cells of one record, viewed where they are held: a reader's current record, or a row kept
// among others after it was read. A comma follows every cell but the last, which is followed by
// one byte that is not its own (the line end it had as written, or a comma), so that a record read
// as it stood in the input is held without copying it cell by cell.
class CsvRecord {
public:
    CsvRecord() = default;
    // `ends[i]` is where cell i ends in `text`; the first cell starts at `begin`, any other one
    // byte past the end of the cell before.
    CsvRecord(std::string_view text, const std::size_t* ends, std::size_t size, std::size_t begin = 0)
        : text_(text), ends_(ends), size_(size), begin_(begin)
    {
    }

    std::size_t size() const { return size_; }
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t begin = i == 0 ? begin_ : ends_[i - 1] + 1;
        return std::string_view(text_.data() + begin, ends_[i] - begin);
    }
    // All the cells with the commas between them, as they lie.
    std::string_view joined() const
    {
        return size_ == 0 ? std::string_view() : std::string_view(text_.data() + begin_, ends_[size_ - 1] - begin_);
    }

private:
    std::string_view text_;
    const std::size_t* ends_ = nullptr;
    std::size_t size_ = 0;
    std::size_t begin_ = 0;
};

// Reads records one after another. A record's cells stay valid until the next call of next().
//
// Rules: cells are separated by commas and records end at CRLF, LF or a lone CR (the last record
// may end at the end of the stream). A cell that starts with a double quote runs to the matching
// closing quote and may hold commas, line ends and doubled quotes standing for one quote; a quote
// anywhere else, or text after a closing quote, is an error. A line with nothing on it is no
// record. A byte-order mark at the very start is skipped. Every cell must be UTF-8. A record
// longer than `maxRecordBytes` is an error, so that no input makes memory grow without bound: the
// count is of the record's bytes as written, quotes and separators included, up to its line end.
class CsvReader {
public:
    enum class Status { Record, End, Error };

    static constexpr std::size_t kDefaultMaxRecordBytes = std::size_t{1} << 20;

    explicit CsvReader(ByteSource& source, std::size_t maxRecordBytes = kDefaultMaxRecordBytes)
        : source_(source), maxRecordBytes_(maxRecordBytes), buffer_(kChunk)
    {
    }

    Status next()
    {
        if (error_)
            return Status::Error;
        for (;;) {
            if (readPlainLine())
                return Status::Record;
            record_.clear();
            cells_ = 0;
            recordBytes_ = 0;
            const Status status = readRecord();
            text_ = record_;
            if (status != Status::Record || cells_ != 0)
                return status;
            // A blank line: look for the next record.
        }
    }

    std::size_t size() const { return cells_; }
    std::string_view operator[](std::size_t i) const { return record()[i]; }
    CsvRecord record() const { return CsvRecord(text_, ends_.data(), cells_); }
    // The current record's cells, each followed by one byte that is not its own, and where each
    // ends among them (as in CsvRecord).
    std::string_view recordText() const { return text_; }
    std::span<const std::size_t> cellEnds() const { return {ends_.data(), cells_}; }

    // The line (from 1) on which the current record starts, or where the error was found.
    std::size_t line() const { return error_ ? errorLine_ : recordLine_; }
    const std::string& error() const { return errorText_; }

    bool startedWithByteOrderMark() const { return bom_; }
    // The line end of the first record: CRLF or LF (a lone CR counts as LF), so that an answer
    // can be written the way the question was.
    bool firstLineEndedWithCrLf() const { return firstCrLf_; }

private:
    static constexpr std::size_t kChunk = 1 << 16;

    bool fill()
    {
        if (eof_)
            return false;
        pos_ = 0;
        end_ = source_.read(buffer_.data(), buffer_.size());
        if (end_ == 0) {
            eof_ = true;
            return false;
        }
        return true;
    }

    bool more() { return pos_ < end_ || fill(); }

    Status fail(std::size_t line, std::string text)
    {
        error_ = true;
        errorLine_ = line;
        errorText_ = std::move(text);
        return Status::Error;
    }

    // Counts bytes of the record as written; false once they pass the limit.
    bool take(std::size_t n)
    {
        if (n > maxRecordBytes_ - recordBytes_)
            return false;
        recordBytes_ += n;
        return true;
    }

    bool append(const char* from, std::size_t n)
    {
        if (!take(n))
            return false;
        record_.append(from, n);
        return true;
    }

    Status tooLong() { return fail(recordLine_, "a row longer than " + std::to_string(maxRecordBytes_) + " bytes"); }

    void noteLineEnd(bool crlf)
    {
        if (!sawLineEnd_) {
            sawLineEnd_ = true;
            firstCrLf_ = crlf;
        }
    }

    // After a CR: a following LF belongs to the same line end.
    bool swallowLf()
    {
        if (more() && buffer_[pos_] == '\n') {
            ++pos_;
            return true;
        }
        return false;
    }

    // Where the cell being read begins in record_.
    std::size_t cellBegin() const { return cells_ == 0 ? 0 : ends_[cells_ - 1] + 1; }

    Status endCell()
    {
        std::size_t badAt = 0;
        const std::string_view cell = std::string_view(record_).substr(cellBegin());
        if (!isUtf8(cell, badAt)) {
            std::size_t line = cellLine_;
            for (std::size_t i = 0; i < badAt; ++i)
                if (cell[i] == '\n' || (cell[i] == '\r' && (i + 1 == cell.size() || cell[i + 1] != '\n')))
                    ++line;
            return fail(line, "the text is not UTF-8");
        }
        if (cells_ == ends_.size())
            ends_.push_back(record_.size());
        else
            ends_[cells_] = record_.size();
        ++cells_;
        record_.push_back(','); // the byte after each cell, as a record read in place has it
        return Status::Record;
    }

    // Skips a byte-order mark at the very start. Bytes that only begin like one are cell text.
    void skipByteOrderMark()
    {
        static constexpr char kBom[] = "\xEF\xBB\xBF";
        std::size_t matched = 0;
        while (matched < 3 && more() && buffer_[pos_] == kBom[matched]) {
            ++pos_;
            ++matched;
        }
        if (matched == 3)
            bom_ = true;
        else
            append(kBom, matched); // two bytes at most: far below any limit
    }

    // Bytes the plain-line scan stops at, or notes.
    enum class ByteKind : unsigned char { Text, Comma, Stop, NonAscii };
    static constexpr auto kByteKinds = [] {
        std::array<ByteKind, 256> kinds{};
        kinds[','] = ByteKind::Comma;
        kinds['"'] = kinds['\n'] = kinds['\r'] = ByteKind::Stop;
        for (std::size_t c = 0x80; c < 256; ++c)
            kinds[c] = ByteKind::NonAscii;
        return kinds;
    }();

    // Nearly every record of a table is a line of short cells without quotes, already whole in the
    // buffer. Such a record is read here in one pass and left where it is; its text is the line,
    // whose commas and line end are the bytes after its cells. Anything else (quotes, a line end
    // or the limit beyond the buffer, a CR that may yet be followed by an LF, text that is not
    // UTF-8, a blank line, the byte-order mark) is left to readRecord from the record's first
    // byte, which reads it, or refuses it, exactly as it would any record.
    bool readPlainLine()
    {
        if (!started_ || (pos_ == end_ && !fill()))
            return false;
        const char* const start = buffer_.data() + pos_;
        const char* const bufferEnd = buffer_.data() + end_;
        // A line end found past the limit would be refused anyway.
        const char* const stop = start + std::min(end_ - pos_, maxRecordBytes_ + 1);
        // The cells' ends go where the widest record so far left room; a wider one is readRecord's.
        std::size_t* const ends = ends_.data();
        const std::size_t room = ends_.size();
        std::size_t cells = 0;
        bool ascii = true;
        const char* p = start;
        for (;;) {
            // Eight bytes at a time while they are ASCII text and commas, whose places are noted.
            for (std::uint64_t word; stop - p >= 8; p += 8) {
                std::memcpy(&word, p, 8);
                // A byte below the comma (quote, CR, LF, and also blanks) or above ASCII.
                if ((((word - ',' * kOnes) | word) & kHigh) != 0)
                    break;
                for (std::uint64_t commas = zeroBytes(word ^ (',' * kOnes)); commas != 0; commas &= commas - 1) {
                    if (cells == room)
                        return false;
                    ends[cells++] = static_cast<std::size_t>(p - start) + std::countr_zero(commas) / 8;
                }
            }
            // Then byte by byte, through the word that stopped it or the last few bytes.
            const char* const until = p + std::min<std::ptrdiff_t>(stop - p, 8);
            ByteKind kind = ByteKind::Text;
            for (; p != until; ++p) {
                kind = kByteKinds[static_cast<unsigned char>(*p)];
                if (kind == ByteKind::Comma) {
                    if (cells == room)
                        return false;
                    ends[cells++] = static_cast<std::size_t>(p - start);
                } else if (kind == ByteKind::NonAscii)
                    ascii = false;
                else if (kind == ByteKind::Stop)
                    break;
            }
            if (kind == ByteKind::Stop || p == stop)
                break;
        }
        if (p == stop || p == start || *p == '"' || (*p == '\r' && p + 1 == bufferEnd) || cells == room)
            return false;
        const auto length = static_cast<std::size_t>(p - start);
        std::size_t badAt = 0;
        // A line is UTF-8 exactly when each of its cells is: commas are never inside a character.
        if (!ascii && !isUtf8(std::string_view(start, length), badAt))
            return false;
        ends[cells++] = length;
        cells_ = cells;
        text_ = std::string_view(start, length + 1);
        const bool crlf = *p == '\r' && p[1] == '\n';
        noteLineEnd(crlf);
        recordLine_ = line_++;
        pos_ += length + 1 + (crlf ? 1 : 0);
        return true;
    }

    Status readRecord()
    {
        if (!started_) {
            started_ = true;
            skipByteOrderMark();
        }
        recordLine_ = line_;
        if (record_.empty()) {
            if (!more())
                return Status::End;
            const char c = buffer_[pos_];
            if (c == '\n' || c == '\r') { // a blank line
                ++pos_;
                if (c == '\r')
                    swallowLf();
                ++line_;
                return Status::Record;
            }
        }

        for (;;) {
            cellLine_ = line_;
            const bool cellEmptySoFar = record_.size() == cellBegin();
            if (cellEmptySoFar && more() && buffer_[pos_] == '"') {
                ++pos_;
                if (!take(1))
                    return tooLong();
                if (readQuotedCell() == Status::Error)
                    return Status::Error;
            } else if (readPlainCell() == Status::Error) {
                return Status::Error;
            }
            if (endCell() == Status::Error)
                return Status::Error;
            // What follows a cell: a comma, a line end or the end of the stream.
            if (!more())
                return Status::Record;
            const char c = buffer_[pos_++];
            if (c == ',') {
                // Empty cells cost no text, but each one's end is held: the comma counts.
                if (!take(1))
                    return tooLong();
                continue;
            }
            if (c == '\n') {
                noteLineEnd(false);
                ++line_;
                return Status::Record;
            }
            if (c == '\r') {
                noteLineEnd(swallowLf());
                ++line_;
                return Status::Record;
            }
            return fail(line_, "text after the closing quote of a cell");
        }
    }

    // A cell without quotes: up to a comma, a line end or the end of the stream.
    Status readPlainCell()
    {
        for (;;) {
            const char* start = buffer_.data() + pos_;
            const char* stop = buffer_.data() + end_;
            const char* p = start;
            while (p != stop && !isSpecial(*p))
                ++p;
            if (!append(start, static_cast<std::size_t>(p - start)))
                return tooLong();
            pos_ = static_cast<std::size_t>(p - buffer_.data());
            if (p != stop) {
                if (*p == '"')
                    return fail(line_, "a double quote inside a cell that does not start with one");
                return Status::Record; // the comma or line end is the caller's
            }
            if (!fill())
                return Status::Record;
        }
    }

    // After the opening quote, up to and past the closing one.
    Status readQuotedCell()
    {
        const std::size_t openedOn = line_;
        for (;;) {
            if (!more())
                return fail(openedOn, "a quoted cell is not closed");
            const char* start = buffer_.data() + pos_;
            const char* stop = buffer_.data() + end_;
            const char* p = start;
            while (p != stop && *p != '"' && *p != '\n' && *p != '\r')
                ++p;
            if (!append(start, static_cast<std::size_t>(p - start)))
                return tooLong();
            pos_ = static_cast<std::size_t>(p - buffer_.data());
            if (p == stop)
                continue;
            const char c = *p;
            ++pos_;
            if (c == '\n') {
                if (!append("\n", 1))
                    return tooLong();
                ++line_;
            } else if (c == '\r') {
                if (!append("\r", 1))
                    return tooLong();
                if (swallowLf() && !append("\n", 1))
                    return tooLong();
                ++line_;
            } else if (more() && buffer_[pos_] == '"') {
                ++pos_; // a doubled quote stands for one
                if (!take(1) || !append("\"", 1))
                    return tooLong();
            } else {
                if (!take(1)) // the closing quote
                    return tooLong();
                return Status::Record;
            }
        }
    }

    static bool isSpecial(char c) { return c == ',' || c == '\n' || c == '\r' || c == '"'; }

    ByteSource& source_;
    std::size_t maxRecordBytes_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool started_ = false;
    bool bom_ = false;
    bool sawLineEnd_ = false;
    bool firstCrLf_ = false;

    std::string record_;            // the cells' texts, each followed by a comma, as read by readRecord
    std::vector<std::size_t> ends_; // where each cell ends in text_, and room for the widest record
    std::size_t cells_ = 0;         // cells in the current record
    std::string_view text_;         // the current record: record_, or its line in buffer_
    std::size_t recordBytes_ = 0;   // the record's bytes as written, so far

    std::size_t line_ = 1;       // line of the next byte
    std::size_t recordLine_ = 1; // line on which the current record starts
    std::size_t cellLine_ = 1;
    bool error_ = false;
    std::size_t errorLine_ = 0;
    std::string errorText_;
};

// Writes records, quoting a cell only when it holds a comma, a quote or a line end. Bytes are
// gathered and handed to the sink in large pieces.
class CsvWriter {
public:
    explicit CsvWriter(ByteSink& sink, bool crlf = false)
        : sink_(sink), crlf_(crlf), data_(new char[kCapacity]), capacity_(kCapacity)
    {
    }
    ~CsvWriter() { flush(); }
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // Bytes written as they are, between records (a byte-order mark).
    void raw(std::string_view bytes)
    {
        reserve(bytes.size());
        std::memcpy(data_.get() + size_, bytes.data(), bytes.size());
        size_ += bytes.size();
    }

    void cell(std::string_view text)
    {
        if (!plainCell(text)) [[unlikely]]
            anyCell(text);
    }

    // The cells of `row`, as cell() writes them one by one.
    void cells(const CsvRecord& row)
    {
        if (!plainCells(row)) [[unlikely]]
            for (std::size_t i = 0; i < row.size(); ++i)
                cell(row[i]);
    }

    void endRecord()
    {
        // A record of one empty cell would be a blank line, which reads as no record at all.
        if (cellsInRecord_ == 1 && !recordHasText_)
            raw("\"\"");
        reserve(2);
        char* out = data_.get() + size_;
        if (crlf_)
            *out++ = '\r';
        *out++ = '\n';
        size_ = static_cast<std::size_t>(out - data_.get());
        cellsInRecord_ = 0;
        recordHasText_ = false;
        if (size_ >= kFlushAt)
            flush();
    }

    // False once any write to the sink has failed.
    bool flush()
    {
        if (size_ > 0) {
            if (!sink_.write(std::string_view(data_.get(), size_)))
                ok_ = false;
            size_ = 0;
        }
        return ok_;
    }

    // Whether the text holds a comma, a quote or a line end: eight bytes at a time, as a message
    // of a few dozen bytes with blanks in it is no rare cell.
    static bool needsQuotes(std::string_view text)
    {
        for (std::size_t at = 0; at < text.size(); at += 8) {
            const std::size_t k = std::min<std::size_t>(text.size() - at, 8);
            std::uint64_t word = loadUpTo8(text.data() + at, k);
            if (k < 8)
                word |= 0x4141414141414141ull << (8 * k); // letters past the text
            if ((zeroBytes(word ^ (',' * kOnes)) | quotesOrLineEnds(word)) != 0)
                return true;
        }
        return false;
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;
    static constexpr std::size_t kCapacity = kFlushAt + 4096;

    // 0x80 in each byte of `word` that is a quote, a CR or a LF.
    static std::uint64_t quotesOrLineEnds(std::uint64_t word)
    {
        return zeroBytes(word ^ ('"' * kOnes)) | zeroBytes(word ^ ('\n' * kOnes)) | zeroBytes(word ^ ('\r' * kOnes));
    }

    // The first `n` (at most 8) bytes at `p` as the low bytes of a word, the others zero, read
    // without going past them: two loads that overlap where `n` is no power of two.
    static std::uint64_t loadUpTo8(const char* p, std::size_t n)
    {
        if (n >= 4) {
            std::uint32_t low, high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + n - 4, 4);
            return low | std::uint64_t{high} << (8 * (n - 4));
        }
        if (n >= 2) {
            std::uint16_t low, high;
            std::memcpy(&low, p, 2);
            std::memcpy(&high, p + n - 2, 2);
            return low | std::uint64_t{high} << (8 * (n - 2));
        }
        return n == 1 ? static_cast<unsigned char>(p[0]) : 0;
    }

    // False when no byte of `word` sorts below '-': then none is a comma, a quote or a line end
    // (nor a blank or another control character, which need no quotes but are rare in a cell).
    static bool mayNeedQuotes(std::uint64_t word) { return ((word - '-' * kOnes) & ~word & kHigh) != 0; }

    // Nearly every cell of an answer is a number or a name that needs no quotes. Such a cell is
    // copied here eight bytes at a time, each word tested once; anything in doubt (a byte below
    // '-', too little room left) is written by anyCell instead, and nothing here.
    bool plainCell(std::string_view text)
    {
        std::size_t left = text.size();
        // A comma, and the last word written whole.
        if (left + 9 > capacity_ - size_)
            return false;
        char* out = data_.get() + size_;
        *out = ',';
        out += cellsInRecord_ > 0 ? 1 : 0;
        const char* in = text.data();
        for (; left > 8; left -= 8, in += 8, out += 8) {
            std::uint64_t word;
            std::memcpy(&word, in, 8);
            if (mayNeedQuotes(word))
                return false;
            std::memcpy(out, &word, 8);
        }
        const std::uint64_t word = loadUpTo8(in, left);
        // The bytes past the text are tested as letters.
        const std::uint64_t past = left == 8 ? 0 : 0x4141414141414141ull << (8 * left);
        if (mayNeedQuotes(word | past))
            return false;
        std::memcpy(out, &word, 8);
        out += left;
        ++cellsInRecord_;
        recordHasText_ = recordHasText_ || !text.empty();
        size_ = static_cast<std::size_t>(out - data_.get());
        return true;
    }

    // A row's cells lie one after another with a comma between each two (CsvRecord). When none
    // of them needs quotes, which is so when the commas among them are just those between them and
    // no byte is a quote or a line end, they are copied in one piece, eight bytes at a time; false,
    // with nothing written, otherwise.
    bool plainCells(const CsvRecord& row)
    {
        if (row.size() == 0)
            return true;
        const std::string_view text = row.joined();
        // A comma before them, and the last word written whole.
        if (text.size() + 9 > capacity_ - size_)
            return false;
        char* out = data_.get() + size_;
        *out = ',';
        out += cellsInRecord_ > 0 ? 1 : 0;
        std::size_t commas = 0;
        for (std::size_t at = 0; at < text.size(); at += 8) {
            const std::size_t k = std::min<std::size_t>(text.size() - at, 8);
            std::uint64_t word = loadUpTo8(text.data() + at, k);
            std::memcpy(out + at, &word, 8);
            if (k < 8)
                word |= 0x4141414141414141ull << (8 * k); // letters past the text
            // Nothing below the comma and nothing above ASCII rules out a quote or a line end.
            if ((((word - ',' * kOnes) | word) & kHigh) != 0 && quotesOrLineEnds(word) != 0)
                return false;
            // The comma bytes, one bit each at the top of its byte, summed by one multiplication.
            commas += ((zeroBytes(word ^ (',' * kOnes)) >> 7) * kOnes) >> 56;
        }
        if (commas != row.size() - 1)
            return false;
        cellsInRecord_ += row.size();
        recordHasText_ = recordHasText_ || text.size() > commas;
        size_ = static_cast<std::size_t>(out + text.size() - data_.get());
        return true;
    }

    // Any cell, quoted when it must be.
    ZENTORRA_OUT_OF_LINE void anyCell(std::string_view text)
    {
        // At worst every byte is a doubled quote, inside two quotes, after a comma.
        reserve(2 * text.size() + 3);
        char* out = data_.get() + size_;
        if (cellsInRecord_++ > 0)
            *out++ = ',';
        if (!needsQuotes(text)) {
            if (!text.empty())
                std::memcpy(out, text.data(), text.size());
            out += text.size();
        } else {
            *out++ = '"';
            for (const char c : text) {
                if (c == '"')
                    *out++ = '"';
                *out++ = c;
            }
            *out++ = '"';
        }
        if (!text.empty())
            recordHasText_ = true;
        size_ = static_cast<std::size_t>(out - data_.get());
    }

    void reserve(std::size_t more)
    {
        if (size_ + more <= capacity_)
            return;
        flush();
        if (more > capacity_) {
            data_.reset(new char[more]);
            capacity_ = more;
        }
    }

    ByteSink& sink_;
    bool crlf_; // lines end in CRLF, else in LF
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_;
    std::size_t cellsInRecord_ = 0;
    bool recordHasText_ = false;
    bool ok_ = true;
};

// A cell without the spaces and tabs around it, as a header names a column or a calc cell its
// calculation.
constexpr std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace zentorra::batch

#include "table/encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(_WIN32) || defined(__wasi__)
#include "table/platform.h"
#else
#include <iconv.h>
#endif

namespace zentorra::batch {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kOptionName = "--encoding";

// Never part of UTF-8: the reader refuses the row it ends up in.
constexpr char kNotText = '\xFF';

std::string lowered(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// `bytes` behind the bytes carried over from the last piece, which `carry` gives up.
std::string_view joinCarried(std::string& carry, std::string_view bytes, std::string& joined)
{
    if (carry.empty())
        return bytes;
    joined = std::move(carry);
    joined.append(bytes);
    carry.clear();
    return joined;
}

#if !defined(_WIN32) && !defined(__wasi__)
iconv_t handle(void* descriptor)
{
    return static_cast<iconv_t>(descriptor);
}

void* const kNoDescriptor = reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));
#endif

} // namespace

bool encodingNamed(std::string_view name, Encoding& encoding)
{
    const std::string lower = lowered(name);
    if (lower == "utf-8" || lower == "utf8") {
        encoding = Encoding::Utf8;
        return true;
    }
    // GB2312 and GBK are subsets of GB18030: reading them as it misreads nothing.
    if (lower == "gb18030" || lower == "gbk" || lower == "gb2312") {
        encoding = Encoding::Gb18030;
        return true;
    }
    return false;
}

bool takeEncodingOption(std::vector<std::string_view>& args, Encoding& encoding, std::string& error)
{
    bool given = false;
    for (std::size_t i = 0; i < args.size();) {
        const std::string_view arg = args[i];
        std::string_view name;
        std::size_t taken = 1;
        if (arg == kOptionName) {
            if (i + 1 == args.size()) {
                error = "--encoding needs a name: utf-8 or gb18030";
                return false;
            }
            name = args[i + 1];
            taken = 2;
        } else if (arg.starts_with(kOptionName) && arg.size() > kOptionName.size() && arg[kOptionName.size()] == '=') {
            name = arg.substr(kOptionName.size() + 1);
        } else {
            ++i;
            continue;
        }
        if (given) {
            error = "--encoding is given twice";
            return false;
        }
        if (!encodingNamed(name, encoding)) {
            // The name goes back unquoted only when it is printable ASCII.
            const bool plain = std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F; });
            error = "unknown encoding " + (plain ? "\"" + std::string(name) + "\"" : std::string("given")) +
                    " (utf-8 or gb18030)";
            return false;
        }
        given = true;
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i + taken));
    }
    return true;
}

std::size_t validUtf8Prefix(std::string_view bytes, bool& invalid)
{
    invalid = false;
    std::size_t badAt = 0;
    if (isUtf8(bytes, badAt))
        return bytes.size();
    // Either a sequence no byte can mend, or one cut off by the end of `bytes`.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + badAt;
    const std::size_t left = bytes.size() - badAt;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (p[0] >= 0xC2 && p[0] <= 0xDF) {
        length = 2;
    } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
        length = 3;
        low = p[0] == 0xE0 ? 0xA0 : 0x80;
        high = p[0] == 0xED ? 0x9F : 0xBF;
    } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
        length = 4;
        low = p[0] == 0xF0 ? 0x90 : 0x80;
        high = p[0] == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || left >= length || (left >= 2 && (p[1] < low || p[1] > high))) {
        invalid = true;
        return badAt;
    }
    for (std::size_t k = 2; k < left; ++k) {
        if (p[k] < 0x80 || p[k] > 0xBF) {
            invalid = true;
            break;
        }
    }
    return badAt;
}

namespace {

// Whether valid UTF-8 text is more likely a GBK table that happens to be valid UTF-8: short
// Chinese text in GBK often is (水闸 reads as ˮբ, 墙 as ǽ, 小 as С). Its UTF-8 reading then shows
// only letters of scripts no table here holds (Latin extensions, IPA, Cyrillic, Armenian, Hebrew,
// Arabic; U+0100-036F and U+0400-07FF), none beside a Latin letter as in a name like Škoda, and
// nothing a Chinese table does hold (CJK, Greek, ° or ²); and its GB18030 reading is whole and
// has Chinese characters. The byte structure alone decides, so the browser edition, which has no
// detector of its own, decides the same.
bool chineseMisreadAsUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const auto latinLetter = [](unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); };
    std::size_t rare = 0;
    for (std::size_t at = 0; at < size;) {
        const std::size_t length = p[at] < 0x80 ? 1 : p[at] < 0xE0 ? 2 : p[at] < 0xF0 ? 3 : 4;
        if (length > 1) {
            char32_t code = p[at] & (0xFF >> (length + 1));
            for (std::size_t k = 1; k < length && at + k < size; ++k)
                code = (code << 6) | (p[at + k] & 0x3F);
            if (!((code >= 0x100 && code < 0x370) || (code >= 0x400 && code < 0x800)))
                return false; // text a table holds
            if ((at > 0 && latinLetter(p[at - 1])) || (at + length < size && latinLetter(p[at + length])))
                return false; // a letter of a Latin word
            ++rare;
        }
        at += length;
    }
    if (rare == 0)
        return false;
    bool invalid = false;
    if (wholeGb18030Prefix(text, invalid) != size)
        return false;
    // GB2312's and GBK's Chinese characters: leads 81-A0 and B0-F7, and AA-AF with a low trail.
    for (std::size_t at = 0; at < size;) {
        if (p[at] < 0x80) {
            ++at;
            continue;
        }
        if (at + 1 < size && p[at + 1] >= 0x30 && p[at + 1] <= 0x39) {
            at += 4;
            continue;
        }
        const unsigned char lead = p[at], trail = p[at + 1];
        if ((lead >= 0x81 && lead <= 0xA0) || (lead >= 0xB0 && lead <= 0xF7) ||
            (lead >= 0xAA && lead <= 0xAF && trail < 0xA1))
            return true;
        at += 2;
    }
    return false;
}

} // namespace

void EncodingSniffer::feed(std::string_view bytes)
{
    if (decided_ || bytes.empty())
        return;
    const std::size_t offset = fed_;
    fed_ += bytes.size();
    if (!sawNonAscii_) {
        const std::size_t at = asciiPrefix(bytes);
        if (at == bytes.size())
            return;
        sawNonAscii_ = true;
        nonAsciiAtStart_ = offset + at == 0;
        bytes.remove_prefix(at);
    }
    std::string joined;
    bytes = joinCarried(carry_, bytes, joined);
    // A byte-order mark of UTF-8 says what the table is.
    if (nonAsciiAtStart_ && examined_ == 0 && bytes.starts_with(kByteOrderMark)) {
        decide(Encoding::Utf8);
        return;
    }
    bool invalid = false;
    const std::size_t valid = validUtf8Prefix(bytes, invalid);
    if (invalid) {
        decide(examined_ + valid < kWindowBytes ? Encoding::Gb18030 : Encoding::Utf8);
        return;
    }
    examined_ += valid;
    seen_.append(bytes.substr(0, valid));
    carry_.assign(bytes.substr(valid));
    if (examined_ >= kWindowBytes)
        decideValidUtf8();
}

void EncodingSniffer::finish()
{
    if (decided_)
        return;
    if (carry_.empty())
        decideValidUtf8();
    else
        decide(Encoding::Gb18030);
}

void EncodingSniffer::decideValidUtf8()
{
    decide(chineseMisreadAsUtf8(seen_) ? Encoding::Gb18030 : Encoding::Utf8);
    seen_ = std::string();
}

std::size_t wholeGb18030Prefix(std::string_view bytes, bool& invalid)
{
    invalid = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    const auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
    const auto digit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
    std::size_t at = 0;
    while (at < size) {
        std::size_t length = 1;
        bool valid = true;
        if (p[at] >= 0x80) {
            // The bytes there must each fit their place, even when the character is cut off.
            const std::size_t left = size - at;
            valid = lead(p[at]);
            if (valid && left >= 2) {
                if (digit(p[at + 1])) {
                    length = 4;
                    valid = (left < 3 || lead(p[at + 2])) && (left < 4 || digit(p[at + 3]));
                } else {
                    length = 2;
                    valid = (p[at + 1] >= 0x40 && p[at + 1] <= 0x7E) || (p[at + 1] >= 0x80 && p[at + 1] <= 0xFE);
                }
            } else {
                length = 2;
            }
            if (!valid) {
                invalid = true;
                return at;
            }
            if (length > left)
                return at;
        }
        at += length;
    }
    return at;
}

#if defined(_WIN32) || defined(__wasi__)

bool gb18030Available()
{
    static const bool available = systemDecodesGb18030();
    return available;
}

Gb18030Decoder::Gb18030Decoder() : descriptor_(nullptr) {}

bool Gb18030Decoder::converts() const
{
    return gb18030Available();
}

Gb18030Decoder::~Gb18030Decoder() = default;

std::size_t Gb18030Decoder::decode(std::string_view bytes, std::string& out)
{
    std::string joined;
    const std::size_t carried = pending_.size();
    const std::string_view text = joinCarried(pending_, bytes, joined);
    bool invalid = false;
    const std::size_t whole = wholeGb18030Prefix(text, invalid);
    std::size_t bad = invalid ? whole : std::string_view::npos;
    if (!appendGb18030AsUtf8(text.substr(0, whole), out)) {
        // Well formed yet refused: the first character the converter refuses, found one at a time.
        bad = 0;
        while (bad < whole) {
            // Whole characters only here: a byte above ASCII leads two bytes, or four when a digit follows.
            const std::size_t length = static_cast<unsigned char>(text[bad]) < 0x80   ? 1
                                       : text[bad + 1] >= '0' && text[bad + 1] <= '9' ? 4
                                                                                      : 2;
            if (!appendGb18030AsUtf8(text.substr(bad, length), out))
                break;
            bad += length;
        }
        if (bad == whole && !invalid)
            bad = std::string_view::npos;
    }
    if (bad != std::string_view::npos)
        return bad < carried ? 0 : bad - carried;
    pending_.assign(text.substr(whole));
    return std::string_view::npos;
}

#else

bool gb18030Available()
{
    static const bool available = [] {
        const iconv_t probe = iconv_open("UTF-8", "GB18030");
        if (probe == handle(kNoDescriptor))
            return false;
        iconv_close(probe);
        return true;
    }();
    return available;
}

Gb18030Decoder::Gb18030Decoder() : descriptor_(iconv_open("UTF-8", "GB18030")) {}

bool Gb18030Decoder::converts() const
{
    return descriptor_ != kNoDescriptor;
}

Gb18030Decoder::~Gb18030Decoder()
{
    if (converts())
        iconv_close(handle(descriptor_));
}

std::size_t Gb18030Decoder::decode(std::string_view bytes, std::string& out)
{
    std::string joined;
    const std::size_t carried = pending_.size();
    const std::string_view text = joinCarried(pending_, bytes, joined);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        // Two bytes of GB18030 become at most three of UTF-8, four at most four.
        const std::size_t start = out.size();
        out.resize(start + inLeft * 2 + 16);
        char* to = out.data() + start;
        std::size_t toLeft = out.size() - start;
        const std::size_t result = iconv(handle(descriptor_), &in, &inLeft, &to, &toLeft);
        out.resize(static_cast<std::size_t>(to - out.data()));
        if (result != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        if (errno == EINVAL) { // a character cut off at the end
            pending_.assign(in, inLeft);
            break;
        }
        iconv(handle(descriptor_), nullptr, nullptr, nullptr, nullptr);
        const auto at = static_cast<std::size_t>(in - text.data());
        return at < carried ? 0 : at - carried;
    }
    return std::string_view::npos;
}

#endif

DecodingSource::DecodingSource(ByteSource& raw, Encoding encoding) : raw_(raw), forced_(encoding), mode_(encoding)
{
    if (mode_ == Encoding::Gb18030)
        beginGb18030();
}

std::size_t DecodingSource::read(char* buffer, std::size_t size)
{
    // A table in UTF-8 with nothing held back is read straight into the caller's buffer and checked
    // there, instead of being copied twice on its way; all else goes the general way below, which
    // this hands on to with the same state: a sequence cut off at the end carried, or bad text
    // owed.
    if (mode_ == Encoding::Utf8 && outPos_ == out_.size() && carry_.empty() && held_.empty() && !notTextOwed_ &&
        !done_ && !rawEnded_ && size >= 4) {
        const std::size_t n = raw_.read(buffer, size);
        if (n == 0) {
            rawEnded_ = true;
        } else {
            bool invalid = false;
            const std::size_t valid = validUtf8Prefix(std::string_view(buffer, n), invalid);
            countLines(std::string_view(buffer, valid));
            if (invalid)
                stop();
            else
                carry_.assign(buffer + valid, n - valid);
            if (valid > 0) {
                delivered_ = true;
                return valid;
            }
        }
    }
    while (outPos_ == out_.size()) {
        if (notTextOwed_ && size > 0) {
            // Alone, so that the reader has taken every good byte before it asks for this one.
            notTextOwed_ = false;
            done_ = true;
            reachedBadText_ = true;
            buffer[0] = kNotText;
            return 1;
        }
        if (done_)
            return 0;
        out_.clear();
        outPos_ = 0;
        produce();
    }
    const std::size_t n = std::min(size, out_.size() - outPos_);
    std::memcpy(buffer, out_.data() + outPos_, n);
    outPos_ += n;
    delivered_ = delivered_ || n > 0;
    return n;
}

std::string DecodingSource::describe() const
{
    if (noConverter_)
        return std::string("the table is in GB18030, and this system has no converter for it");
    std::string what;
    if (forced_ == Encoding::Utf8)
        what = "the text is not UTF-8";
    else if (forced_ == Encoding::Gb18030)
        what = "the text is not GB18030";
    else if (mode_ == Encoding::Gb18030)
        what = "the text is neither UTF-8 nor GB18030";
    else
        what = "the text is not UTF-8, though the table began as UTF-8 (--encoding gb18030 reads it as GB18030)";
    return "line " + std::to_string(badLine_) + ": " + what;
}

std::string_view DecodingSource::readRaw()
{
    chunk_.resize(kChunk);
    const std::size_t n = rawEnded_ ? 0 : raw_.read(chunk_.data(), chunk_.size());
    if (n == 0)
        rawEnded_ = true;
    return std::string_view(chunk_.data(), n);
}

void DecodingSource::settleByLookingAhead()
{
    if (!lookedAtWhole_) {
        lookedAtWhole_ = true;
        // A file is looked at first, holding nothing, and read again from its start.
        if (!delivered_ && held_.empty() && raw_.restart()) {
            while (!sniffer_.decided()) {
                const std::string_view piece = readRaw();
                if (piece.empty())
                    break;
                sniffer_.feed(piece);
            }
            sniffer_.finish();
            rawEnded_ = raw_.failed() || !raw_.restart();
        }
    }
    while (!sniffer_.decided() && !(sniffer_.plainAscii() && held_.size() >= kAsciiHeld)) {
        const std::string_view piece = readRaw();
        if (piece.empty()) {
            sniffer_.finish();
            break;
        }
        sniffer_.feed(piece);
        held_ += piece;
    }
    if (sniffer_.decided()) {
        mode_ = sniffer_.encoding();
        if (mode_ == Encoding::Gb18030)
            beginGb18030();
    }
}

void DecodingSource::beginGb18030()
{
    if (!gb18030Available()) {
        noConverter_ = true;
        stop();
        return;
    }
    decoder_.emplace();
    // The converter may still be refused (no memory left for it): the table is then refused too.
    if (!decoder_->converts()) {
        decoder_.reset();
        noConverter_ = true;
        stop();
        return;
    }
    bomOwed_ = !delivered_;
}

void DecodingSource::produce()
{
    if (mode_ == Encoding::Detect) {
        settleByLookingAhead();
        if (mode_ == Encoding::Detect) {
            // Plain ASCII, more than is held: the same text in either encoding.
            countLines(held_);
            out_.swap(held_);
            held_.clear();
            return;
        }
    }
    if (notTextOwed_)
        return;
    if (!held_.empty()) {
        std::string piece;
        piece.swap(held_);
        convert(piece);
        return;
    }
    const std::string_view piece = readRaw();
    if (piece.empty()) {
        convertLast();
        done_ = true;
        return;
    }
    convert(piece);
}

void DecodingSource::convert(std::string_view bytes)
{
    if (mode_ == Encoding::Utf8) {
        std::string joined;
        bytes = joinCarried(carry_, bytes, joined);
        bool invalid = false;
        const std::size_t valid = validUtf8Prefix(bytes, invalid);
        out_.append(bytes.substr(0, valid));
        countLines(bytes.substr(0, valid));
        if (invalid)
            stop();
        else
            carry_.assign(bytes.substr(valid));
        return;
    }
    const std::size_t start = out_.size();
    const std::size_t bad = decoder_->decode(bytes, out_);
    if (bomOwed_ && out_.size() > start) {
        // GB18030's own mark decodes to this one.
        if (!std::string_view(out_).substr(start).starts_with(kByteOrderMark))
            out_.insert(start, kByteOrderMark);
        bomOwed_ = false;
    }
    if (bad == std::string_view::npos) {
        countLines(bytes);
    } else {
        countLines(bytes.substr(0, bad));
        stop();
    }
}

void DecodingSource::convertLast()
{
    const bool cutOff = mode_ == Encoding::Utf8 ? !carry_.empty() : !decoder_->finish();
    if (cutOff && !raw_.failed())
        stop();
}

void DecodingSource::stop()
{
    badLine_ = line_;
    notTextOwed_ = true;
}

void DecodingSource::countLines(std::string_view bytes)
{
    if (bytes.empty())
        return;
    // Every CR ends a line, and every LF but one right after a CR. Line ends are searched for
    // rather than every byte looked at, since lines are tens of bytes long.
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
        if (p == begin ? !lastWasCr_ : p[-1] != '\r')
            ++line_;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\r', end - p))); ++p)
        ++line_;
    lastWasCr_ = end[-1] == '\r';
}

std::size_t Utf16Source::read(char* buffer, std::size_t size)
{
    if (!started_)
        start();
    while (pending_.empty() && !ended_)
        convertMore();
    const std::size_t n = std::min(size, pending_.size());
    std::memcpy(buffer, pending_.data(), n);
    pending_.erase(0, n);
    return n;
}

bool Utf16Source::restart()
{
    if (!raw_.restart())
        return false;
    started_ = utf16_ = bigEndian_ = ended_ = false;
    pending_.clear();
    carry_.clear();
    return true;
}

void Utf16Source::start()
{
    started_ = true;
    char head[2];
    std::size_t got = 0;
    while (got < 2) {
        const std::size_t n = raw_.read(head + got, 2 - got);
        if (n == 0)
            break;
        got += n;
    }
    const auto first = static_cast<unsigned char>(head[0]);
    const auto second = static_cast<unsigned char>(head[1]);
    if (got == 2 && ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF))) {
        utf16_ = true;
        bigEndian_ = first == 0xFE;
        pending_ = "\xEF\xBB\xBF"; // read on as UTF-8 with its mark, as a table in GB18030 is
    } else {
        pending_.assign(head, got);
    }
}

void Utf16Source::convertMore()
{
    // Read straight into the strings: a chunk this size would not fit on WebAssembly's small stack.
    constexpr std::size_t kChunk = std::size_t{1} << 16;
    std::string& into = utf16_ ? carry_ : pending_;
    const std::size_t before = into.size();
    into.resize(before + kChunk);
    const std::size_t n = raw_.read(into.data() + before, kChunk);
    into.resize(before + n);
    if (!utf16_) {
        ended_ = n == 0;
        return;
    }
    std::size_t at = 0;
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(carry_[i]);
        const auto b = static_cast<unsigned char>(carry_[i + 1]);
        return static_cast<char32_t>(bigEndian_ ? (a << 8 | b) : (b << 8 | a));
    };
    const auto append = [&](char32_t c) {
        if (c < 0x80) {
            pending_ += static_cast<char>(c);
        } else if (c < 0x800) {
            pending_ += static_cast<char>(0xC0 | (c >> 6));
            pending_ += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            pending_ += static_cast<char>(0xE0 | (c >> 12));
            pending_ += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            pending_ += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            pending_ += static_cast<char>(0xF0 | (c >> 18));
            pending_ += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            pending_ += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            pending_ += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    // A lone surrogate or an odd byte at the end becomes a byte that is never UTF-8, so that the
    // reader refuses the row it is on.
    constexpr char kNoText = '\xFF';
    while (at + 2 <= carry_.size()) {
        const char32_t c = unit(at);
        if (c >= 0xD800 && c < 0xDC00) {
            if (at + 4 > carry_.size())
                break;
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                append(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                at += 4;
                continue;
            }
            pending_ += kNoText;
        } else if (c >= 0xDC00 && c < 0xE000) {
            pending_ += kNoText;
        } else {
            append(c);
        }
        at += 2;
    }
    carry_.erase(0, at);
    if (n == 0) {
        if (!carry_.empty())
            pending_ += kNoText;
        carry_.clear();
        ended_ = true;
    }
}

} // namespace zentorra::batch

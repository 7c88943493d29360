// The batch command's CSV reader fed with arbitrary bytes.
//
// Input: the first byte picks how the stream is cut into reads and the longest record allowed;
// the rest is the table. The reader must end, give the same records and the same error however
// the bytes arrive (a byte at a time too, which reads every record the general way), keep an error
// once it has one, and read back what its writer wrote, a record written whole as cell by cell.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "table/csv.h"

namespace zentorra::fuzz {
namespace {

using batch::CsvReader;

// Hands out the bytes in reads of 1 to `longest` bytes, in a pattern fixed by the input.
class ChoppedSource : public batch::ByteSource {
public:
    ChoppedSource(std::string_view bytes, std::size_t longest) : bytes_(bytes), longest_(longest) {}
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t want = 1 + (step_++ * 7919u) % longest_;
        const std::size_t n = std::min({size, want, bytes_.size()});
        std::copy_n(bytes_.data(), n, buffer);
        bytes_.remove_prefix(n);
        return n;
    }

private:
    std::string_view bytes_;
    std::size_t longest_;
    std::size_t step_ = 0;
};

struct Reading {
    std::vector<std::vector<std::string>> records;
    std::vector<std::size_t> lines;
    bool error = false;
    std::size_t errorLine = 0;
    std::string errorText;
    bool byteOrderMark = false;
    bool crlf = false;

    bool operator==(const Reading&) const = default;
};

Reading readAll(batch::ByteSource& source, std::size_t maxRecordBytes, std::size_t inputSize)
{
    CsvReader reader(source, maxRecordBytes);
    Reading reading;
    // Each record written whole, as it is held, and cell by cell.
    batch::StringSink whole, byCell;
    batch::CsvWriter wholeWriter(whole), cellWriter(byCell);
    for (;;) {
        const CsvReader::Status status = reader.next();
        if (status == CsvReader::Status::End) {
            require(reader.next() == CsvReader::Status::End, "the end stays the end");
            break;
        }
        if (status == CsvReader::Status::Error) {
            reading.error = true;
            reading.errorLine = reader.line();
            reading.errorText = reader.error();
            require(!reading.errorText.empty(), "an error says what is wrong");
            require(reader.next() == CsvReader::Status::Error, "an error stays an error");
            break;
        }
        // Every record takes at least one byte, so the reading ends.
        require(reading.records.size() <= inputSize, "every record takes input");
        require(reader.size() > 0, "a record has a cell");
        // The record's bytes as written, at the least: each cell, a quote doubled inside it, the
        // quotes around a cell that cannot go without, and the commas between cells.
        std::vector<std::string> cells;
        std::size_t bytes = reader.size() - 1;
        for (std::size_t i = 0; i < reader.size(); ++i) {
            std::size_t badAt = 0;
            require(batch::isUtf8(reader[i], badAt), "cells are UTF-8");
            cells.emplace_back(reader[i]);
            bytes +=
                reader[i].size() + static_cast<std::size_t>(std::count(cells.back().begin(), cells.back().end(), '"'));
            if (batch::CsvWriter::needsQuotes(reader[i]))
                bytes += 2;
        }
        require(bytes <= maxRecordBytes, "a record, counted as written, stays within its limit");
        wholeWriter.cells(reader.record());
        wholeWriter.endRecord();
        for (std::size_t i = 0; i < reader.size(); ++i)
            cellWriter.cell(reader[i]);
        cellWriter.endRecord();
        reading.records.push_back(std::move(cells));
        reading.lines.push_back(reader.line());
    }
    require(wholeWriter.flush() && cellWriter.flush() && whole.text == byCell.text,
            "a record written whole is written as cell by cell");
    reading.byteOrderMark = reader.startedWithByteOrderMark();
    reading.crlf = reader.firstLineEndedWithCrLf();
    return reading;
}

} // namespace
} // namespace zentorra::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zentorra;
    using namespace zentorra::fuzz;
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // Mostly the command's own limit; sometimes one small enough for the input to reach it.
    const std::size_t maxRecordBytes = selector & 0x80 ? 1 + (selector & 0x3F) : CsvReader::kDefaultMaxRecordBytes;

    batch::StringSource whole(bytes);
    const Reading reading = readAll(whole, maxRecordBytes, bytes.size());

    ChoppedSource chopped(bytes, 1 + (selector & 0x0F));
    require(readAll(chopped, maxRecordBytes, bytes.size()) == reading, "the records do not depend on how bytes arrive");

    // A byte at a time the reader never holds a whole line, so it reads every record the general
    // way, which a line read in one pass must match.
    ChoppedSource single(bytes, 1);
    require(readAll(single, maxRecordBytes, bytes.size()) == reading,
            "a line read in one pass reads as the general way");

    if (reading.error)
        return 0;
    // What the writer makes of the records reads back as the same records. A record of one empty
    // cell is written as an empty line, which is no record, so it is left out.
    std::vector<std::vector<std::string>> kept;
    for (const auto& record : reading.records)
        if (!(record.size() == 1 && record[0].empty()))
            kept.push_back(record);
    batch::StringSink sink;
    {
        batch::CsvWriter writer(sink, reading.crlf);
        writer.raw("\xEF\xBB\xBF"); // so that a first cell that begins like a byte-order mark keeps it
        for (const auto& record : kept) {
            for (const auto& cell : record)
                writer.cell(cell);
            writer.endRecord();
        }
        require(writer.flush(), "a string takes every write");
    }
    batch::StringSource written(sink.text);
    const Reading again = readAll(written, CsvReader::kDefaultMaxRecordBytes, sink.text.size());
    require(!again.error, "the writer's table reads without error", again.errorText);
    require(again.records == kept, "the writer's table reads back as the records written");
    return 0;
}

// The batch command over arbitrary tables: the first byte picks the calculation, the rest is the
// table. It must answer with a table of whole rows or stop with a one-line reason, and never
// crash, hang or leak; on three threads, with chunks of two rows, it answers and stops exactly as
// on one; recording every row's sheet, it answers and stops exactly as without.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cli/batch.h"
#include "cli/sheets.h"
#include "fuzz/fuzz_support.h"

namespace {

// A book that keeps nothing: the sheets are recorded, and dropped.
class NoBook final : public zentorra::sheet::BookFormat {
public:
    bool begin(const std::string&, const std::vector<zentorra::sheet::ContentsEntry>&, std::string&) override
    {
        return true;
    }
    bool sheet(const zentorra::Sheet&, std::string&) override { return true; }
    bool end(std::string&) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zentorra;
    using namespace zentorra::fuzz;
    if (size == 0)
        return 0;
    const auto all = batch::calcs();
    const batch::Calc& calc = all[data[0] % all.size()];
    batch::StringSource input(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    batch::StringSink output;
    std::string error;
    const int status = batch::runTable(calc, input, output, error);

    batch::StringSource again(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    batch::StringSink threadedOutput;
    std::string threadedError;
    const int threadedStatus = batch::runTable(calc, again, threadedOutput, threadedError, 3, 2);
    require(threadedStatus == status && threadedError == error && threadedOutput.text == output.text,
            "the answer on three threads is the answer on one");

    batch::TableSheets sheets(std::make_unique<sheet::BookWriter>(std::make_unique<NoBook>(), "book"), "book");
    batch::StringSource recorded(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    batch::StringSink recordedOutput;
    std::string recordedError;
    const int recordedStatus =
        batch::runTable(calc, recorded, recordedOutput, recordedError, 1, batch::kChunkRows, &sheets);
    require(recordedStatus == status && recordedError == error && recordedOutput.text == output.text,
            "the answer with sheets recorded is the answer without");

    require(status == batch::kExitDone || status == batch::kExitUnusable, "the command ends done or unusable");
    if (status == batch::kExitUnusable)
        require(!error.empty() && error.find('\n') == std::string::npos, "an unusable table gives a one-line reason",
                error);

    // What was written is a table whose rows are as wide as its header.
    batch::StringSource written(output.text);
    batch::CsvReader reader(written);
    std::size_t width = 0;
    for (batch::CsvReader::Status s; (s = reader.next()) != batch::CsvReader::Status::End;) {
        require(s == batch::CsvReader::Status::Record, "the answer reads as CSV", reader.error());
        if (width == 0)
            width = reader.size();
        require(reader.size() == width, "every answer row is as wide as the header");
    }
    return 0;
}

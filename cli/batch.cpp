#include "cli/batch.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <vector>
// A C++ library without threads (WebAssembly's) computes every table on the calling thread.
#ifndef _LIBCPP_HAS_NO_THREADS
#include <pthread.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#define ZENTORRA_BATCH_THREADS 1
#endif

#include "cli/io.h"
#include "cli/sheets.h"
#include "core/about.h"
#include "core/calc_fault.h"
#include "core/numeric.h"
#include "files/atomic_file.h"
#include "table/calc_column.h"
#include "table/columns.h"
#include "table/encoding.h"
#include "table/platform.h"

namespace zentorra::batch {

namespace {

std::string atLine(std::size_t line, std::string_view what)
{
    return "line " + std::to_string(line) + ": " + std::string(what);
}

// A name taken from the table or the command line, quoted for the one-line reason: line ends,
// tabs and other control characters are shown as escapes, so they can neither break the line nor
// steer the terminal.
std::string quotedName(std::string_view name)
{
    return files::quotedPath(name);
}

std::string joined(std::span<const std::string_view> names, std::string_view separator)
{
    std::string text;
    for (const std::string_view name : names) {
        if (!text.empty())
            text += separator;
        text += name;
    }
    return text;
}

std::string calcNames()
{
    std::vector<std::string_view> names;
    for (const Calc& calc : calcs())
        names.push_back(calc.name);
    return joined(names, ", ");
}

bool contains(std::span<const std::string_view> names, std::string_view name)
{
    for (const std::string_view n : names)
        if (n == name)
            return true;
    return false;
}

// The table in whatever encoding it came, read as UTF-8.
int runDecoded(const Calc& calc, ByteSource& raw, Encoding encoding, ByteSink& output, std::string& error,
               unsigned jobs, TableSheets* sheets)
{
    Utf16Source unicode(raw);
    DecodingSource decoded(unicode, encoding);
    const int status = runTable(calc, decoded, output, error, jobs, kChunkRows, sheets);
    if (decoded.reachedBadText()) {
        error = decoded.describe();
        return kExitUnusable;
    }
    return status;
}

} // namespace

namespace {

// Rows read ahead of the calculation: the cells of whole rows of the header's width, and, on the
// chunk where reading stopped, why it stopped. A chunk is filled by the reading thread, computed
// by one thread, and its answer written in input order.
struct Chunk {
    // The cells' texts, each followed by one byte (as in CsvRecord), and where each cell ends. A
    // chunk filled again keeps their buffers.
    std::string text;
    std::vector<std::size_t> ends;
    std::size_t rows = 0;

    bool last = false; // reading stopped after these rows
    int status = kExitDone;
    std::string error;

    std::string answer; // the answer's bytes for these rows
    bool done = false;

    void clear()
    {
        text.clear();
        ends.clear();
        rows = 0;
        last = false;
        status = kExitDone;
        error.clear();
        answer.clear();
        done = false;
    }

    // The bytes of the cells, without the byte after each.
    std::size_t cellBytes() const { return text.size() - ends.size(); }

    // Appends one record as the reader holds it: its text, its cells' ends moved to where that text
    // lands.
    void add(std::string_view record, std::span<const std::size_t> recordEnds)
    {
        const std::size_t base = text.size();
        text.append(record);
        for (const std::size_t end : recordEnds)
            ends.push_back(end + base);
        ++rows;
    }

    CsvRecord row(std::size_t r, std::size_t width) const
    {
        const std::size_t first = r * width;
        return CsvRecord(std::string_view(text), ends.data() + first, width, first == 0 ? 0 : ends[first - 1] + 1);
    }
};

// A chunk holds rows up to about this many bytes of cells (the byte after each not counted), or
// kChunkRows rows: enough work to make handing it to a thread cheap, little enough that the chunks
// in flight stay small.
constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

// Appends the writer's bytes to the answer of the chunk being computed.
class AnswerSink : public ByteSink {
public:
    bool write(std::string_view bytes) override
    {
        target->append(bytes);
        return true;
    }
    std::string* target = nullptr;
};

class TableReader {
public:
    TableReader(CsvReader& reader, ByteSource& input, std::size_t width, std::size_t chunkRows)
        : reader_(reader), input_(input), width_(width), chunkRows_(std::max<std::size_t>(chunkRows, 1))
    {
    }

    // Reads the next rows into `chunk`; marks it last where the table ends or cannot be used.
    void fill(Chunk& chunk)
    {
        while (chunk.rows < chunkRows_ && chunk.cellBytes() < kChunkBytes) {
            const CsvReader::Status status = reader_.next();
            if (status == CsvReader::Status::End) {
                chunk.last = true;
                if (input_.failed()) {
                    chunk.status = kExitUnusable;
                    chunk.error = atLine(reader_.line(), "the input cannot be read further");
                }
                return;
            }
            if (status == CsvReader::Status::Error) {
                chunk.last = true;
                chunk.status = kExitUnusable;
                chunk.error = atLine(reader_.line(), reader_.error());
                return;
            }
            if (reader_.size() != width_) {
                chunk.last = true;
                chunk.status = kExitUnusable;
                chunk.error =
                    atLine(reader_.line(), std::to_string(reader_.size()) + (reader_.size() == 1 ? " cell" : " cells") +
                                               " where the header has " + std::to_string(width_));
                return;
            }
            chunk.add(reader_.recordText(), reader_.cellEnds());
        }
    }

private:
    CsvReader& reader_;
    ByteSource& input_;
    std::size_t width_;
    std::size_t chunkRows_;
};

// What a row goes through, the same on every thread: a row whose `calc` cell names another
// calculation is answered uncomputed, any other runs through the runner.
struct RowStep {
    const Calc& calc;
    std::size_t width;
    std::size_t calcCell;        // the `calc` column, or `width` for none
    std::size_t memberCell;      // the `member` column, or `width` for none
    std::size_t projectCell = 0; // the `project` column, or `width` for none
};

// With `sheets`, each row's sheet goes to the book after the row; false when the book could not
// take it, with `error` set and the rows after it left unanswered.
bool compute(const Chunk& chunk, const RowStep& step, RowRunner& runner, CsvWriter& writer,
             TableSheets* sheets = nullptr, std::string* error = nullptr)
{
    for (std::size_t r = 0; r < chunk.rows; ++r) {
        const CsvRecord row = chunk.row(r, step.width);
        if (step.calcCell < step.width && !calcCellFits(step.calc, trimBlanks(row[step.calcCell]))) {
            writeUncomputedRow(step.calc, row, writer);
            if (sheets) {
                sheets->recorder()->begin({}, {});
                sheets->recorder()->fault("此行 calc 列所指的计算不是本计算，此行未计算。");
            }
        } else {
            runner.run(row, writer);
        }
        if (sheets && !sheets->row(step.memberCell < step.width ? row[step.memberCell] : "",
                                   step.projectCell < step.width ? row[step.projectCell] : "", *error))
            return false;
    }
    return true;
}

#ifdef ZENTORRA_BATCH_THREADS
// A thread whose start may fail, said by value where std::thread would throw.
class WorkerThread {
public:
    explicit WorkerThread(std::function<void()> body) : body_(std::move(body)) {}
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread() { join(); }

    bool start()
    {
        started_ = ::pthread_create(&handle_, nullptr, &WorkerThread::enter, this) == 0;
        return started_;
    }
    void join()
    {
        if (started_)
            ::pthread_join(handle_, nullptr);
        started_ = false;
    }

private:
    static void* enter(void* self)
    {
        static_cast<WorkerThread*>(self)->body_();
        return nullptr;
    }

    std::function<void()> body_;
    pthread_t handle_{};
    bool started_ = false;
};

// Threads that compute chunks handed to them, each with its own runner and writer.
class Workers {
public:
    Workers(const Calc& calc, std::span<const std::string_view> columns, const RowStep& step, bool crlf, unsigned count)
        : step_(step)
    {
        for (unsigned i = 0; i < count; ++i) {
            auto thread =
                std::make_unique<WorkerThread>([this, &calc, columns, crlf] { work(calc.makeRunner(columns), crlf); });
            if (!thread->start())
                break; // fewer threads than asked for; none at all is the caller's to handle
            threads_.push_back(std::move(thread));
        }
    }
    ~Workers()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (const std::unique_ptr<WorkerThread>& thread : threads_)
            thread->join();
    }

    std::size_t size() const { return threads_.size(); }

    void submit(Chunk* chunk)
    {
        {
            const std::lock_guard lock(mutex_);
            todo_.push_back(chunk);
        }
        ready_.notify_one();
    }

    void waitFor(const Chunk& chunk)
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return chunk.done; });
    }

private:
    void work(std::unique_ptr<RowRunner> runner, bool crlf)
    {
        AnswerSink sink;
        CsvWriter writer(sink, crlf);
        for (;;) {
            Chunk* chunk = nullptr;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return stopping_ || !todo_.empty(); });
                if (stopping_)
                    return;
                chunk = todo_.front();
                todo_.pop_front();
            }
            // Rows fault by value, and memory run out stops the program (main's new handler).
            sink.target = &chunk->answer;
            compute(*chunk, step_, *runner, writer);
            writer.flush();
            {
                const std::lock_guard lock(mutex_);
                chunk->done = true;
            }
            done_.notify_all();
        }
    }

    RowStep step_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable done_;
    std::deque<Chunk*> todo_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<WorkerThread>> threads_; // last, so that the threads start on a built object
};
#else
// Stands for the threads where there are none: it never starts one.
struct Workers {
    Workers(const Calc&, std::span<const std::string_view>, const RowStep&, bool, unsigned) {}
    std::size_t size() const { return 0; }
    void submit(Chunk*) {}
    void waitFor(const Chunk&) {}
};
#endif

} // namespace

int runTable(const Calc& calc, ByteSource& input, ByteSink& output, std::string& error, unsigned jobs,
             std::size_t chunkRows, TableSheets* sheets)
{
    setNumberSettings({".", ""});

    CsvReader reader(input);
    CsvReader::Status status = reader.next();
    if (status == CsvReader::Status::Error) {
        error = atLine(reader.line(), reader.error());
        return kExitUnusable;
    }
    if (status == CsvReader::Status::End) {
        if (input.failed()) {
            error = atLine(reader.line(), "the input cannot be read further");
            return kExitUnusable;
        }
        error = atLine(reader.line(), "no header row: the input is empty");
        return kExitUnusable;
    }

    // The header: known input columns, each once.
    const std::size_t headerLine = reader.line();
    const std::size_t width = reader.size();
    std::vector<std::string> given; // the header cells as written, echoed in the answer
    std::vector<std::string_view> columns;
    std::size_t calcCell = width; // the `calc` column, if any
    given.reserve(width);
    for (std::size_t i = 0; i < width; ++i)
        given.emplace_back(reader[i]);
    for (const std::string& cell : given) {
        const std::string_view name = trimBlanks(cell);
        if (name != kCalcColumn && name != kMemberColumn && name != kProjectColumn && !contains(calc.inputs, name)) {
            error = atLine(headerLine, "unknown column " + quotedName(name) + " for " + std::string(calc.name) +
                                           " (its columns: " + joined(calc.inputs, " ") + " " +
                                           std::string(kMemberColumn) + " " + std::string(kProjectColumn) + ")");
            return kExitUnusable;
        }
        if (contains(columns, name)) {
            error = atLine(headerLine, "column " + quotedName(name) + " appears twice");
            return kExitUnusable;
        }
        if (name == kCalcColumn)
            calcCell = columns.size();
        columns.push_back(name);
    }

    const bool crlf = reader.firstLineEndedWithCrLf();
    CsvWriter writer(output, crlf);
    if (reader.startedWithByteOrderMark())
        writer.raw("\xEF\xBB\xBF");
    for (const std::string& cell : given)
        writer.cell(cell);
    for (const std::string_view name : calc.outputs)
        writer.cell(name);
    writer.cell(kFaultColumn);
    writer.cell(kVerdictColumn);
    writer.cell(kFailedChecksColumn);
    for (const BarColumn& column : barColumns(calc.bars))
        writer.cell(column.name);
    writer.endRecord();

    const std::size_t memberCell =
        static_cast<std::size_t>(std::find(columns.begin(), columns.end(), kMemberColumn) - columns.begin());
    const std::size_t projectCell =
        static_cast<std::size_t>(std::find(columns.begin(), columns.end(), kProjectColumn) - columns.begin());
    const RowStep step{calc, width, calcCell, memberCell, projectCell};
    TableReader rows(reader, input, width, chunkRows);
    int result = kExitDone;
    const auto finish = [&](const Chunk& chunk) {
        if (chunk.last && chunk.status != kExitDone) {
            error = chunk.error;
            result = chunk.status;
        }
    };

    // A table that fits one chunk, or one thread asked for, is computed here: no thread starts.
    auto first = std::make_unique<Chunk>();
    rows.fill(*first);
    // Chunks read and not yet written, oldest first, and chunks to fill again. The threads, which
    // compute in them, end before them.
    std::deque<std::unique_ptr<Chunk>> pending;
    std::vector<std::unique_ptr<Chunk>> spare;
    std::optional<Workers> workers;
    if (jobs > 1 && !first->last && !sheets) {
        workers.emplace(calc, columns, step, crlf, jobs);
        if (workers->size() == 0)
            workers.reset();
    }
    if (!workers) {
        const std::unique_ptr<RowRunner> runner = calc.makeRunner(columns);
        if (sheets)
            runner->recordSheets(sheets->recorder());
        for (Chunk& chunk = *first;; chunk.clear(), rows.fill(chunk)) {
            if (!compute(chunk, step, *runner, writer, sheets, &error)) {
                result = kExitUnusable;
                break;
            }
            if (chunk.last) {
                finish(chunk);
                break;
            }
        }
    } else {
        bool written = writer.flush();
        // A few chunks per thread keep every thread busy while the oldest is written, and bound
        // the memory whatever the table's length.
        const std::size_t inFlight = 2 * workers->size() + 1;
        workers->submit(first.get());
        bool reading = !first->last;
        pending.push_back(std::move(first));
        while (!pending.empty()) {
            while (reading && pending.size() < inFlight) {
                std::unique_ptr<Chunk> chunk;
                if (spare.empty()) {
                    chunk = std::make_unique<Chunk>();
                } else {
                    chunk = std::move(spare.back());
                    spare.pop_back();
                    chunk->clear();
                }
                rows.fill(*chunk);
                reading = !chunk->last;
                workers->submit(chunk.get());
                pending.push_back(std::move(chunk));
            }
            Chunk& oldest = *pending.front();
            workers->waitFor(oldest);
            written = output.write(oldest.answer) && written;
            finish(oldest);
            spare.push_back(std::move(pending.front()));
            pending.pop_front();
        }
        if (!written) {
            error = "cannot write the results";
            return kExitUnusable;
        }
    }
    if (!writer.flush()) {
        error = "cannot write the results";
        return kExitUnusable;
    }
    return result;
}

namespace {

// "-j N", "-jN", "--jobs N" or "--jobs=N" at `args[i]`: the count in `jobs`, `i` past it. False
// with `error` set when the count is no whole number from 1 to kMaxJobs.
constexpr unsigned kMaxJobs = 1024;

bool readJobs(std::span<const std::string_view> args, std::size_t& i, unsigned& jobs, std::string& error)
{
    const std::string_view arg = args[i];
    std::string_view count;
    if (arg == "-j" || arg == "--jobs") {
        if (i + 1 == args.size()) {
            error = std::string(arg) + " needs a number of threads";
            return false;
        }
        count = args[++i];
    } else if (arg.starts_with("--jobs=")) {
        count = arg.substr(7);
    } else {
        count = arg.substr(2); // "-jN"
    }
    ++i;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), value);
    if (ec != std::errc() || end != count.data() + count.size() || value < 1 || value > kMaxJobs) {
        error = "the number of threads must be a whole number from 1 to " + std::to_string(kMaxJobs) + ", not " +
                quotedName(count);
        return false;
    }
    jobs = value;
    return true;
}

bool isJobsOption(std::string_view arg)
{
    return arg == "-j" || arg == "--jobs" || arg.starts_with("--jobs=") || (arg.starts_with("-j") && arg.size() > 2);
}

} // namespace

unsigned defaultJobs()
{
#ifdef ZENTORRA_BATCH_THREADS
    return std::max(1u, std::min(std::thread::hardware_concurrency(), kMaxJobs));
#else
    return 1;
#endif
}

int runCommand(std::span<const std::string_view> commandLine, ByteSource& standardInput, ByteSink& output,
               std::string& error)
{
    std::vector<std::string_view> rest(commandLine.begin(), commandLine.end());
    Encoding encoding = Encoding::Detect;
    if (!takeEncodingOption(rest, encoding, error))
        return kExitUnusable;
    if (!rest.empty() && (rest[0] == "--help" || rest[0] == "-h")) {
        if (output.write(helpText()))
            return kExitDone;
        error = "cannot write the help text";
        return kExitUnusable;
    }
    if (!rest.empty() && rest[0] == "--version")
        return output.write(versionText("zentorra-batch")) ? kExitDone : kExitUnusable;
    const std::span<const std::string_view> args = rest;
    unsigned jobs = defaultJobs();
    // "--sheets BOOK" may stand anywhere after the calculation, "-j N" anywhere.
    std::vector<std::string_view> positional;
    std::string_view bookPath;
    std::optional<std::string_view> project;
    for (std::size_t i = 0; i < args.size();) {
        if (isJobsOption(args[i])) {
            if (!readJobs(args, i, jobs, error))
                return kExitUnusable;
        } else if (!positional.empty() && args[i] == "--sheets") {
            if (i + 1 == args.size() || !bookPath.empty()) {
                error = "--sheets takes one BOOK: zentorra-batch CALC [FILE] --sheets BOOK";
                return kExitUnusable;
            }
            bookPath = args[i + 1];
            i += 2;
        } else if (!positional.empty() && args[i] == "--project") {
            if (i + 1 == args.size() || project) {
                error = "--project takes one NAME: zentorra-batch CALC [FILE] --sheets BOOK --project NAME";
                return kExitUnusable;
            }
            project = args[i + 1];
            i += 2;
        } else {
            positional.push_back(args[i++]);
        }
    }
    if (positional.empty()) {
        error = "name a calculation (" + calcNames() + "); see zentorra-batch --help";
        return kExitUnusable;
    }
    if (positional.size() > 2) {
        error = "too many arguments: zentorra-batch CALC [FILE] [--sheets BOOK]";
        return kExitUnusable;
    }
    const Calc* calc = findCalc(positional[0]);
    if (!calc) {
        error = "unknown calculation " + quotedName(positional[0]) + " (one of " + calcNames() + ")";
        return kExitUnusable;
    }
    std::unique_ptr<TableSheets> sheets;
    if (!bookPath.empty()) {
        // Refused before any row is read: a book written there would replace the table or the answer.
        const std::string book(bookPath);
        const bool fromFile = positional.size() == 2 && positional[1] != "-";
        if (files::isFolder(book)) {
            error = "--sheets " + quotedName(bookPath) + " is a folder; name a book file";
            return kExitUnusable;
        }
        if (fromFile && files::sameFile(book, std::string(positional[1]))) {
            error = "--sheets " + quotedName(bookPath) + " is the input table; name another book";
            return kExitUnusable;
        }
        if (files::isOpenOn(book, output.descriptor())) {
            error = "--sheets " + quotedName(bookPath) + " is the standard output; name another book";
            return kExitUnusable;
        }
        std::unique_ptr<sheet::BookWriter> writer = openBook(bookPath, bookTitle(calc->name), error);
        if (!writer)
            return kExitUnusable;
        sheets = std::make_unique<TableSheets>(std::move(writer), bookTitle(calc->name));
        if (project)
            sheets->setProject(*project);
        jobs = 1; // the book takes its sheets row after row, in the table's order
    }
    // The book is written only for a table that could be used to its end, and only once the whole
    // answer has gone out: an answer that could not be written leaves no book either.
    const auto withBook = [&](int status) {
        if (status != kExitDone || !sheets)
            return status;
        if (!output.flush()) {
            error = "cannot write to standard output";
            return kExitUnusable;
        }
        if (!sheets->finish(error))
            return kExitUnusable;
        return status;
    };
    if (positional.size() < 2 || positional[1] == "-")
        return withBook(runDecoded(*calc, standardInput, encoding, output, error, jobs, sheets.get()));

    const std::string path(positional[1]);
    std::FILE* file = openForReading(path);
    if (!file) {
        const int reason = errno;
        error = "cannot read " + quotedName(path) + ": " + std::strerror(reason);
        return kExitUnusable;
    }
    FileSource source(file);
    const int status = runDecoded(*calc, source, encoding, output, error, jobs, sheets.get());
    std::fclose(file);
    if (status != kExitDone && source.failed())
        error = "cannot read " + quotedName(path) + ": " + source.reason();
    return withBook(status);
}

std::string helpText()
{
    std::string text = R"(zentorra-batch - design a whole table of members with the calculations of the windows

Usage:
  zentorra-batch [-j N] CALC [FILE]
                                read the table from FILE (or standard input when FILE is
                                missing or "-"), write it with the results to standard output
  zentorra-batch CALC [FILE] --sheets BOOK [--project NAME]
                                the same, and write a calculation book with one sheet per row:
                                BOOK.html (one self-contained HTML file) or BOOK.pdf (A4);
                                NAME is the project every sheet names
  zentorra-batch --help         this text
  zentorra-batch --version      the version

Options:
  -j N, --jobs N                compute on N threads (by default one per processor); the
                                answer is the same, byte for byte, for every N
  --encoding utf-8|gb18030      read the table in this encoding instead of telling it from
                                the text (gbk and gb2312 are taken for gb18030); a table
                                in UTF-16 with a byte-order mark is read as it is

Calculations (each runs exactly the calculation of its window's button):
)";
    for (const Calc& calc : calcs()) {
        std::string name(calc.name);
        name.resize(std::max<std::size_t>(name.size(), 12), ' ');
        text += "  " + name + "window " + std::string(calc.window) + ", button \"" + std::string(calc.handler) + "\"\n";
        text += describeColumns(calc, "              ");
    }
    text += R"(
The table:
  - CSV (RFC 4180) in UTF-8, with or without a byte-order mark, or in GB18030 (GBK), as Chinese
    spreadsheet programs save it; lines ending in CRLF or LF. A cell holding a comma, a double
    quote or a line end is put in double quotes, with each quote inside doubled. Lines with
    nothing on them are skipped; a row must have as many cells as the header.
  - The encoding is told from the text: from the first character beyond ASCII, the first 64 KiB
    are read as UTF-8, and any byte UTF-8 does not allow there makes it GB18030. A table that is
    neither, or turns invalid later, is refused with its line named; --encoding settles it.
  - The first row is the header: input columns of the calculation, in any order, any subset. A
    column left out leaves its field at the text the window shows when it opens.
  - A column "calc" may name the calculation the row was written for, as a file saved by a window
    does. A row whose cell names a calculation of another window, or nothing, is not computed
    (bad-input); beam and beam-given, and flange and tbeam, open the same window and take each
    other's rows.
  - A field cell is the text as typed into the field, unchanged, so the window's own reading
    rules apply (an empty cell, blanks, "12a").
  - A list cell (C1, C2, C3, c1, c4, c5) names an entry of that list. Empty: the list is never
    picked, and its strength stays 0 as in a window where it was not picked. Blanks and
    ideographic spaces are ignored and the characters Ⅰ Ⅱ Ⅲ equal I II III, so "II" picks the
    entry "　　Ⅱ". c5 also takes 6, 8 and 10 without "φ"; c4 takes "是" and "集中力". section is T
    (T形独立梁, the default) or L (倒L形梁).
  - Each row runs on a fresh window as first opened: the fields are set, then the lists picked
    (for shear c1, C2, C3, c5 and c4 last, since the load type computes with the others), then the
    button is pressed.
  - Numbers are read and written with the period as decimal separator and no digit grouping,
    whatever the locale, so a table gives the same results on every machine.
  - Any table may have a column "member": a free text naming the member of the row. The
    calculation does not read it; the answer copies it and the book lists it.
  - Any table may have a column "project": the project (工程名称) the row's sheet names. A row
    whose project cell is empty takes the NAME of --project NAME, which names it for a whole
    table; --project is taken with --sheets only.

The book (--sheets BOOK): a contents page listing every row by its number, its member and, for a
row that stopped, the message the window gives; then one calculation sheet per row, with the
design data as read, each step with its formula and numbers, the branch taken and why, the section
sketch and the results with units, every number as the window shows it. A row that stopped shows
its steps up to the fault and the message. The answer on standard output is the same, byte for
byte, with and without --sheets. The book is written when the whole table has been read; a table
that cannot be used leaves no book. Rows done are counted on standard error when it is a terminal.

The answer: the input columns as given, then the output columns, then "fault", "verdict",
"failed-checks" and the columns of the bars chosen for the results (listed under each
calculation; empty where nothing was chosen). An output cell is the control's text after the
calculation; a control it did not write keeps its opening text.
"printed" is the line printed on the window, "message" the text of the message box shown (lines
joined by a line end, empty if none). The answer is UTF-8. It starts with a byte-order mark when
the table does or is in GB18030 (through a pipe, only when the table shows it within its first
MiB; a file is looked at first), and ends its lines in CRLF when the table does. "fault" is empty
or says where the calculation stopped, with what it had written until then:
  type-mismatch       a field's text is not a number where the calculation needs one
  overflow            a value beyond the range of its type
  division-by-zero    a division by zero, such as by the strength of a list never picked
  invalid-operation   a calculation without a result, such as 0 / 0
  invalid-argument    the root of a negative number: the section is too small for the load
  bad-input           a list or section cell that names no entry, or a calc cell that names
                      another calculation; the row is not computed
"verdict" is the design checks' judgement of a row that completed: "ok" when every check holds,
"fails" when one does not; it is empty for a row that stopped. "failed-checks" names the checks
that failed, joined by ';'; each calculation's checks are listed above, under its columns, the
bars' own last (bars-enough: no bars for a required area that is not positive; bars-placeable:
nothing fits; stirrup-spacing: no spacing computed). The numbers of a row that fails are still
those of its window: a check never changes a result. Not checked by any calculation: crack width,
deflection, minimum stirrup ratio, maximum stirrup spacing and anchorage; bar spacing only as the
bar rules set it. The book's sheets say so for each member.

Exit status: 0 when every row was processed (a fault is a result, not an error); 2, with one line
on standard error naming the line, when the input cannot be used: an unknown calculation or
column, malformed CSV (an unclosed quote, a quote inside a plain cell, a row of the wrong width,
text that is neither UTF-8 nor GB18030, a row over 1 MiB), or a file that cannot be read. 1 when the command
itself could not go on (out of memory).

Examples:
  zentorra-batch slab members.csv > results.csv
)";
    for (const Calc& calc : calcs()) {
        StringSource source(calc.example);
        StringSink answer;
        std::string error;
        runTable(calc, source, answer, error);
        text += "\n  " + std::string(calc.name) + ", input:\n";
        for (std::string_view rest = calc.example; !rest.empty();) {
            const std::size_t end = rest.find('\n');
            text += "    " + std::string(rest.substr(0, end)) + "\n";
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        text += "  output:\n";
        for (std::string_view rest = answer.text; !rest.empty();) {
            const std::size_t end = rest.find('\n');
            text += "    " + std::string(rest.substr(0, end)) + "\n";
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
    }
    return text;
}

} // namespace zentorra::batch

#pragma once

// The batch command: a table of members in, the same table with the results out.

#include <span>
#include <string>
#include <string_view>

#include "table/calcs.h"
#include "table/csv.h"

namespace zentorra::batch {

class TableSheets;

inline constexpr int kExitDone = 0;     // every row processed; faults are results
inline constexpr int kExitUnusable = 2; // the command line or the input cannot be used

// Runs every row of the table through `calc`. Numbers are read and written with the period and no
// digit grouping, whatever the locale (the program's number settings are set so). Returns
// kExitDone, or kExitUnusable with `error` set to a one-line reason naming the line; the rows
// before that line have been written. With `jobs` above 1, rows are read in chunks, computed on
// up to that many threads and written in input order: the answer and the error are the same as
// on one thread. A table of one chunk is computed on the calling thread alone. With `sheets`, each
// row's sheet goes to its book as well, on the calling thread; the CSV answer is the same.
inline constexpr std::size_t kChunkRows = 4096;
int runTable(const Calc& calc, ByteSource& input, ByteSink& output, std::string& error, unsigned jobs = 1,
             std::size_t chunkRows = kChunkRows, TableSheets* sheets = nullptr);

// One thread per processor.
unsigned defaultJobs();

// The whole command line, without the program name: "--help", "--version", or CALC and an
// optional FILE ("-" or none: standard input), with "-j N" / "--jobs N" anywhere and
// "--sheets BOOK" anywhere after CALC. Writes help, the version or the table to `output`; on
// kExitUnusable, `error` holds the one-line reason.
int runCommand(std::span<const std::string_view> args, ByteSource& standardInput, ByteSink& output, std::string& error);

std::string helpText();

} // namespace zentorra::batch

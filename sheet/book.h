#pragma once

// A calculation book: a contents page, then one sheet per table row. Sheets arrive one at a time
// while the table is worked through; each is set aside in a temporary file at once and only its
// contents line stays in memory, so a book of any length is written in bounded memory. The
// contents come first in the book, so the sheets are written out when the last has arrived.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/sheet.h"

namespace zentorra::sheet {

// One line of the contents: a row of the table.
struct ContentsEntry {
    int row = 0;        // counted from 1
    std::string member; // the row's member name; may be empty
    std::string fault;  // the message of a row that stopped; empty when it completed
    Verdict verdict = Verdict::None;
    std::string failedCheck; // the words of its first failed check, for a row that fails
    int firstPage = 0;       // the page the sheet starts on, when the format has pages; else 0
    int pages = 0;           // the pages it takes
    std::string project;     // 工程名称 of the row; may be empty
    std::string dateTime;    // when the row was computed: "2024-05-01 14:03"
    std::string results;     // the key results as printed: "As = 1203 mm²；A′s = 402 mm²"
    std::string bars;        // the bars chosen: "4Φ22（1520 mm²）"; empty without any
};

// The contents' column 计算结果 of a row: "满足", "不满足：<first failed check>", "中止：<fault>".
std::string contentsResult(const ContentsEntry& entry);
// The count at the front of a book: "满足 3 个，不满足 1 个，中止 2 个".
std::string verdictSummary(const std::vector<ContentsEntry>& contents);

// What the cover of a book names: the projects of its rows (each once, in order) and the day of
// its first row.
std::string bookProjects(const std::vector<ContentsEntry>& contents);
std::string bookDate(const std::vector<ContentsEntry>& contents);

// A format of books. The writer calls begin() once with the whole contents, sheet() once per row
// in row order, then end(); it calls pagesOf() for every sheet as it arrives.
class BookFormat {
public:
    virtual ~BookFormat() = default;
    // Pages the sheet takes, so the contents can give each sheet's first page; 0: no pages.
    virtual int pagesOf(const Sheet&) { return 0; }
    // Pages the contents take for that many rows.
    virtual int contentsPages(std::size_t) { return 0; }
    virtual bool begin(const std::string& title, const std::vector<ContentsEntry>& contents, std::string& error) = 0;
    virtual bool sheet(const Sheet& sheet, std::string& error) = 0;
    // Completes the file; until it returns true no file exists at the book's path.
    virtual bool end(std::string& error) = 0;
};

class BookWriter {
public:
    BookWriter(std::unique_ptr<BookFormat> format, std::string title);
    ~BookWriter();
    BookWriter(const BookWriter&) = delete;
    BookWriter& operator=(const BookWriter&) = delete;

    // Sets the sheet aside. False, with `error`, when the temporary file cannot be written.
    bool add(const Sheet& sheet, std::string& error);
    // Writes the book: contents, then every sheet in the order added.
    bool finish(std::string& error);

    std::size_t size() const { return contents_.size(); }

private:
    std::unique_ptr<BookFormat> format_;
    std::string title_;
    std::FILE* spool_ = nullptr;
    std::vector<ContentsEntry> contents_;
};

// The HTML format: one file at `path`, the contents linking to each sheet.
std::unique_ptr<BookFormat> htmlBook(std::string path);

// The sheet as bytes and back, for the spool; readSheet returns false at the end or on a damaged record.
void writeSheet(std::string& out, const Sheet& sheet);
bool readSheet(std::FILE* in, Sheet& sheet);

} // namespace zentorra::sheet

/*
 * Carries the PDF that Qt wrote at a draft path into an open AtomicFile. With libqpdf in the
 * build, the draft is parsed, a flat outline and link annotations are attached to its page
 * objects, and every ToUnicode stream is passed through correctedCharacterMap. QPDFWriter then
 * sends the result through AtomicPipeline. Without libqpdf, the draft's bytes are copied unchanged
 * and the additions are ignored. Pages are counted from 1 and checked against the draft's page
 * list, and the AtomicFile is written to but not committed here.
 */
#include "sheet/pdf_navigation.h"

#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <set>
#include <string_view>

#ifdef ZENTORRA_PDF_NAVIGATION
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#endif

namespace zentorra::sheet {

namespace {

#ifndef ZENTORRA_PDF_NAVIGATION
// Copies in 64 KiB chunks, and the unique_ptr closes the draft on every return. fread returns 0
// both at the end of the file and on a read error, so ferror after the loop tells the two apart.
bool copyFile(const std::string& draftPath, files::AtomicFile& out, std::string& error)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(draftPath.c_str(), "rb"), std::fclose);
    if (!in) {
        error = "cannot read the draft " + files::quotedPath(draftPath);
        return false;
    }
    std::array<char, 65536> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0)
        if (!out.write(std::string_view(buffer.data(), n))) {
            error = out.error();
            return false;
        }
    if (std::ferror(in.get())) {
        error = "cannot read the draft " + files::quotedPath(draftPath);
        return false;
    }
    return true;
}
#endif

#ifdef ZENTORRA_PDF_NAVIGATION

// The writer's bytes into the atomic file; a failed write shows when the file is committed.
class AtomicPipeline final : public Pipeline {
public:
    // The pipeline has no next stage, because the AtomicFile is the end of the chain.
    explicit AtomicPipeline(files::AtomicFile& file) : Pipeline("atomic file", nullptr), file_(file) {}
    void write(unsigned char const* data, size_t length) override
    {
        file_.write(std::string_view(reinterpret_cast<const char*>(data), length));
    }
    void finish() override {}

private:
    files::AtomicFile& file_;
};

// The top of `page`, at the zoom the reader has.
QPDFObjectHandle destination(const QPDFObjectHandle& page)
{
    // The array is [page /XYZ null null null], with the three nulls filling the left, top and zoom
    // slots.
    QPDFObjectHandle place = QPDFObjectHandle::newArray();
    place.appendItem(page);
    place.appendItem(QPDFObjectHandle::newName("/XYZ"));
    for (int i = 0; i < 3; ++i)
        place.appendItem(QPDFObjectHandle::newNull());
    return place;
}

// Items are chained in the given order by /Prev and /Next under one /Outlines dictionary, and each
// points to its page's destination. /Count is the number of items kept.
void addOutline(QPDF& pdf, const std::vector<QPDFPageObjectHelper>& pages, const std::vector<PdfBookmark>& bookmarks)
{
    QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    std::vector<QPDFObjectHandle> items;
    for (const PdfBookmark& bookmark : bookmarks) {
        // A bookmark outside 1..pages.size() is dropped, so page 0 or page 5 of a four-page draft
        // gives no item.
        if (bookmark.page < 1 || static_cast<std::size_t>(bookmark.page) > pages.size())
            continue;
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(bookmark.title));
        item.replaceKey("/Parent", outlines);
        // Page N is index N-1 of the page list.
        item.replaceKey("/Dest", destination(pages[static_cast<std::size_t>(bookmark.page) - 1].getObjectHandle()));
        if (!items.empty()) {
            item.replaceKey("/Prev", items.back());
            items.back().replaceKey("/Next", item);
        }
        items.push_back(item);
    }
    // With no item kept, the catalog is left untouched and the unattached dictionary is simply not
    // referenced.
    if (items.empty())
        return;
    outlines.replaceKey("/First", items.front());
    outlines.replaceKey("/Last", items.back());
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(items.size())));
    QPDFObjectHandle root = pdf.getRoot();
    root.replaceKey("/Outlines", outlines);
    // The reader opens the book with its bookmarks shown.
    root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

// Each link needs both its own page and its target in range. Its box becomes /Rect in PDF points,
// and the annotation is appended to the page's /Annots.
void addLinks(QPDF& pdf, const std::vector<QPDFPageObjectHelper>& pages, const std::vector<PdfLink>& links)
{
    const auto onPage = [&](int page) { return page >= 1 && static_cast<std::size_t>(page) <= pages.size(); };
    for (const PdfLink& link : links) {
        if (!onPage(link.page) || !onPage(link.targetPage))
            continue;
        QPDFObjectHandle annotation = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
        annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/Link"));
        QPDFObjectHandle box = QPDFObjectHandle::newArray();
        for (const double edge : {link.left, link.bottom, link.right, link.top})
            box.appendItem(QPDFObjectHandle::newReal(edge, 2));
        annotation.replaceKey("/Rect", box);
        // No frame: the contents table already draws its own.
        annotation.replaceKey("/Border", QPDFObjectHandle::parse("[0 0 0]"));
        annotation.replaceKey("/Dest",
                              destination(pages[static_cast<std::size_t>(link.targetPage) - 1].getObjectHandle()));
        QPDFObjectHandle page = pages[static_cast<std::size_t>(link.page) - 1].getObjectHandle();
        // A missing /Annots, or one that is not an array, is replaced by an empty array before
        // appending.
        if (!page.getKey("/Annots").isArray())
            page.replaceKey("/Annots", QPDFObjectHandle::newArray());
        page.getKey("/Annots").appendItem(annotation);
    }
}

#endif

#ifdef ZENTORRA_PDF_NAVIGATION
// Scans every object for dictionaries with a /ToUnicode stream. The `done` set makes a stream
// shared by several fonts be rewritten once. A changed map is stored again with null filter
// parameters, so it is written unfiltered.
void correctCharacterMaps(QPDF& pdf, const std::map<char16_t, char16_t>& ideographOf)
{
    if (ideographOf.empty())
        return;
    std::set<QPDFObjGen> done;
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        if (!object.isDictionary() || !object.hasKey("/ToUnicode"))
            continue;
        QPDFObjectHandle map = object.getKey("/ToUnicode");
        if (!map.isStream() || !done.insert(map.getObjGen()).second)
            continue;
        const std::shared_ptr<Buffer> data = map.getStreamData();
        const std::string text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        const std::string corrected = correctedCharacterMap(text, ideographOf);
        if (corrected != text)
            map.replaceStreamData(corrected, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    }
}
#endif

// The code of a four-digit hex token "<2F2F>", or -1.
int hexCode(std::string_view token)
{
    // Only a six-character token is accepted, in either letter case: "<2F2F>" gives 2*4096 +
    // 15*256 + 2*16 + 15 = 12079. An eight-digit token returns -1 and is left alone.
    if (token.size() != 6 || token.front() != '<' || token.back() != '>')
        return -1;
    int code = 0;
    for (const char c : token.substr(1, 4)) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

} // namespace

// Works line by line and keeps each line's ending. Section markers switch the state and are copied
// as they are, and only text codes inside a section are rewritten, in place, so the map's length
// never changes.
std::string correctedCharacterMap(const std::string& map, const std::map<char16_t, char16_t>& ideographOf)
{
    enum class Section { None, Ranges, Characters } section = Section::None;
    std::string out;
    out.reserve(map.size());
    std::size_t from = 0;
    while (from < map.size()) {
        std::size_t to = map.find('\n', from);
        // A last line without a newline is still taken whole.
        to = to == std::string::npos ? map.size() : to + 1;
        std::string line = map.substr(from, to - from);
        from = to;
        if (line.find("beginbfrange") != std::string::npos) {
            section = Section::Ranges;
        } else if (line.find("beginbfchar") != std::string::npos) {
            section = Section::Characters;
        } else if (line.find("endbf") != std::string::npos) {
            section = Section::None;
        } else if (section != Section::None) {
            // Glyph codes come first (two for a range, one for a character), then the text. A
            // range's single text code counts up along the range: it is corrected for one glyph only.
            std::vector<std::size_t> starts;
            for (std::size_t at = line.find('<'); at != std::string::npos; at = line.find('<', at + 1))
                starts.push_back(at);
            const std::size_t glyphCodes = section == Section::Ranges ? 2 : 1;
            const bool array = line.find('[') != std::string::npos;
            // In a range, a single text code is corrected only when the low and high glyph codes
            // are equal. "<0041> <0041> <2F2F>" is corrected, while "<0041> <0043> <2F2F>" is left
            // as it is, since its text counts up from the radical.
            const bool oneGlyph = section == Section::Characters ||
                                  (starts.size() > 2 && line.compare(starts[0], 6, line, starts[1], 6) == 0);
            // Applies to every code of a bfchar line and to each entry of a range's array. A range
            // with differing ends and one text code is skipped.
            for (std::size_t i = glyphCodes; (array || oneGlyph) && i < starts.size(); ++i) {
                // A token cut off at the end of the line is shorter than six characters, so
                // hexCode rejects it.
                const int code = hexCode(std::string_view(line).substr(starts[i], 6));
                const auto found = code < 0 ? ideographOf.end() : ideographOf.find(static_cast<char16_t>(code));
                if (found == ideographOf.end())
                    continue;
                static constexpr char kDigits[] = "0123456789ABCDEF";
                for (std::size_t d = 0; d < 4; ++d)
                    line[starts[i] + 1 + d] = kDigits[(found->second >> (12 - 4 * d)) & 0xF];
            }
        }
        out += line;
    }
    return out;
}

bool pdfNavigationAvailable()
{
#ifdef ZENTORRA_PDF_NAVIGATION
    return true;
#else
    return false;
#endif
}

bool writeWithAdditions(const std::string& draftPath, [[maybe_unused]] const PdfAdditions& additions,
                        files::AtomicFile& out, std::string& error)
{
#ifdef ZENTORRA_PDF_NAVIGATION
    // libqpdf reports a damaged input and a failed write by exceptions; none leaves this function.
    try {
        QPDF pdf;
        // Warnings are silenced, and only thrown errors reach the caller as `error`.
        pdf.setSuppressWarnings(true);
        // A draft cut short is an error here, never a file repaired by guesswork.
        pdf.setAttemptRecovery(false);
        pdf.processFile(draftPath.c_str());
        // The pages come in document order, so index i is page i+1 for the bookmarks and links.
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        addOutline(pdf, pages, additions.bookmarks);
        addLinks(pdf, pages, additions.links);
        correctCharacterMaps(pdf, additions.ideographOfRadical);
        // The pipeline lives on the stack until write() returns, which is as long as the writer
        // uses it.
        AtomicPipeline pipeline(out);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&pipeline);
        writer.write();
    } catch (const std::exception& fault) {
        // The message is libqpdf's own, for a damaged draft as well as a failed write.
        error = fault.what();
        return false;
    } catch (...) {
        error = "the PDF could not be rewritten";
        return false;
    }
    return true;
#else
    // Without libqpdf the additions are not used: the bytes are copied as Qt wrote them.
    return copyFile(draftPath, out, error);
#endif
}

} // namespace zentorra::sheet

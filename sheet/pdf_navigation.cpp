#include "sheet/pdf_navigation.h"

#include <array>
#include <cstdio>
#include <exception>
#include <memory>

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
    QPDFObjectHandle place = QPDFObjectHandle::newArray();
    place.appendItem(page);
    place.appendItem(QPDFObjectHandle::newName("/XYZ"));
    for (int i = 0; i < 3; ++i)
        place.appendItem(QPDFObjectHandle::newNull());
    return place;
}

void addOutline(QPDF& pdf, const std::vector<QPDFPageObjectHelper>& pages, const std::vector<PdfBookmark>& bookmarks)
{
    QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    std::vector<QPDFObjectHandle> items;
    for (const PdfBookmark& bookmark : bookmarks) {
        if (bookmark.page < 1 || static_cast<std::size_t>(bookmark.page) > pages.size())
            continue;
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(bookmark.title));
        item.replaceKey("/Parent", outlines);
        item.replaceKey("/Dest", destination(pages[static_cast<std::size_t>(bookmark.page) - 1].getObjectHandle()));
        if (!items.empty()) {
            item.replaceKey("/Prev", items.back());
            items.back().replaceKey("/Next", item);
        }
        items.push_back(item);
    }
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
        if (!page.getKey("/Annots").isArray())
            page.replaceKey("/Annots", QPDFObjectHandle::newArray());
        page.getKey("/Annots").appendItem(annotation);
    }
}

#endif

} // namespace

bool pdfNavigationAvailable()
{
#ifdef ZENTORRA_PDF_NAVIGATION
    return true;
#else
    return false;
#endif
}

bool writeWithNavigation(const std::string& draftPath, [[maybe_unused]] const std::vector<PdfBookmark>& bookmarks,
                         [[maybe_unused]] const std::vector<PdfLink>& links, files::AtomicFile& out, std::string& error)
{
#ifdef ZENTORRA_PDF_NAVIGATION
    // libqpdf reports a damaged input and a failed write by exceptions; none leaves this function.
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(draftPath.c_str());
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        addOutline(pdf, pages, bookmarks);
        addLinks(pdf, pages, links);
        AtomicPipeline pipeline(out);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&pipeline);
        writer.write();
    } catch (const std::exception& fault) {
        error = fault.what();
        return false;
    } catch (...) {
        error = "the PDF could not be rewritten";
        return false;
    }
    return true;
#else
    return copyFile(draftPath, out, error);
#endif
}

} // namespace zentorra::sheet

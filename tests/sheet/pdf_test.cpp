/*
 * Tests the PDF calculation sheets and books by writing them through writeSheetPdf, BookWriter and
 * the batch program, then reading them back with poppler's command-line tools and, when
 * ZENTORRA_PDF_NAVIGATION is defined, the outline and links with libqpdf. run pipes a tool's
 * output back; pdfText makes pdftotext write a .txt beside the PDF and reads that file; holds
 * compares texts after folding radicals to ideographs and dropping blanks and line ends, so layout
 * choices of pdftotext do not matter. PdfTest gives each test its own temporary directory, removed
 * afterwards unless KEEP is set, and main creates the GUI application before any test runs.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#ifdef ZENTORRA_PDF_NAVIGATION
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#endif

#include "sheet/pdf.h"
#include "sheet/pdf_navigation.h"
#include "tests/sheet/sheet_example.h"

namespace zentorra::sheet {
namespace {

using testing::doublyReinforcedBeam;
using testing::faultedSlab;
using testing::overReinforcedSlab;

// The standard output of a poppler tool run on `pdf`.
std::string run(const std::string& tool, const std::string& arguments, const std::filesystem::path& pdf)
{
    // The path is put in single quotes for the shell, and stderr is merged so a tool's errors show
    // up in the failure output.
    const std::string command = tool + " " + arguments + " '" + pdf.string() + "' 2>&1";
    // pclose is the deleter, so the pipe is closed on every return; if popen fails the pointer is
    // null and the loop below never reads.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    // Reads in 4096-byte chunks until fread returns 0 at end of output.
    while (pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        out.append(buffer.data(), n);
    return out;
}

std::string contentsOf(const std::filesystem::path& path)
{
    // A file that cannot be opened yields an empty string rather than an error.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::string out;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while (in && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        out.append(buffer.data(), n);
    if (in)
        std::fclose(in);
    return out;
}

std::string pdfText(const std::filesystem::path& pdf)
{
    // The tool's output is ignored: given no output name, pdftotext writes the text to the PDF's
    // stem with .txt in the same directory, which is read back here.
    run(ZENTORRA_PDFTOTEXT, "-layout -enc UTF-8", pdf);
    return contentsOf(pdf.parent_path() / (pdf.stem().string() + ".txt"));
}

// pdftotext keeps or drops the blanks between Chinese and Latin text as the glyph widths suggest:
// texts are compared without blanks and line ends.
std::string squeezed(const std::string& text)
{
    // Only ASCII blanks and newlines are dropped; form feeds, tabs and full-width spaces remain.
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\n')
            out += c;
    return out;
}

// Without libqpdf, the PDF's text layer names a few ideographs by the Kangxi radicals that share
// their glyphs in the CJK face (工 as ⼯); both sides are compared in compatibility form, which
// folds them.
std::string folded(const std::string& text)
{
    // NFKC maps the Kangxi radicals to their ideographs, for example ⼯ to 工; the supplement's
    // simplified radicals need the explicit replacements below.
    QString form = QString::fromStdString(text).normalized(QString::NormalizationForm_KC);
    // The simplified radicals have no compatibility form.
    for (const auto& [radical, ideograph] : {std::pair{u'⻚', u'页'},
                                             {u'⻓', u'长'},
                                             {u'⻔', u'门'},
                                             {u'⻋', u'车'},
                                             {u'⻅', u'见'},
                                             {u'⻢', u'马'},
                                             {u'⻛', u'风'}})
        form.replace(QChar(radical), QChar(ideograph));
    return form.toStdString();
}

bool holds(const std::string& text, const std::string& part)
{
    // Both sides go through the same folding and squeezing, so an expected part may be written
    // with blanks or radicals and still match.
    return squeezed(folded(text)).find(squeezed(folded(part))) != std::string::npos;
}

std::string toolBeside(const char* name)
{
    // pdffonts and pdfinfo are taken from the directory of the configured pdftotext.
    return (std::filesystem::path(ZENTORRA_PDFTOTEXT).parent_path() / name).string();
}

// The pages of pdftotext's output, split at its form feeds.
std::vector<std::string> pagesOf(const std::string& text)
{
    std::vector<std::string> pages;
    // pdftotext ends every page with a form feed, so each page is captured; text after the last
    // form feed is not a page and is dropped.
    for (std::size_t from = 0, to; (to = text.find('\f', from)) != std::string::npos; from = to + 1)
        pages.push_back(text.substr(from, to - from));
    return pages;
}

#ifdef ZENTORRA_PDF_NAVIGATION
struct Bookmark {
    std::string title;
    int page = 0; // counted from 1
};

struct Link {
    int page = 0;
    std::array<double, 4> box{}; // left, bottom, right, top in points
    int target = 0;
};

// The outline and the link annotations of a PDF, read back with libqpdf.
struct Navigation {
    std::vector<Bookmark> bookmarks;
    std::vector<Link> links;
};

Navigation navigationOf(const std::filesystem::path& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    // Maps each page object's identity to its 1-based number, so destinations can be turned into
    // page numbers.
    std::map<QPDFObjGen, int> pageNumbers;
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    for (std::size_t i = 0; i < pages.size(); ++i)
        pageNumbers[pages[i].getObjectHandle().getObjGen()] = static_cast<int>(i) + 1;
    const auto target = [&](QPDFObjectHandle destination) {
        // Only an explicit destination array, whose first item is the page reference, gives a
        // page; anything else gives 0, and an unknown page also reads 0 through the map's
        // operator[].
        return destination.isArray() ? pageNumbers[destination.getArrayItem(0).getObjGen()] : 0;
    };
    Navigation navigation;
    QPDFObjectHandle outlines = pdf.getRoot().getKey("/Outlines");
    // Walks the top-level outline items through /First and /Next only; children of an item are not
    // visited, and the walk stops at the first item that is not a dictionary.
    for (QPDFObjectHandle item = outlines.isDictionary() ? outlines.getKey("/First") : QPDFObjectHandle::newNull();
         item.isDictionary(); item = item.getKey("/Next"))
        navigation.bookmarks.push_back({item.getKey("/Title").getUTF8Value(), target(item.getKey("/Dest"))});
    for (std::size_t i = 0; i < pages.size(); ++i) {
        QPDFObjectHandle annotations = pages[i].getObjectHandle().getKey("/Annots");
        // Pages without an /Annots array are skipped; every annotation found is recorded as a
        // link, whatever its subtype.
        for (int a = 0; annotations.isArray() && a < annotations.getArrayNItems(); ++a) {
            QPDFObjectHandle annotation = annotations.getArrayItem(a);
            Link link{static_cast<int>(i) + 1, {}, target(annotation.getKey("/Dest"))};
            for (int k = 0; k < 4; ++k)
                link.box[static_cast<std::size_t>(k)] = annotation.getKey("/Rect").getArrayItem(k).getNumericValue();
            navigation.links.push_back(link);
        }
    }
    return navigation;
}

// The box of `word` on `page` as pdftotext finds it: left, bottom, right, top in points from the
// page's lower left corner, as a link's; all zero when it is not there.
std::array<double, 4> wordBox(const std::filesystem::path& pdf, int page, const std::string& word)
{
    const std::string p = std::to_string(page);
    // -bbox writes an HTML file named after the PDF's stem, listing each word's box in points
    // measured from the page's top.
    run(ZENTORRA_PDFTOTEXT, "-bbox -enc UTF-8 -f " + p + " -l " + p, pdf);
    const std::string html = contentsOf(pdf.parent_path() / (pdf.stem().string() + ".html"));
    std::smatch match;
    const std::regex size(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    // The word is inserted into the pattern as it stands and must be followed by the closing tag,
    // so "B1" does not match the word "B10".
    const std::regex box(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">)re" + word +
                         "</word>");
    if (!std::regex_search(html, match, size))
        return {};
    const double height = std::stod(match[2]);
    if (!std::regex_search(html, match, box))
        return {};
    // Flips the vertical axis with the page height; for a height of 842, yMin 100 and yMax 110
    // become bottom 732 and top 742.
    return {std::stod(match[1]), height - std::stod(match[4]), std::stod(match[3]), height - std::stod(match[2])};
}
#endif

class PdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A directory per test name keeps tests from reading each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("zentorra-pdf-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        // Setting KEEP leaves the PDFs and the tools' outputs behind for inspection.
        if (!std::getenv("KEEP"))
            std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
};

TEST_F(PdfTest, TheTextReadsBackWithTheChineseTheNumbersAndTheUnits)
{
    const std::filesystem::path path = dir_ / "beam.pdf";
    std::string error;
    ASSERT_TRUE(writeSheetPdf(doublyReinforcedBeam(), QString::fromStdString(path.string()), error)) << error;

    const std::string text = pdfText(path);
    for (const char* part :
         {"矩形梁配筋计算书（工况一）", "水工混凝土结构设计规范 SL/T 191-96", "1 设计资料", "弯矩设计值", "kN·m",
          "N/mm²", "h0 = h − a = 500 − 35 = 465 mm", "αs = 0.4624 ≥ 0.399，按双筋截面设计", "3 计算结果",
          "受拉钢筋面积", "3446", "mm²", "第 1 页 共 1 页", "b=250", "a′=35"})
        EXPECT_TRUE(holds(text, part)) << part << "\n" << text;

    // The Chinese face travels with the file, as does every other.
    const std::string fonts = run(toolBeside("pdffonts"), "", path);
    EXPECT_NE(fonts.find("NotoSerifCJK"), std::string::npos) << fonts;
    // The column of the "emb" header gives the offset of the embedded flag in each font line below
    // it.
    const std::size_t embedded = fonts.find("emb");
    ASSERT_NE(embedded, std::string::npos) << fonts;
    const std::size_t column = embedded - fonts.rfind('\n', embedded) - 1;
    // Starts at the first line after the dashed separator and checks every font line that ends in
    // a newline; a final line without one ends the loop.
    std::size_t lineStart = fonts.find('\n', fonts.find("\n---") + 1) + 1;
    for (; lineStart < fonts.size(); lineStart = fonts.find('\n', lineStart) + 1) {
        if (fonts.find('\n', lineStart) == std::string::npos)
            break;
        EXPECT_EQ(fonts.substr(lineStart + column, 3), "yes") << fonts;
    }
    // pdfinfo's page size line names the paper, so A4 must appear in its output.
    EXPECT_NE(run(toolBeside("pdfinfo"), "", path).find("A4"), std::string::npos);

#ifdef ZENTORRA_PDF_NAVIGATION
    // Copied text has the ideographs, not the radicals that share their glyphs.
    EXPECT_NE(squeezed(text).find("矩形梁配筋计算书（工况一）"), std::string::npos) << text;
    const QString copied = QString::fromStdString(text);
    // 0x2E80 to 0x2FDF spans the CJK Radicals Supplement and Kangxi Radicals blocks; no such
    // character may remain in the extracted text.
    for (const QChar c : copied)
        EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) << QString(c).toStdString();
#endif
}

// correctedCharacterMap rewrites the Unicode targets of bfchar and bfrange entries from radicals
// to ideographs, in upper-case hex, leaving glyph codes, text outside the sections, ranges whose
// targets count up, unmapped codes and broken tokens as they are.
TEST(CharacterMapTest, RadicalsBecomeTheirIdeographsAndGlyphCodesStay)
{
    const std::map<char16_t, char16_t> ideographOf{{u'⼯', u'工'}, {u'⻚', u'页'}};
    struct Case {
        const char* map;
        const char* corrected;
    };
    // clang-format off
    const Case cases[] = {
        // a range's text as an array, the glyph codes themselves equal to a radical's code
        {"1 beginbfrange\n<2F2F> <2F30> [<2F2F> <0031>]\nendbfrange\n",
         "1 beginbfrange\n<2F2F> <2F30> [<5DE5> <0031>]\nendbfrange\n"},
        // a range of one glyph, and one of three that counts up from its code: left as it is
        {"2 beginbfrange\n<0007> <0007> <2EDA>\n<0008> <000A> <2F2F>\nendbfrange\n",
         "2 beginbfrange\n<0007> <0007> <9875>\n<0008> <000A> <2F2F>\nendbfrange\n"},
        // characters, in lower case hex too; text outside the sections untouched
        {"<2f2f> x\n1 beginbfchar\n<0003> <2f2f>\nendbfchar\n",
         "<2f2f> x\n1 beginbfchar\n<0003> <5DE5>\nendbfchar\n"},
        // a code with no ideograph, a broken token
        {"1 beginbfchar\n<0003> <2F00>\n<0004> <2F2\nendbfchar\n",
         "1 beginbfchar\n<0003> <2F00>\n<0004> <2F2\nendbfchar\n"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(correctedCharacterMap(c.map, ideographOf), c.corrected) << c.map;
}

TEST_F(PdfTest, AFaultedRunShowsTheMessageInsteadOfResults)
{
    const std::filesystem::path path = dir_ / "slab.pdf";
    std::string error;
    ASSERT_TRUE(writeSheetPdf(faultedSlab(), QString::fromStdString(path.string()), error)) << error;
    const std::string text = pdfText(path);
    EXPECT_TRUE(holds(text, "计算中止：截面承载力不足")) << text;
    // The first and last positions coincide, so the table header "名称 " is printed once, for the
    // design data only.
    EXPECT_EQ(text.find("名称 "), text.rfind("名称 ")) << "one table only: the design data";
}

TEST_F(PdfTest, AFailingMemberSaysNotSatisfiedAndWhatToChange)
{
    const std::filesystem::path path = dir_ / "over.pdf";
    std::string error;
    ASSERT_TRUE(writeSheetPdf(overReinforcedSlab(), QString::fromStdString(path.string()), error)) << error;
    const std::string text = pdfText(path);
    EXPECT_TRUE(holds(text, "4 验算")) << text;
    EXPECT_TRUE(holds(text, "不满足")) << text;
    EXPECT_TRUE(holds(text, "5 结论")) << text;
    EXPECT_TRUE(holds(text, "超筋，应加大板厚或提高混凝土强度等级")) << text;
}

TEST_F(PdfTest, ALongSheetRunsOverNumberedPages)
{
    Sheet sheet = doublyReinforcedBeam();
    // Eighty copies of the second step lengthen the sheet to three pages; the sheet must have at
    // least two steps.
    for (int i = 0; i < 80; ++i)
        sheet.steps.push_back(sheet.steps[1]);
    const std::filesystem::path path = dir_ / "long.pdf";
    std::string error;
    ASSERT_TRUE(writeSheetPdf(sheet, QString::fromStdString(path.string()), error)) << error;
    const std::string text = pdfText(path);
    EXPECT_TRUE(holds(text, "第 1 页 共 3 页")) << text;
    EXPECT_TRUE(holds(text, "第 3 页 共 3 页"));
    EXPECT_TRUE(holds(text, "受拉钢筋面积"));
}

// A member's name of any length, Chinese or one unbroken Latin word, is cut to its one line: the
// sheet keeps its pages and its footer.
TEST_F(PdfTest, AVeryLongMemberNameIsShortenedToItsLine)
{
    Sheet sheet = doublyReinforcedBeam();
    sheet.row = 7;
    const std::filesystem::path shortPath = dir_ / "short.pdf";
    std::string error;
    sheet.member = "B1";
    ASSERT_TRUE(writeSheetPdf(sheet, QString::fromStdString(shortPath.string()), error)) << error;
    // The page count of the sheet with a short name is the reference for the long names below.
    const std::string pages = run(toolBeside("pdfinfo"), "", shortPath);
    for (const std::string& name : {std::string(3000, 'W'), [] {
                                        std::string chinese;
                                        for (int i = 0; i < 1500; ++i)
                                            chinese += "闸墩";
                                        return chinese;
                                    }()}) {
        sheet.member = name;
        const std::filesystem::path path = dir_ / "long-name.pdf";
        ASSERT_TRUE(writeSheetPdf(sheet, QString::fromStdString(path.string()), error)) << error;
        const std::string info = run(toolBeside("pdfinfo"), "", path);
        // Twenty characters from "Pages:" take in the label, its padding and the count.
        EXPECT_EQ(info.substr(info.find("Pages:")).substr(0, 20), pages.substr(pages.find("Pages:")).substr(0, 20));
        const std::string text = pdfText(path);
        // Twelve bytes are twelve Latin letters or four ideographs of three UTF-8 bytes each, a
        // prefix the shortened name must still show.
        EXPECT_TRUE(holds(text, "第 7 行") && holds(text, "构件：" + name.substr(0, 12))) << text.substr(0, 400);
        EXPECT_TRUE(holds(text, "…"));
        // The first 600 bytes must not appear, so the name was cut well before that.
        EXPECT_FALSE(holds(text, name.substr(0, 600)));
        EXPECT_TRUE(holds(text, "第 1 页"));
    }
}

TEST_F(PdfTest, ABookHasItsContentsFirstWithPagesMembersAndFaults)
{
    const std::filesystem::path path = dir_ / "book.pdf";
    BookWriter book(pdfBook(path.string()), "计算书");
    std::string error;
    for (int row = 1; row <= 40; ++row) {
        // Every tenth row is faulted, four of the forty.
        Sheet sheet = row % 10 == 0 ? faultedSlab() : doublyReinforcedBeam();
        sheet.row = row;
        sheet.member = "构件 B" + std::to_string(row);
        ASSERT_TRUE(book.add(sheet, error)) << error;
    }
    ASSERT_TRUE(book.finish(error)) << error;

    const std::string info = run(toolBeside("pdfinfo"), "", path);
    // A cover, 40 rows on two contents pages, then one page for each member.
    EXPECT_NE(info.find("Pages:           43"), std::string::npos) << info;
    const std::string text = pdfText(path);
    EXPECT_LT(folded(text).find("目录"), folded(text).find(folded("矩形梁配筋计算书（工况一）")));
    // Row, member, the main results cut to the column, outcome and page.
    EXPECT_TRUE(holds(text, "1 构件 B1 A′s = 380 mm²；As = 3446 … 满足 4")) << text;
    EXPECT_TRUE(holds(text, "2 构件 B2 A′s = 380 mm²；As = 3446 … 满足 5"));
    EXPECT_TRUE(holds(text, "10 构件 B10 中止：截面承载力不"));
    EXPECT_TRUE(holds(text, "共 40 个构件：满足 36 个，不满足 0 个，中止 4 个"));
    EXPECT_TRUE(holds(text, "第 4 页 共 43 页"));
    EXPECT_TRUE(holds(text, "构件数：40"));
    EXPECT_TRUE(holds(text, "构件：构件 B40"));

#ifdef ZENTORRA_PDF_NAVIGATION
    // The outline: the cover, the contents, then each member at the first page of its sheet; the
    // contents line of each member links to that page.
    const std::vector<std::string> pages = pagesOf(text);
    const Navigation navigation = navigationOf(path);
    // 42 = the cover, the contents and one bookmark for each of the 40 members.
    ASSERT_EQ(navigation.bookmarks.size(), 42u);
    EXPECT_EQ(navigation.bookmarks[0].title, "封面");
    EXPECT_EQ(navigation.bookmarks[0].page, 1);
    EXPECT_EQ(navigation.bookmarks[1].title, "目录");
    EXPECT_EQ(navigation.bookmarks[1].page, 2);
    ASSERT_EQ(navigation.links.size(), 40u);
    for (int row = 1; row <= 40; ++row) {
        SCOPED_TRACE(row);
        const Bookmark& bookmark = navigation.bookmarks[static_cast<std::size_t>(row) + 1];
        const std::string member = "构件 B" + std::to_string(row);
        // A full-width space separates row and member; faulted members carry the suffix （中止）.
        EXPECT_EQ(bookmark.title, std::to_string(row) + "　" + member + (row % 10 == 0 ? "（中止）" : ""));
        ASSERT_GT(bookmark.page, 3);
        ASSERT_LE(static_cast<std::size_t>(bookmark.page), pages.size());
        const std::string& first = pages[static_cast<std::size_t>(bookmark.page) - 1];
        EXPECT_TRUE(holds(first, "第 " + std::to_string(row) + " 行") && holds(first, "1 设计资料")) << first;
        const Link& link = navigation.links[static_cast<std::size_t>(row) - 1];
        // The first contents page holds rows 1 to 36, the second the remaining four.
        EXPECT_EQ(link.page, row <= 36 ? 2 : 3);
        EXPECT_EQ(link.target, bookmark.page);
        // The link covers the member's name where the contents print it.
        const std::array<double, 4> word = wordBox(path, link.page, "B" + std::to_string(row));
        EXPECT_GT(word[2], 0.0);
        EXPECT_LE(link.box[0], word[0]);
        EXPECT_LE(link.box[1], word[1]);
        EXPECT_GE(link.box[2], word[2]);
        EXPECT_GE(link.box[3], word[3]);
    }
#endif
}

TEST_F(PdfTest, AFileThatCannotBeWrittenSaysSo)
{
    std::string error;
    // The parent directory "none" does not exist, so writing fails with a message.
    EXPECT_FALSE(writeSheetPdf(faultedSlab(), QString::fromStdString((dir_ / "none" / "x.pdf").string()), error));
    EXPECT_FALSE(error.empty());
    BookWriter book(pdfBook((dir_ / "none" / "book.pdf").string()), "计算书");
    // Adding a sheet is expected to succeed; the unwritable path shows only at finish, which must
    // not create the directory.
    ASSERT_TRUE(book.add(faultedSlab(), error));
    EXPECT_FALSE(book.finish(error));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "none"));
}

// One worked example per calculation through the batch command's PDF book.
TEST_F(PdfTest, TheBatchBookOfEachCalculationCarriesInputsResultsAndTheBranch)
{
    // Each case gives the calculation's name for the batch program, its CSV input and parts the
    // book must contain.
    struct Case {
        const char* calc;
        const char* table;
        std::vector<std::string> parts;
    } cases[] = {
        {"slab",
         "member,h,a,m,C1,C2\nS1,120,20,10,C20,I\n",
         {"板厚 h 120 mm", "弯矩设计值 M 10 kN·m", "= 0.947（截取三位小数）", "受拉钢筋面积 As 502 mm²"}},
        {"beam",
         "h,b,ass,asss,m,C1,C2\n500,250,35,35,250,C20,I\n",
         {"梁宽 b 250 mm", "αs = 0.4624 ≥ 0.399，按双筋截面设计", "受拉钢筋面积 As 3446 mm²", "a′=35"}},
        {"beam-given",
         "h,b,ass,asss,at,m,C1,C2\n500,250,35,35,600,70,C20,I\n",
         {"已知受压钢筋面积 A′s 600 mm²", "< 2a′ = 70，对受压钢筋合力点取矩", "受拉钢筋面积 As 775 mm²",
          "设计类型 双筋（已知 A′s）", "受压区高度 x"}},
        {"flange",
         "h,b,hf,l,ass,asss,section\n600,250,100,6000,35,35,T\n",
         {"T形独立梁", "≥ 0.1", "bf = min(bf1, bf2) = min(2000, 1450) = 1450 mm", "bf=1450"}},
        {"tbeam",
         "h,b,hf,bf,l,ass,asss,m,C1,C2\n600,250,80,600,6000,35,35,500,C25,II\n",
         {"Mf = 315 ≤ M = 500，二类T形截面", "As 3379 mm²", "腹板承担弯矩 Mu2 316 kN·m", "翼缘承担弯矩 Mf"}},
        {"shear",
         "b,h,hf,ass,v,c1,C3,c5,c4\n250,500,0,35,150,C20,I,8,是\n",
         {"剪力值 V 150 kN", "hw / b = 1.86 ≤ 4，属于一般梁计算", "需按计算配置箍筋", "箍筋间距 s 204 mm",
          "截面类别 一般梁"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calc);
        const std::filesystem::path table = dir_ / (std::string(c.calc) + ".csv");
        const std::filesystem::path book = dir_ / (std::string(c.calc) + ".pdf");
        std::FILE* out = std::fopen(table.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputs(c.table, out);
        std::fclose(out);
        // Runs the batch program with the calculation, the table and --sheets for the book;
        // standard output is discarded and exit status 0 is required.
        const std::string command = std::string(ZENTORRA_BATCH) + " " + c.calc + " '" + table.string() +
                                    "' --sheets '" + book.string() + "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string text = pdfText(book);
        for (const std::string& part : c.parts)
            EXPECT_TRUE(holds(text, part)) << part << "\n" << text;
    }
}

// Every fixture row takes one page of its own, under the running header and over the footer with
// its number, the program and the date.
TEST_F(PdfTest, EachFixtureMemberFitsOnePageUnderItsHeaderAndFooter)
{
    for (const char* calc : {"slab", "beam", "beam-given", "flange", "tbeam", "shear"}) {
        SCOPED_TRACE(calc);
        const std::filesystem::path table =
            std::filesystem::path(ZENTORRA_FIXTURES) / ("batch_" + std::string(calc) + ".csv");
        const std::filesystem::path book = dir_ / (std::string(calc) + ".pdf");
        const std::string command = std::string(ZENTORRA_BATCH) + " " + calc + " '" + table.string() + "' --sheets '" +
                                    book.string() + "' --project 某水库工程 > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::vector<std::string> pages = pagesOf(pdfText(book));
        // A cover and a contents page, then the sheets, each starting a page.
        ASSERT_GT(pages.size(), 2u);
        EXPECT_TRUE(holds(pages[2], "1 设计资料"));
        // A page with 1 设计资料 opens a new count and every following page adds to the last one; a
        // sheet spilling onto a second page would count 2.
        std::vector<std::size_t> sheetPages; // the pages of each sheet
        for (std::size_t i = 2; i < pages.size(); ++i) {
            if (holds(pages[i], "1 设计资料"))
                sheetPages.push_back(0);
            if (!sheetPages.empty())
                ++sheetPages.back();
        }
        ASSERT_GT(sheetPages.size(), 5u);
        for (std::size_t sheet = 0; sheet < sheetPages.size(); ++sheet)
            EXPECT_EQ(sheetPages[sheet], 1u) << "sheet " << sheet + 1;
        // Every page after the cover and the contents must belong to some sheet.
        EXPECT_EQ(sheetPages.size() + 2, pages.size());
        const std::string total = "共 " + std::to_string(pages.size()) + " 页";
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_TRUE(holds(pages[i], "某水库工程")) << pages[i];
            // The footer carries the page's number and the book's total, such as 第 3 页 共 9 页 for a
            // nine-page book.
            EXPECT_TRUE(holds(pages[i], "第 " + std::to_string(i + 1) + " 页 " + total)) << pages[i];
            EXPECT_TRUE(holds(pages[i], "Zentorra")) << pages[i];
            // The sign-off and the basis head each sheet's first page.
            if (i >= 2 && holds(pages[i], "1 设计资料")) {
                EXPECT_TRUE(holds(pages[i], "计算：")) << pages[i];
                EXPECT_TRUE(holds(pages[i], "校核：")) << pages[i];
                EXPECT_TRUE(holds(pages[i], "审核：")) << pages[i];
                EXPECT_TRUE(holds(pages[i], "SL/T 191-96")) << pages[i];
            }
        }
        EXPECT_TRUE(holds(pages.front(), "工程名称：某水库工程"));
    }
}

} // namespace
} // namespace zentorra::sheet

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The application is kept alive until every test has run.
    const std::unique_ptr<QGuiApplication> application = zentorra::sheet::makeGuiApplication();
    return RUN_ALL_TESTS();
}

/*
 * Checks the sheet renderers against the example sheets: plain step text, single-sheet HTML with
 * its checks and verdict, the scaled section sketch with its labels and bars, the write/read round
 * trip of a stored sheet, and the HTML book that gathers sheets behind a contents page. Most tests
 * assert exact HTML fragments, so a change to markup, section numbering or wording shows up here.
 * The book tests each get their own temporary folder from the fixture and read the file back after
 * finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sheet/book.h"
#include "sheet/html.h"
#include "sheet/sketch.h"
#include "tests/sheet/sheet_example.h"

namespace zentorra::sheet {
namespace {

using testing::doublyReinforcedBeam;
using testing::faultedSlab;
using testing::overReinforcedSlab;

// Counts non-overlapping occurrences by resuming the search just past each match; for example "aa"
// in "aaaa" counts 2, not 3.
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

TEST(StepText, WritesTheFormulaTheNumbersAndTheValue)
{
    const Sheet beam = doublyReinforcedBeam();
    // A formula step joins symbol, formula, substituted numbers and value with " = ", then adds
    // the unit after a space.
    EXPECT_EQ(stepText(beam.steps[0]), "h0 = h − a = 500 − 35 = 465 mm");
    // A note follows the value in full-width parentheses, with no space before it.
    EXPECT_EQ(stepText(beam.steps[1]), "αs = M×10⁶ / (fc·b·h0²) = 250×10⁶ / (10×250×465²) = 0.4624（截取四位小数）");
    // The third step is the recorded branch, which prints its sentence alone.
    EXPECT_EQ(stepText(beam.steps[2]), "αs = 0.4624 ≥ 0.399，按双筋截面设计");

    // With formula and numbers empty, those parts and their " = " are left out.
    SheetStep read{SheetStep::Kind::Formula, "M", "", "", "250", "kN·m", ""};
    EXPECT_EQ(stepText(read), "M = 250 kN·m");
}

TEST(SheetHtml, HoldsHeadingInputsStepsBranchAndResultsWithUnits)
{
    // Symbols get subscripts, e.g. fy becomes f<sub>y</sub> and h0 becomes h<sub>0</sub>, and the
    // sheet carries its own print styling and inline drawing.
    const std::string html = sheetHtml(doublyReinforcedBeam());
    for (const char* part : {"<h1>矩形梁配筋计算书（工况一）</h1>", "Zentorra 0.1", "2024-05-01 14:03",
                             "水工混凝土结构设计规范 SL/T 191-96", "1 设计资料", "2 计算过程", "3 计算结果",
                             "<td>弯矩设计值</td><td>M</td><td class=\"value\">250</td><td>kN·m</td>",
                             "<td>钢筋强度（Ⅰ级）</td><td>f<sub>y</sub></td><td class=\"value\">210</td><td>N/mm²</td>",
                             "<p class=\"step\">h<sub>0</sub> = h − a = 500 − 35 = 465 mm</p>",
                             "<p class=\"branch\">α<sub>s</sub> = 0.4624 ≥ 0.399，按双筋截面设计</p>",
                             "<td>受拉钢筋面积</td><td>A<sub>s</sub></td><td class=\"value\">3446</td><td>mm²</td>",
                             "<svg", "@page { size: A4", "@media print", "charset=\"utf-8\""})
        EXPECT_NE(html.find(part), std::string::npos) << part;
    // Self-contained: nothing is fetched.
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);
}

TEST(SheetHtml, AFaultedRunShowsItsStepsAndMessageAndNoResults)
{
    const std::string html = sheetHtml(faultedSlab());
    // The stopped run still shows the steps recorded before the fault.
    EXPECT_NE(html.find("α<sub>s</sub> = M×10⁶ / (f<sub>c</sub>·1000·h<sub>0</sub>²) = 80×10⁶ / (10×1000×115²) = "
                        "0.604（截取三位小数）"),
              std::string::npos);
    EXPECT_NE(html.find("计算中止：截面承载力不足（计算系数过大，无法开方），请加大截面或提高砼标号。"),
              std::string::npos);
    // The design data is the only table: there are no results.
    EXPECT_EQ(count(html, "<table>"), 1u);
}

// Each check with its value, relation, limit and outcome; the conclusion names what failed and
// what to change, and what was not checked is said.
TEST(SheetHtml, ChecksAndConclusionFollowTheResults)
{
    // Without placed bars the checks are section 4, right after the results.
    const std::string failing = sheetHtml(overReinforcedSlab());
    EXPECT_LT(failing.find("<h2>3 计算结果</h2>"), failing.find("<h2>4 验算</h2>"));
    // A failing row gets class fails and shows the step's formula with its value, the relation
    // that holds instead of the required one, and the limit under its own symbol; the > is
    // escaped.
    EXPECT_NE(failing.find("<tr class=\"fails\"><td>截面抵抗矩系数不超过限值（不超筋）</td><td>α<sub>s</sub> = M×10⁶ / "
                           "(f<sub>c</sub>·1000·h<sub>0</sub>²) = 0.453</td><td>&gt;</td><td>α<sub>sb</sub> = "
                           "0.399</td><td>不满足</td></tr>"),
              std::string::npos)
        << failing;
    EXPECT_NE(
        failing.find(
            "<p class=\"verdict\">不满足：截面抵抗矩系数不超过限值（不超筋），超筋，应加大板厚或提高混凝土强度等级。"),
        std::string::npos);
    // The minimum-ratio check is not among this sheet's outcomes, so it is listed as not checked.
    EXPECT_NE(failing.find("未验算：最小配筋率"), std::string::npos);

    const std::string passing = sheetHtml(doublyReinforcedBeam());
    // A design-choice row shows its recorded sentence rather than a formula.
    EXPECT_NE(passing.find("<td>αs ≥ 0.399，按双筋截面设计</td>"), std::string::npos);
    EXPECT_NE(
        passing.find("<td>ρ = A<sub>s</sub> / (b·h<sub>0</sub>) × 100 = 2.9643 %</td><td>≥</td><td>ρ<sub>min</sub> = "
                     "0.2 %</td><td>满足</td>"),
        std::string::npos)
        << passing;
    // With every check satisfied, the verdict is the single word 满足.
    EXPECT_NE(passing.find("<p class=\"verdict\">满足</p>"), std::string::npos);

    const std::string faulted = sheetHtml(faultedSlab());
    EXPECT_NE(faulted.find("<p class=\"verdict\">计算中止：截面承载力不足"), std::string::npos);
}

TEST(SheetHtml, TextFromTheTableCannotBecomeMarkup)
{
    Sheet sheet = faultedSlab();
    // The member text carries markup characters and quotes to prove that each is escaped.
    sheet.row = 3;
    sheet.member = "<script>alert(\"x\")</script> & B1";
    const std::string html = sheetHtml(sheet);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; B1"), std::string::npos);
    // The row number becomes the anchor id that the book's contents links to.
    EXPECT_NE(html.find("id=\"row-3\""), std::string::npos);
}

// Sections of every shape and the proportions that break naive drawings.
struct SketchCase {
    const char* name;
    SheetSection section;
};

// Arguments run width, height, flange width, flange thickness, bottom cover and an optional top
// cover. Leaving top out means no compression steel is drawn.
SheetSection section(SectionShape shape, double b, double h, double bf, double hf, double a,
                     std::optional<double> top = std::nullopt)
{
    SheetSection s;
    s.shape = shape;
    s.width = b;
    s.height = h;
    s.flangeWidth = bf;
    s.flangeThickness = hf;
    s.bottomCover = a;
    s.topCover = top;
    return s;
}

// The extremes include a flange twenty times the web, zero cover, cover larger than the height, a
// flange thicker than the whole beam, a flange narrower than the web and a 30000 × 50 strip; the
// layout must still fit each onto its paper.
const SketchCase kSketchCases[] = {
    {"rectangle", section(SectionShape::Rectangle, 250, 500, 0, 0, 35)},
    {"doubly reinforced", section(SectionShape::Rectangle, 250, 500, 0, 0, 35, 35)},
    {"T-beam", section(SectionShape::TBeam, 250, 600, 1450, 100, 35)},
    {"inverted L", section(SectionShape::InvertedL, 250, 600, 750, 100, 35)},
    {"flange 20 times the web", section(SectionShape::TBeam, 100, 600, 2000, 80, 35)},
    {"zero cover", section(SectionShape::Rectangle, 250, 500, 0, 0, 0, 0)},
    {"slab strip", section(SectionShape::Rectangle, 1000, 100, 0, 0, 20)},
    {"tall and thin", section(SectionShape::Rectangle, 10, 5000, 0, 0, 35)},
    {"wide and flat", section(SectionShape::Rectangle, 30000, 50, 0, 0, 5)},
    {"cover beyond the height", section(SectionShape::Rectangle, 250, 500, 0, 0, 900, 700)},
    {"flange thicker than the beam", section(SectionShape::TBeam, 250, 300, 600, 400, 35)},
    {"flange narrower than the web", section(SectionShape::TBeam, 400, 600, 200, 100, 35)},
    {"shear section with a flange depth", section(SectionShape::Rectangle, 150, 800, 0, 100, 40)},
};

struct Box {
    double left, top, right, bottom;
};

// Text is placed centred on its point. Vertical text is turned, so its measured width becomes the
// box's height and the text height becomes its width.
Box boxOf(const SketchText& text, double textHeight)
{
    const double w = textWidth(text.text, textHeight);
    const double halfW = (text.vertical ? textHeight : w) / 2;
    const double halfH = (text.vertical ? w : textHeight) / 2;
    return {text.centre.x - halfW, text.centre.y - halfH, text.centre.x + halfW, text.centre.y + halfH};
}

bool overlap(const Box& a, const Box& b)
{
    // The comparisons are strict, so boxes that only touch at an edge do not count as overlapping.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(SectionSketch, EveryShapeStaysOnItsPaperWithTextsApartAndBarsInside)
{
    for (const SketchCase& c : kSketchCases) {
        SCOPED_TRACE(c.name);
        // Every case here has a positive, finite width and height, so a sketch is required.
        const std::optional<Sketch> sketch = layoutSketch(c.section);
        ASSERT_TRUE(sketch);
        const auto onPaper = [&](Point p) {
            EXPECT_GE(p.x, -0.01);
            EXPECT_GE(p.y, -0.01);
            EXPECT_LE(p.x, sketch->width + 0.01);
            EXPECT_LE(p.y, sketch->height + 0.01);
        };
        for (const Point& p : sketch->outline)
            onPaper(p);
        for (const SketchLine& line : sketch->lines) {
            onPaper(line.from);
            onPaper(line.to);
        }
        for (std::size_t i = 0; i < sketch->texts.size(); ++i) {
            // Each pair of labels is compared once, with j running past i. Both corners of each
            // label's box must lie on the paper.
            const Box a = boxOf(sketch->texts[i], sketch->textHeight);
            onPaper({a.left, a.top});
            onPaper({a.right, a.bottom});
            for (std::size_t j = i + 1; j < sketch->texts.size(); ++j)
                EXPECT_FALSE(overlap(a, boxOf(sketch->texts[j], sketch->textHeight)))
                    << sketch->texts[i].text << " / " << sketch->texts[j].text;
        }
        // Bars lie within the outline's box, clear of its edges.
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const Point& p : sketch->outline) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // Requiring at least one bar keeps the bounds loop below from passing with nothing to
        // check.
        ASSERT_FALSE(sketch->bars.empty());
        for (const SketchBar& bar : sketch->bars) {
            EXPECT_GE(bar.centre.x - bar.radius, minX - 0.01);
            EXPECT_LE(bar.centre.x + bar.radius, maxX + 0.01);
            EXPECT_GE(bar.centre.y - bar.radius, minY - 0.01);
            EXPECT_LE(bar.centre.y + bar.radius, maxY + 0.01);
        }
        // The drawing fits a page's width.
        EXPECT_LE(sketch->width, 175.0);
    }
}

TEST(SectionSketch, LabelsCarryTheValuesAndCompressionSteelAddsARowOnTop)
{
    const Sketch single = *layoutSketch(section(SectionShape::TBeam, 250, 600, 1450, 100, 35));
    std::vector<std::string> labels;
    for (const SketchText& t : single.texts)
        labels.push_back(t.text);
    // Labels come in a fixed order: width, flange width, height, flange thickness, cover, each
    // with its value after =.
    EXPECT_EQ(labels, (std::vector<std::string>{"b=250", "bf=1450", "h=600", "hf=100", "a=35"}));

    const Sketch doubly = *layoutSketch(section(SectionShape::Rectangle, 250, 500, 0, 0, 35, 40));
    const Sketch singly = *layoutSketch(section(SectionShape::Rectangle, 250, 500, 0, 0, 35));
    // A top cover adds a compression row the same size as the tension row, so the bar count
    // doubles and a′=40 is the last label.
    EXPECT_EQ(doubly.bars.size(), 2 * singly.bars.size());
    EXPECT_EQ(doubly.texts.back().text, "a′=40");
}

TEST(SectionSketch, ToScale)
{
    // The outline's proportions are the section's: a 250 × 500 rectangle is twice as tall as wide.
    const Sketch s = *layoutSketch(section(SectionShape::Rectangle, 250, 500, 0, 0, 35));
    // This relies on the outline's point order: point 0 to 1 is the top edge and 1 to 2 is the
    // right side.
    const double w = s.outline[1].x - s.outline[0].x;
    const double h = s.outline[2].y - s.outline[1].y;
    EXPECT_NEAR(h / w, 2.0, 1e-9);
    const Sketch t = *layoutSketch(section(SectionShape::TBeam, 250, 600, 1450, 100, 35));
    // In the T-beam outline, points 0 to 1 span the flange and points 5 to 4 span the web, so
    // their ratio is 1450 / 250 = 5.8.
    EXPECT_NEAR((t.outline[1].x - t.outline[0].x) / (t.outline[4].x - t.outline[5].x), 1450.0 / 250.0, 1e-9);
}

TEST(SectionSketch, NoDrawingForASectionWithoutSize)
{
    // A zero, negative, NaN or infinite size gives no sketch rather than a degenerate drawing.
    for (const auto& [b, h] : {std::pair{0.0, 500.0}, {250.0, -1.0}, {NAN, 500.0}, {250.0, INFINITY}})
        EXPECT_FALSE(layoutSketch(section(SectionShape::Rectangle, b, h, 0, 0, 35))) << b << " " << h;
    Sheet sheet = faultedSlab();
    sheet.section->height = 0;
    EXPECT_EQ(sheetHtml(sheet).find("<svg"), std::string::npos);
}

TEST(SheetSpool, ASheetReadsBackAsItWasWritten)
{
    // The empty Sheet{} checks that a record with nothing set also round-trips.
    for (Sheet original : {doublyReinforcedBeam(), faultedSlab(), overReinforcedSlab(), Sheet{}}) {
        original.row = 42;
        original.member = "梁 L-1";
        std::string bytes;
        writeSheet(bytes, original);
        // This goes through a real temporary FILE because readSheet reads from a stream, while
        // writeSheet fills a string.
        std::FILE* file = std::tmpfile();
        ASSERT_TRUE(file);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
        Sheet back;
        ASSERT_TRUE(readSheet(file, back));
        // Equality is judged on the rendered HTML plus whether a section exists.
        EXPECT_EQ(sheetHtml(back), sheetHtml(original));
        EXPECT_EQ(back.section.has_value(), original.section.has_value());
        // A second read at the end of the file returns false, so a caller reading stored sheets in
        // a loop stops there.
        EXPECT_FALSE(readSheet(file, back)); // the end
        std::fclose(file);
    }
}

class HtmlBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name joins the run's random seed and the test name, so the tests of one run
        // get separate folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("zentorra-book-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static std::string read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir_;
};

TEST_F(HtmlBookTest, ContentsThenOneSheetPerRowInOrder)
{
    const std::filesystem::path path = dir_ / "book.html";
    BookWriter book(htmlBook(path.string()), "矩形梁配筋计算书");
    std::string error;
    for (int row = 1; row <= 4; ++row) {
        // Rows 1 and 3 pass, row 2 stops on a fault and row 4 fails, giving the totals 2 passed, 1
        // failed and 1 stopped.
        Sheet sheet = row == 2 ? faultedSlab() : row == 4 ? overReinforcedSlab() : doublyReinforcedBeam();
        sheet.row = row;
        // Row 3 has no member name, which must leave an empty cell in the contents.
        sheet.member = row == 3 ? "" : "L-" + std::to_string(row);
        ASSERT_TRUE(book.add(sheet, error)) << error;
    }
    ASSERT_TRUE(book.finish(error)) << error;

    const std::string html = read(path);
    EXPECT_EQ(count(html, "<section class=\"sheet\""), 4u);
    EXPECT_LT(html.find("共 4 个构件：满足 2 个，不满足 1 个，中止 1 个"), html.find("<h2>目录</h2>"));
    // The failing row's outcome cell names the failed check.
    EXPECT_NE(html.find("<td>不满足：截面抵抗矩系数不超过限值（不超筋）</td>"), std::string::npos);
    // The sheets are joined into one document, so the doctype appears once.
    EXPECT_EQ(count(html, "<!DOCTYPE html>"), 1u);
    const std::size_t contents = html.find("<h2>目录</h2>");
    ASSERT_NE(contents, std::string::npos);
    EXPECT_LT(contents, html.find("<section class=\"sheet\""));
    // Row, member, main results, bars placed (none recorded here), outcome.
    const std::string results = "<td>A′<sub>s</sub> = 380 mm²；A<sub>s</sub> = 3446 mm²</td><td></td>";
    EXPECT_NE(html.find("<tr><td><a href=\"#row-1\">1</a></td><td>L-1</td>" + results + "<td>满足</td></tr>"),
              std::string::npos);
    // A stopped row has empty results and bars cells, and its outcome starts with 中止：.
    EXPECT_NE(html.find("<tr><td><a href=\"#row-2\">2</a></td><td>L-2</td><td></td><td></td><td>中止：截面承载力不足"),
              std::string::npos);
    EXPECT_NE(html.find("<tr><td><a href=\"#row-3\">3</a></td><td></td>" + results + "<td>满足</td></tr>"),
              std::string::npos);
    EXPECT_LT(html.find("id=\"row-1\""), html.find("id=\"row-2\""));
    EXPECT_LT(html.find("id=\"row-2\""), html.find("id=\"row-3\""));
    EXPECT_EQ(html.substr(html.size() - 8), "</html>\n");
    // After a successful finish, no .part file is left beside the book.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
}

TEST_F(HtmlBookTest, AnEmptyTableGivesAContentsPageAlone)
{
    const std::filesystem::path path = dir_ / "empty.html";
    BookWriter book(htmlBook(path.string()), "计算书");
    std::string error;
    ASSERT_TRUE(book.finish(error)) << error;
    const std::string html = read(path);
    EXPECT_NE(html.find("<h2>目录</h2>"), std::string::npos);
    EXPECT_EQ(count(html, "<section class=\"sheet\""), 0u);
}

TEST_F(HtmlBookTest, ABookThatCannotBeWrittenSaysSoAndLeavesNoFile)
{
    // The parent folder does not exist, so add succeeds but finish fails.
    const std::filesystem::path path = dir_ / "no-such-folder" / "book.html";
    BookWriter book(htmlBook(path.string()), "计算书");
    std::string error;
    ASSERT_TRUE(book.add(faultedSlab(), error));
    EXPECT_FALSE(book.finish(error));
    EXPECT_NE(error.find("cannot write the book"), std::string::npos);
    // A failed finish leaves neither the book nor a .part file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
}

TEST_F(HtmlBookTest, AnEarlierBookAtThePathIsReplacedWhole)
{
    const std::filesystem::path path = dir_ / "book.html";
    // Seeds the path with 100000 x characters. A surviving run of 21 x's would mean the new book
    // was written over the old one without replacing it.
    std::ofstream(path) << std::string(100000, 'x');
    BookWriter book(htmlBook(path.string()), "计算书");
    std::string error;
    ASSERT_TRUE(book.add(faultedSlab(), error));
    ASSERT_TRUE(book.finish(error)) << error;
    const std::string html = read(path);
    EXPECT_EQ(html.find('x' + std::string(20, 'x')), std::string::npos);
    // rfind from position 0 works as a starts-with test: the doctype must be the file's first
    // bytes.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
}

} // namespace
} // namespace zentorra::sheet

namespace zentorra::sheet {
namespace {

bool hasText(const Sketch& sketch, const std::string& text)
{
    for (const SketchText& t : sketch.texts)
        if (t.text == text)
            return true;
    return false;
}

TEST(BarSketch, DrawsExactlyThePlacedBarsWithTheirLabel)
{
    SheetSection rectangle;
    rectangle.width = 250;
    rectangle.height = 500;
    rectangle.bottomCover = 35;
    rectangle.topCover = 35;
    // Asks for 3446 mm² of tension steel and 380 mm² of compression steel on a 250 mm width with
    // 35 mm covers.
    const MemberBars doubly = chooseForBeam("3446", "380", "250", "35", "35"); // 6Φ28 in two layers, 5Φ10
    const Sketch drawn = *layoutSketch(rectangle, doubly);
    // Six tension bars plus five compression bars give one circle each.
    EXPECT_EQ(drawn.bars.size(), 11u);
    EXPECT_TRUE(hasText(drawn, "6Φ28（两排）"));
    EXPECT_TRUE(hasText(drawn, "5Φ10"));
    // Diameter to scale: a Φ28 is drawn 2.8 times as wide as a Φ10.
    double largest = 0.0, smallest = 1e9;
    for (const SketchBar& bar : drawn.bars) {
        largest = std::max(largest, bar.radius);
        smallest = std::min(smallest, bar.radius);
    }
    // Radii are drawn to scale with diameter, so the largest radius over the smallest is 28 / 10.
    EXPECT_NEAR(largest / smallest, 2.8, 1e-9);

    // Nothing that fits: no bar and the words instead.
    const Sketch impossible = *layoutSketch(rectangle, chooseForBeam("28362", "", "250", "35", "35"));
    EXPECT_TRUE(impossible.bars.empty());
    EXPECT_TRUE(hasText(impossible, "钢筋无法布置"));

    // A slab strip holds one bar per spacing; stirrups add their outline and label.
    SheetSection strip = rectangle;
    strip.width = 1000;
    strip.height = 120;
    // Clearing the top cover leaves only bottom steel in the strip.
    strip.topCover.reset();
    // The slab choice for 502 mm² gives 10 bars across the 1000 mm strip.
    EXPECT_EQ(layoutSketch(strip, chooseForSlab("502"))->bars.size(), 10u);
    MemberBars shear;
    shear.stirrups = chooseStirrups(204, 8, false);
    const Sketch withStirrup = *layoutSketch(rectangle, shear);
    EXPECT_TRUE(withStirrup.bars.empty());
    EXPECT_TRUE(hasText(withStirrup, "φ8@200（双肢）"));
    // A stirrup adds four lines to the plain section's lines, one per side of its loop, and draws
    // no bar.
    EXPECT_EQ(withStirrup.lines.size(), layoutSketch(rectangle, MemberBars{})->lines.size() + 4);
}

TEST(BarSketch, TheBarsSurviveTheBookAndMakeTheirSection)
{
    Sheet sheet;
    sheet.title = "矩形梁配筋计算书（工况一）";
    sheet.bars = chooseForBeam("3446", "380", "250", "35", "35");
    std::string stored;
    // Only the title and bars are set, so this round trip checks that the bar choice itself is
    // stored and read back.
    writeSheet(stored, sheet);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(stored.data(), 1, stored.size(), file);
    std::rewind(file);
    Sheet back;
    ASSERT_TRUE(readSheet(file, back));
    std::fclose(file);
    ASSERT_TRUE(back.bars && back.bars->bottom && back.bars->top);
    EXPECT_EQ(barsText(*back.bars->bottom), "6Φ28");
    // The two-layer arrangement of the tension bars survives the trip.
    EXPECT_EQ(back.bars->bottom->layers, 2);
    EXPECT_EQ(barsText(*back.bars->top), "5Φ10");

    const std::string html = sheetHtml(back);
    EXPECT_NE(html.find("<h2>4 实配钢筋</h2>"), std::string::npos);
    EXPECT_NE(html.find("实配 3694.8 mm² ≥ 计算 3446 mm²，满足"), std::string::npos);
    // With bars in two layers, the sheet asks for a and h0 to be checked again.
    EXPECT_NE(html.find("应复核 a 与 h<sub>0</sub>"), std::string::npos);
    back.fault = "截面承载力不足";
    // A fault hides the placed-bars section even though bars are stored.
    EXPECT_EQ(sheetHtml(back).find("实配钢筋"), std::string::npos);
}

} // namespace
// The bars' checks are rows of the member's checks: they count in its verdict and its 验算, which
// follows the section of the bars placed.
TEST(SheetHtml, TheBarsChecksJoinTheVerdict)
{
    Sheet placed = doublyReinforcedBeam();
    // recordBars adds the bar checks to the sheet's checks, so placed bars become section 4 and
    // the checks and conclusion move to 5 and 6.
    recordBars(placed, chooseForBeam("3446", "380", "250", "35", "35"));
    EXPECT_EQ(verdictOf(placed), Verdict::Ok);
    const std::string html = sheetHtml(placed);
    EXPECT_LT(html.find("<h2>4 实配钢筋</h2>"), html.find("<h2>5 验算</h2>"));
    EXPECT_LT(html.find("<h2>5 验算</h2>"), html.find("<h2>6 结论</h2>"));
    EXPECT_NE(
        html.find(
            "<td>实配 As ≥ 计算 As</td><td>受拉钢筋 A<sub>s</sub> 选用 6Φ<sub>28</sub>（两排），实配 3694.8 mm² ≥ "
            "计算 3446 mm²</td><td></td><td></td><td>满足</td>"),
        std::string::npos)
        << html;

    Sheet impossible = doublyReinforcedBeam();
    recordBars(impossible, chooseForBeam("28362", "", "250", "35", "35"));
    // A bar choice that cannot be placed adds a failing check named bars-placeable as the last
    // check, which turns an otherwise passing beam to Fails.
    EXPECT_EQ(verdictOf(impossible), Verdict::Fails);
    EXPECT_EQ(verdictLine(impossible), "不满足：钢筋无法布置");
    EXPECT_EQ(impossible.checks.back().name, "bars-placeable");
    EXPECT_NE(conclusionText(impossible).find("钢筋无法布置，应加大截面"), std::string::npos);

    Sheet unjudged = faultedSlab();
    recordBars(unjudged, chooseForSlab("-5"));
    // The faulted sheet stays Faulted even with bars recorded.
    EXPECT_EQ(verdictOf(unjudged), Verdict::Faulted);
}

} // namespace zentorra::sheet

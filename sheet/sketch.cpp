#include "sheet/sketch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/numeric.h"

namespace zentorra::sheet {

namespace {

// The largest drawing of the section itself, mm; the dimensions take the margins around it.
constexpr double kMostWidth = 110.0;
constexpr double kMostHeight = 50.0;
// Thinner than this a part would vanish on paper: it is drawn this thick, its label stays true.
constexpr double kLeastPart = 1.5;
constexpr double kDimensionGap = 6.0; // from the section's edge to a dimension line
constexpr double kTick = 0.9;         // half the length of a dimension's oblique tick
constexpr double kTextGap = 0.8;      // between a dimension line and its text

std::string label(const std::string& symbol, double value)
{
    return symbol + "=" + RealText(value);
}

class Drawing {
public:
    explicit Drawing(Sketch& sketch) : sketch_(sketch) {}

    void edge(Point a, Point b, bool dashed = false) { sketch_.lines.push_back({a, b, false, dashed}); }

    // A horizontal dimension from x1 to x2 on the line at y; `fromY` is where the measured edges
    // are, for the extension lines. The text sits on the side away from the section (`above`) or,
    // when the span is too short for it, beyond the left end: the right holds the cover's text.
    void horizontal(double x1, double x2, double y, double fromY, const std::string& text, bool above)
    {
        if (x2 - x1 < 0.05) {
            point({x1, y}, text);
            return;
        }
        extension({x1, fromY}, {x1, y});
        extension({x2, fromY}, {x2, y});
        sketch_.lines.push_back({{x1, y}, {x2, y}});
        tick({x1, y});
        tick({x2, y});
        const double h = sketch_.textHeight;
        const double w = textWidth(text, h);
        const double ty = above ? y - kTextGap - h / 2 : y + kTextGap + h / 2;
        if (w + 1.0 <= x2 - x1)
            sketch_.texts.push_back({{(x1 + x2) / 2, ty}, text, false});
        else
            sketch_.texts.push_back({{x1 - kTextGap - 1.0 - w / 2, ty}, text, false});
    }

    // A vertical dimension from y1 to y2 (y1 above) on the line at x; the text runs upwards on the
    // left of the line, or past the end named by `outward` when the span is too short for it. The
    // extension lines start at fromX1 and fromX2 (a bar's centre or the face it is measured from).
    void vertical(double y1, double y2, double x, double fromX, const std::string& text, bool outwardUp)
    {
        vertical(y1, y2, x, fromX, fromX, text, outwardUp);
    }
    void vertical(double y1, double y2, double x, double fromX1, double fromX2, const std::string& text, bool outwardUp)
    {
        if (y2 - y1 < 0.05) {
            point({x, y1}, text);
            return;
        }
        extension({fromX1, y1}, {x, y1});
        extension({fromX2, y2}, {x, y2});
        sketch_.lines.push_back({{x, y1}, {x, y2}});
        tick({x, y1});
        tick({x, y2});
        const double h = sketch_.textHeight;
        const double w = textWidth(text, h);
        const double tx = x - kTextGap - h / 2;
        double ty = (y1 + y2) / 2;
        if (w + 1.0 > y2 - y1)
            ty = outwardUp ? y1 - kTextGap - w / 2 : y2 + kTextGap + w / 2;
        sketch_.texts.push_back({{tx, ty}, text, true});
    }

private:
    void extension(Point from, Point to)
    {
        // The extension line starts at the edge or centre it measures and runs a little past the dimension.
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        const double length = std::hypot(dx, dy);
        if (length < 0.01)
            return;
        const double ux = dx / length;
        const double uy = dy / length;
        sketch_.lines.push_back({from, {to.x + ux * 1.0, to.y + uy * 1.0}});
    }

    void tick(Point at) { sketch_.lines.push_back({{at.x - kTick, at.y + kTick}, {at.x + kTick, at.y - kTick}}); }

    // A dimension of zero length: the label beside the point.
    void point(Point at, const std::string& text)
    {
        const double w = textWidth(text, sketch_.textHeight);
        sketch_.texts.push_back({{at.x + kTextGap + w / 2, at.y}, text, false});
    }

    Sketch& sketch_;
};

// A row of bars across [left, right] at height y, within the web.
void barRow(Sketch& sketch, double left, double right, double y, double radius)
{
    const double span = right - left;
    if (span <= 2 * radius) {
        sketch.bars.push_back({{(left + right) / 2, y}, radius});
        return;
    }
    const int count = std::clamp(static_cast<int>(span / (3.5 * radius)) + 1, 2, 6);
    for (int i = 0; i < count; ++i)
        sketch.bars.push_back({{left + span * i / (count - 1), y}, radius});
}

} // namespace

double draftingScale(double least)
{
    constexpr double kMantissas[] = {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
    // A hair of tolerance, so that a scale computed as 19.999999 is 1:20.
    const double wanted = least * (1 - 1e-9);
    for (double decade = 1.0; decade < 1e12; decade *= 10.0)
        for (const double mantissa : kMantissas)
            if (mantissa * decade >= wanted)
                return mantissa * decade;
    return least;
}

double textWidth(const std::string& utf8, double textHeight)
{
    double ems = 0.0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // Latin letters and digits are narrow; Greek, primes and the like a little wider; Chinese square.
        ems += length == 1 ? 0.66 : length == 2 ? 0.7 : 1.0;
        i += length;
    }
    return ems * textHeight;
}

std::optional<Sketch> layoutSketch(const SheetSection& section, const std::optional<MemberBars>& placed,
                                   double mostWidth)
{
    const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    if (!positive(section.width) || !positive(section.height))
        return std::nullopt;

    const bool flanged =
        section.shape != SectionShape::Rectangle && positive(section.flangeWidth) && positive(section.flangeThickness);
    const double web = section.width;
    const double flange = flanged ? section.flangeWidth : 0.0;
    const double overall = std::max(web, flange);
    // The largest drawing at a drafting scale (1:1, 1:1.5, 1:2, 1:2.5, 1:3, 1:4, 1:5, 1:6, times a
    // power of ten), so that the sheet can state it.
    const double fitted = std::min(std::min(mostWidth, kMostWidth) / overall, kMostHeight / section.height);
    const double denominator = draftingScale(1.0 / fitted);
    const double scale = 1.0 / denominator;
    const auto drawn = [&](double mm) { return std::max(mm * scale, kLeastPart); };

    const double overallW = drawn(overall);
    const double heightH = drawn(section.height);
    const double webW = drawn(web);
    const double flangeW = flanged ? drawn(flange) : 0.0;
    const double flangeT = section.flangeThickness > 0 && std::isfinite(section.flangeThickness)
                               ? std::min(std::max(section.flangeThickness * scale, 0.6), heightH - 0.6)
                               : 0.0;

    Sketch sketch;
    const double h = sketch.textHeight;
    const double left = kDimensionGap + h + 4.0;
    const double top = flanged ? kDimensionGap + h + 3.0 : 3.0;
    const double bottom = kDimensionGap + h + 3.0;

    const double x0 = left;
    const double y0 = top;
    const double y1 = y0 + heightH;
    // The web's place across the overall width.
    double webX0 = x0 + (overallW - webW) / 2;
    double flangeX0 = x0 + (overallW - flangeW) / 2;
    if (section.shape == SectionShape::InvertedL && flanged) {
        webX0 = x0;
        flangeX0 = x0;
    }
    const double webX1 = webX0 + webW;

    if (flanged) {
        const double fx0 = flangeX0;
        const double fx1 = flangeX0 + flangeW;
        const double fy = y0 + flangeT;
        sketch.outline = {{fx0, y0},   {fx1, y0},   {fx1, fy},   {webX1, fy},
                          {webX1, y1}, {webX0, y1}, {webX0, fy}, {fx0, fy}};
    } else {
        sketch.outline = {{webX0, y0}, {webX1, y0}, {webX1, y1}, {webX0, y1}};
        if (flangeT > 0)
            sketch.lines.push_back({{webX0, y0 + flangeT}, {webX1, y0 + flangeT}, false, true});
    }

    // Bars: centred at the cover from the face, kept inside the outline for a cover too small to draw.
    const double radius = std::clamp(std::min(webW, heightH) * 0.07, 0.5, 1.8);
    const auto barDepth = [&](double cover) {
        const double d = std::isfinite(cover) ? cover * scale : 0.0;
        return std::clamp(d, radius + 0.2, std::max(radius + 0.2, heightH / 2));
    };
    const double sideInset = std::min(barDepth(section.bottomCover), webW / 2);
    const double bottomBarY = y1 - barDepth(section.bottomCover);
    double topBarY = section.topCover ? y0 + barDepth(*section.topCover) : 0.0;
    // Labels of the placed bars, at the height of what they name, right of the dimensions.
    std::vector<std::pair<double, std::string>> barLabels;
    if (!placed) {
        barRow(sketch, webX0 + sideInset, webX1 - sideInset, bottomBarY, radius);
        if (section.topCover)
            barRow(sketch, webX0 + sideInset, webX1 - sideInset, topBarY, radius);
    } else {
        const auto toScale = [&](int diameter) { return std::max(diameter * scale / 2, 0.25); };
        const auto row = [&](double inset, double y, int count, double r) {
            const double from = webX0 + inset;
            const double span = std::max(webX1 - inset - from, 0.0);
            for (int i = 0; i < count; ++i)
                sketch.bars.push_back({{count > 1 ? from + span * i / (count - 1) : from + span / 2, y}, r});
        };
        const auto beam = [&](const BeamBars& bars, double y, double cover, double inward) {
            if (bars.fit != BarFit::Placed) {
                if (bars.fit == BarFit::CannotPlace)
                    barLabels.emplace_back(y, "钢筋无法布置");
                return;
            }
            const double r = toScale(bars.diameter);
            const double inset = std::min(barDepth(cover), webW / 2);
            row(inset, y, bars.firstLayer, r);
            if (bars.layers == 2)
                row(inset, y + inward * bars.layerPitch * scale, bars.count - bars.firstLayer, r);
            barLabels.emplace_back(y, barsText(bars) + (bars.layers == 2 ? "（两排）" : ""));
        };
        if (placed->bottom)
            beam(*placed->bottom, bottomBarY, section.bottomCover, -1.0);
        if (placed->top) {
            if (!section.topCover)
                topBarY = y0 + barDepth(section.bottomCover);
            beam(*placed->top, topBarY, section.topCover.value_or(section.bottomCover), 1.0);
        }
        if (placed->slab && placed->slab->fit == BarFit::Placed) {
            // The strip holds one bar per spacing, each in the middle of its share.
            const SlabBars& slab = *placed->slab;
            const int count = std::max(1, static_cast<int>(std::floor(section.width / slab.spacing)));
            const double share = webW / count;
            for (int i = 0; i < count; ++i)
                sketch.bars.push_back({{webX0 + share * (i + 0.5), bottomBarY}, toScale(slab.diameter)});
            barLabels.emplace_back(bottomBarY, barsText(slab));
        } else if (placed->slab && placed->slab->fit == BarFit::CannotPlace) {
            barLabels.emplace_back(bottomBarY, "钢筋无法布置");
        }
        if (placed->stirrups && placed->stirrups->fit == BarFit::Placed) {
            // The stirrup wraps the bars whose centres are at the cover: its own centreline lies a
            // little outside them.
            const Stirrups& stirrup = *placed->stirrups;
            const double inset = std::max(barDepth(section.bottomCover) - radius, 0.4);
            const double sx0 = webX0 + std::min(inset, webW / 3);
            const double sx1 = webX1 - std::min(inset, webW / 3);
            const double sy0 = y0 + (flanged ? std::min(inset, flangeT / 2 + 0.4) : inset);
            const double sy1 = y1 - inset;
            sketch.lines.push_back({{sx0, sy0}, {sx1, sy0}, false});
            sketch.lines.push_back({{sx1, sy0}, {sx1, sy1}, false});
            sketch.lines.push_back({{sx1, sy1}, {sx0, sy1}, false});
            sketch.lines.push_back({{sx0, sy1}, {sx0, sy0}, false});
            barLabels.emplace_back((y0 + y1) / 2, stirrup.byDetailing ? std::string("箍筋按构造要求配置")
                                                                      : barsText(stirrup) + "（双肢）");
        }
    }

    Drawing drawing(sketch);
    const std::string widthLabel = section.widthLabel.empty() ? std::string("b") : section.widthLabel;
    drawing.horizontal(webX0, webX1, y1 + kDimensionGap, y1, widthLabel == "b" ? label("b", web) : widthLabel, false);
    if (flanged)
        drawing.horizontal(flangeX0, flangeX0 + flangeW, y0 - kDimensionGap, y0, label("bf", flange), true);
    drawing.vertical(y0, y1, x0 - kDimensionGap, std::min(webX0, flanged ? flangeX0 : webX0),
                     label("h", section.height), true);

    const double rightEdge = x0 + overallW;
    const double firstColumn = rightEdge + kDimensionGap + h;
    const double secondColumn = firstColumn + kDimensionGap + h;
    if (flangeT > 0)
        drawing.vertical(y0, y0 + flangeT, firstColumn, flanged ? flangeX0 + flangeW : webX1,
                         label("hf", section.flangeThickness), true);
    // The covers are measured to the centres of the bars, from the outermost bar of each row.
    const auto lastBarX = [&](double rowY) {
        double x = -1.0;
        for (const SketchBar& bar : sketch.bars)
            if (std::abs(bar.centre.y - rowY) < 1e-9)
                x = std::max(x, bar.centre.x);
        return x < 0 ? webX1 : x;
    };
    drawing.vertical(bottomBarY, y1, firstColumn, lastBarX(bottomBarY), webX1, label("a", section.bottomCover), false);
    if (section.topCover)
        drawing.vertical(y0, topBarY, secondColumn, webX1, lastBarX(topBarY), label("a′", *section.topCover), true);

    sketch.scaleDenominator = denominator;
    sketch.width = secondColumn + 2.0;
    sketch.height = y1 + bottom;
    // The labels stand right of the last column of dimensions that is drawn.
    const double labelsFrom = (section.topCover ? secondColumn : firstColumn) + h / 2 + 2.0;
    if (!barLabels.empty() && !section.topCover)
        sketch.width = labelsFrom;
    // Two labels closer than a text's height are set one under the other.
    double lastLabelY = -1e9;
    std::sort(barLabels.begin(), barLabels.end());
    for (const auto& [y, text] : barLabels) {
        const double at = std::max(y, lastLabelY + h + 0.6);
        sketch.texts.push_back({{labelsFrom + textWidth(text, h) / 2, at}, text, false});
        lastLabelY = at;
    }
    // Texts pushed past a short dimension may reach beyond the margins: the box grows to hold them,
    // moving everything down or right as needed.
    double minX = 0.0;
    double minY = 0.0;
    double maxX = sketch.width;
    double maxY = sketch.height;
    for (const SketchText& text : sketch.texts) {
        const double w = textWidth(text.text, h);
        const double halfW = (text.vertical ? h : w) / 2;
        const double halfH = (text.vertical ? w : h) / 2;
        minX = std::min(minX, text.centre.x - halfW - 0.5);
        maxX = std::max(maxX, text.centre.x + halfW + 0.5);
        minY = std::min(minY, text.centre.y - halfH - 0.5);
        maxY = std::max(maxY, text.centre.y + halfH + 0.5);
    }
    const auto shift = [&](Point& p) {
        p.x -= minX;
        p.y -= minY;
    };
    for (Point& p : sketch.outline)
        shift(p);
    for (SketchLine& line : sketch.lines) {
        shift(line.from);
        shift(line.to);
    }
    for (SketchBar& bar : sketch.bars)
        shift(bar.centre);
    for (SketchText& text : sketch.texts)
        shift(text.centre);
    sketch.width = maxX - minX;
    sketch.height = maxY - minY;
    return sketch;
}

} // namespace zentorra::sheet

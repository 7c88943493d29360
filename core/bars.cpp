#include "core/bars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/numeric.h"

namespace zentorra {

namespace {

// Areas are compared as shown, to one decimal, so that "≥" on the sheet holds for the numbers on it.
// Halves go away from zero as std::round takes them; an area of a table is rounded without its call
// (below 2^52 the fraction left by the truncation is exact).
double oneDecimal(double value)
{
    const double tenths = value * 10.0;
    if (tenths >= 0.0 && tenths < 0x1p52) {
        const double whole = static_cast<double>(static_cast<std::int64_t>(tenths));
        return (tenths - whole >= 0.5 ? whole + 1.0 : whole) / 10.0;
    }
    return std::round(tenths) / 10.0;
}

// A little slack for a width or an area that is exactly on the limit.
constexpr double kSlack = 1e-9;
// More than oneDecimal moves an area, with the slack.
constexpr double kRoundingReach = 0.1;

const ClearDistance& clearFor(BarPosition position, const BarRules& rules)
{
    return position == BarPosition::Top ? rules.topClear : rules.bottomClear;
}

// A requirement read from a window's text: nothing unless it is a finite number.
std::optional<double> numberIn(std::string_view text)
{
    // A window without the field (the T-beam's A′s) lends an empty text: no need to read it.
    if (text.empty())
        return std::nullopt;
    double value = 0.0;
    if (tryStrictReal(text, value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A required area as the window showed it when that has at most one decimal (3446), otherwise to
// one decimal like the area placed against it (2379.2): both rounded alike, "实配 ≥ 计算" holds as
// printed, and no fifteen-digit area reaches the sheet.
std::string wholeOrDecimal(double value)
{
    std::string shown = RealText(value);
    const std::size_t point = shown.find('.');
    if (point == std::string::npos || shown.size() - point <= 2 || shown.find_first_of("Ee") != std::string::npos)
        return shown;
    return barAreaText(value);
}

// A bar mark of a few integers and signs, made in one buffer: the batch writes one a row, and a
// string of concatenated temporaries costs several times as much.
class ShortText {
public:
    ShortText& operator<<(std::string_view part)
    {
        size_ = static_cast<std::size_t>(std::copy(part.begin(), part.end(), text_ + size_) - text_);
        return *this;
    }
    ShortText& operator<<(int value)
    {
        size_ = static_cast<std::size_t>(std::to_chars(text_ + size_, text_ + sizeof text_, value).ptr - text_);
        return *this;
    }
    std::string str() const { return std::string(text_, size_); }

private:
    char text_[64]; // three integers and two signs of a few bytes each
    std::size_t size_ = 0;
};

std::string beamName(const BeamBars& bars)
{
    return bars.position == BarPosition::Top ? "受压钢筋 A′s" : "受拉钢筋 As";
}

} // namespace

int barsPerLayer(int diameter, double width, double cover, BarPosition position, const BarRules& rules)
{
    const double centres = width - 2.0 * cover; // mm between the outer bar centres
    const double pitch = diameter + clearFor(position, rules).of(diameter);
    if (!std::isfinite(centres) || centres < 0.0 || pitch <= 0.0)
        return 0;
    const double most = 1.0 + std::floor(centres / pitch + kSlack);
    if (most < rules.leastBeamBars)
        return 0;
    return most > 1000.0 ? 1000 : static_cast<int>(most);
}

BeamBars chooseBeamBars(double required, double width, double cover, BarPosition position, const BarRules& rules)
{
    BeamBars best;
    best.position = position;
    best.required = required;
    if (!(required > 0.0) || !std::isfinite(required))
        return best;
    best.fit = BarFit::CannotPlace;
    const int mostLayers = position == BarPosition::Top ? rules.mostCompressionLayers : rules.mostTensionLayers;
    for (const BarSize& bar : rules.beamBars) {
        // No count of this bar gives less than its least count, whose area, however it rounds, is
        // already above the best: passed over without dividing.
        if (best.fit == BarFit::Placed && rules.leastBeamBars * bar.area > best.area + kRoundingReach)
            continue;
        const int perLayer = barsPerLayer(bar.diameter, width, cover, position, rules);
        if (perLayer == 0)
            continue;
        const double least = std::ceil(required / bar.area - kSlack);
        if (least > static_cast<double>(perLayer) * mostLayers)
            continue;
        const int count = least < rules.leastBeamBars ? rules.leastBeamBars : static_cast<int>(least);
        BeamBars candidate;
        candidate.position = position;
        candidate.required = required;
        candidate.fit = BarFit::Placed;
        candidate.count = count;
        candidate.diameter = bar.diameter;
        candidate.area = oneDecimal(count * bar.area);
        if (count <= perLayer) {
            candidate.layers = 1;
            candidate.firstLayer = count;
        } else {
            // The second layer is never a single bar: it needs two corners of the stirrup.
            const int second = count - perLayer < rules.leastBeamBars ? rules.leastBeamBars : count - perLayer;
            if (count - second < rules.leastBeamBars)
                continue;
            candidate.layers = 2;
            candidate.firstLayer = count - second;
            candidate.layerPitch = bar.diameter + rules.layerClear.of(bar.diameter);
        }
        if (candidate.area < required - kSlack)
            continue;
        const bool better =
            best.fit != BarFit::Placed || candidate.area < best.area ||
            (candidate.area == best.area &&
             (candidate.count < best.count || (candidate.count == best.count && candidate.layers < best.layers)));
        if (better)
            best = candidate;
    }
    return best;
}

SlabBars chooseSlabBars(double requiredPerMetre, const BarRules& rules)
{
    SlabBars best;
    best.required = requiredPerMetre;
    if (!(requiredPerMetre > 0.0) || !std::isfinite(requiredPerMetre))
        return best;
    best.fit = BarFit::CannotPlace;
    for (const BarSize& bar : rules.beamBars) {
        if (bar.diameter < rules.leastSlabDiameter || bar.diameter > rules.mostSlabDiameter)
            continue;
        const double perStrip = rules.slabStrip * bar.area; // mm²·mm: the area per metre times the spacing
        // The area falls as the spacing grows, so the widest spacing that gives enough gives this
        // bar's least area; from there on the areas only grow. Rounding to one decimal moves an
        // area by 0.05 at most: one short of the requirement by more than that is passed over
        // without dividing and rounding.
        for (auto it = rules.slabSpacings.rbegin(); it != rules.slabSpacings.rend(); ++it) {
            const int spacing = *it;
            if (perStrip < (requiredPerMetre - kRoundingReach) * spacing)
                continue;
            const double area = oneDecimal(perStrip / spacing);
            if (area < requiredPerMetre - kSlack)
                continue;
            if (best.fit != BarFit::Placed || area < best.area || (area == best.area && spacing > best.spacing)) {
                best.fit = BarFit::Placed;
                best.diameter = bar.diameter;
                best.spacing = spacing;
                best.area = area;
            }
            break;
        }
    }
    return best;
}

Stirrups chooseStirrups(int computedSpacing, int diameter, bool byDetailing, const BarRules& rules)
{
    Stirrups stirrups;
    stirrups.byDetailing = byDetailing;
    stirrups.diameter = diameter;
    stirrups.legs = rules.stirrupLegs;
    stirrups.computedSpacing = computedSpacing;
    if (byDetailing) {
        stirrups.fit = BarFit::Placed;
        return stirrups;
    }
    if (computedSpacing <= 0 || diameter <= 0)
        return stirrups;
    stirrups.spacing = computedSpacing / rules.stirrupSpacingStep * rules.stirrupSpacingStep;
    stirrups.fit = stirrups.spacing > 0 ? BarFit::Placed : BarFit::CannotPlace;
    return stirrups;
}

std::string barsText(const BeamBars& bars)
{
    if (bars.fit != BarFit::Placed)
        return {};
    return (ShortText() << bars.count << "Φ" << bars.diameter).str();
}

std::string barsText(const SlabBars& bars)
{
    if (bars.fit != BarFit::Placed)
        return {};
    return (ShortText() << "Φ" << bars.diameter << "@" << bars.spacing).str();
}

std::string barsText(const Stirrups& stirrups)
{
    if (stirrups.fit != BarFit::Placed)
        return {};
    if (stirrups.byDetailing)
        return "箍筋按构造要求配置";
    return (ShortText() << "φ" << stirrups.diameter << "@" << stirrups.spacing).str();
}

std::string barAreaText(double area)
{
    // As printf's "%.1f" writes it, at a tenth of its cost: the batch writes one or two a row. An
    // area the choosers rounded to a tenth is the double nearest its count of tenths, within far
    // less than 0.05 of it, so those digits are what "%.1f" writes.
    char text[400];
    const double tenths = area * 10.0;
    if (tenths >= 0.0 && tenths < 1e15 && !std::signbit(area)) {
        const auto whole = static_cast<std::int64_t>(tenths + 0.5);
        if (static_cast<double>(whole) / 10.0 == area) {
            char* end = std::to_chars(text, text + 20, whole / 10).ptr; // under 10^14: 15 digits
            *end++ = '.';
            *end++ = static_cast<char>('0' + whole % 10);
            return std::string(text, end);
        }
    }
    return std::string(text, std::to_chars(text, text + sizeof text, area, std::chars_format::fixed, 1).ptr);
}

namespace {

// Each check of the bars placed, in order, as add(rule, name, passes, text): `text` makes the
// check's words, and is called only by those who show them.
template <typename Add> void eachBarCheck(const MemberBars& bars, Add&& add)
{
    const auto beam = [&](const BeamBars& b) {
        switch (b.fit) {
        case BarFit::Placed:
            add(checks::bars::kAreaEnough, "实配 As ≥ 计算 As", true, [&] {
                return beamName(b) + " 选用 " + barsText(b) + (b.layers == 2 ? "（两排）" : "") + "，实配 " +
                       barAreaText(b.area) + " mm² ≥ 计算 " + wholeOrDecimal(b.required) + " mm²，满足";
            });
            break;
        case BarFit::CannotPlace:
            add(checks::bars::kPlaceable, "钢筋无法布置", false, [&] {
                return beamName(b) + " = " + wholeOrDecimal(b.required) +
                       " mm²：按所设规则两排内放不下，钢筋无法布置，不满足；应加大截面";
            });
            break;
        case BarFit::NoRequirement:
            add(checks::bars::kAreaEnough, "实配 As ≥ 计算 As", false,
                [&] { return beamName(b) + " = " + wholeOrDecimal(b.required) + " mm² 不为正，未选配钢筋，不满足"; });
            break;
        }
    };
    if (bars.bottom)
        beam(*bars.bottom);
    if (bars.top)
        beam(*bars.top);
    if (bars.slab) {
        const SlabBars& s = *bars.slab;
        switch (s.fit) {
        case BarFit::Placed:
            add(checks::bars::kAreaEnough, "实配 As ≥ 计算 As", true, [&] {
                return "每米板宽选用 " + barsText(s) + "，实配 " + barAreaText(s.area) + " mm² ≥ 计算 " +
                       wholeOrDecimal(s.required) + " mm²，满足";
            });
            break;
        case BarFit::CannotPlace:
            add(checks::bars::kPlaceable, "钢筋无法布置", false, [&] {
                return "每米板宽 As = " + wholeOrDecimal(s.required) +
                       " mm²：所设直径与间距均不够，钢筋无法布置，不满足；应加大板厚";
            });
            break;
        case BarFit::NoRequirement:
            add(checks::bars::kAreaEnough, "实配 As ≥ 计算 As", false,
                [&] { return "每米板宽 As = " + wholeOrDecimal(s.required) + " mm² 不为正，未选配钢筋，不满足"; });
            break;
        }
    }
    if (bars.stirrups) {
        const Stirrups& s = *bars.stirrups;
        if (s.fit == BarFit::Placed && s.byDetailing)
            add(checks::bars::kStirrupSpacing, "箍筋", true, [] { return std::string("箍筋按构造要求配置"); });
        else if (s.fit == BarFit::Placed)
            add(checks::bars::kStirrupSpacing, "实配 s ≤ 计算 s", true, [&] {
                return "箍筋选用 " + barsText(s) + "（双肢），s = " + std::to_string(s.spacing) + " mm ≤ 计算 " +
                       std::to_string(s.computedSpacing) + " mm，满足";
            });
        else if (s.fit == BarFit::CannotPlace)
            add(checks::bars::kPlaceable, "钢筋无法布置", false, [&] {
                return "计算箍筋间距 " + std::to_string(s.computedSpacing) +
                       " mm 不足 10 mm，钢筋无法布置，不满足；应加大截面";
            });
        else
            add(checks::bars::kStirrupSpacing, "实配 s ≤ 计算 s", false,
                [] { return std::string("未得出箍筋间距，未选配箍筋，不满足"); });
    }
}

} // namespace

std::vector<BarCheck> barChecks(const MemberBars& bars)
{
    std::vector<BarCheck> rows;
    eachBarCheck(bars, [&](const checks::Rule& rule, std::string_view name, bool passes, const auto& text) {
        rows.push_back({&rule, std::string(name), passes, text()});
    });
    return rows;
}

BarVerdicts barVerdicts(const MemberBars& bars)
{
    BarVerdicts verdicts;
    eachBarCheck(bars, [&](const checks::Rule& rule, std::string_view, bool passes, const auto&) {
        verdicts.add({&rule, passes});
    });
    return verdicts;
}

std::vector<std::string> barSheetLines(const MemberBars& bars)
{
    std::vector<std::string> lines;
    for (const BarCheck& check : barChecks(bars))
        lines.push_back(check.name + "：" + check.text);
    if (bars.bottom && bars.bottom->fit == BarFit::Placed && bars.bottom->layers == 2) {
        const BeamBars& b = *bars.bottom;
        const int second = b.count - b.firstLayer;
        const double shift = second * b.layerPitch / b.count; // mm, of the centroid
        lines.push_back("受拉钢筋分两排：下排 " + std::to_string(b.firstLayer) + " 根，上排 " + std::to_string(second) +
                        " 根，两排中心距 " + RealText(b.layerPitch) + " mm；钢筋重心较计算所取上移约 " +
                        barAreaText(shift) + " mm，应复核 a 与 h0。");
    }
    return lines;
}

std::string barsSummary(const MemberBars& bars)
{
    std::string summary;
    const auto add = [&](const std::string& part) {
        if (part.empty())
            return;
        summary += summary.empty() ? "实配：" : "，";
        summary += part;
    };
    const auto beam = [&](const BeamBars& b, const char* where) {
        if (b.fit == BarFit::Placed)
            add(where + barsText(b) + "（" + barAreaText(b.area) + " mm²）");
        else if (b.fit == BarFit::CannotPlace)
            add(std::string(where) + "钢筋无法布置");
    };
    if (bars.bottom)
        beam(*bars.bottom, bars.top ? "受拉 " : "");
    if (bars.top)
        beam(*bars.top, "受压 ");
    if (bars.slab && bars.slab->fit == BarFit::Placed)
        add(barsText(*bars.slab) + "（" + barAreaText(bars.slab->area) + " mm²/m）");
    else if (bars.slab && bars.slab->fit == BarFit::CannotPlace)
        add("钢筋无法布置");
    if (bars.stirrups && bars.stirrups->fit == BarFit::Placed)
        add(bars.stirrups->byDetailing ? barsText(*bars.stirrups) : barsText(*bars.stirrups) + "（双肢）");
    return summary;
}

std::string barRulesText(const BarRules& rules)
{
    std::string series;
    for (const BarSize& bar : rules.beamBars)
        series += (series.empty() ? "" : "、") + std::to_string(bar.diameter);
    std::string spacings;
    for (const int s : rules.slabSpacings)
        spacings += (spacings.empty() ? "" : "、") + std::to_string(s);
    const auto clear = [](const ClearDistance& c) {
        return "max(" + (c.perDiameter == 1.0 ? std::string("d") : RealText(c.perDiameter) + "d") + ", " +
               RealText(c.least) + " mm)";
    };
    const BarSize& anExample = rules.beamBars.size() > 8 ? rules.beamBars[8] : rules.beamBars.front();
    return "实配钢筋为程序按以下规则给出的建议，不改变任何计算结果：梁的纵向钢筋取同一直径，直径 " + series +
           " mm，每根面积按 π·d²/4 取一位小数（如 Φ" + std::to_string(anExample.diameter) + " 为 " +
           barAreaText(anExample.area) + " mm²），至少 " + std::to_string(rules.leastBeamBars) +
           " 根；在实配面积不小于计算面积的布置中取面积最小者，其次根数最少，其次单排优先。钢筋中心距侧面与底面（顶面）"
           "均为 a（a′），"
           "下部钢筋净距不小于 " +
           clear(rules.bottomClear) + "，上部钢筋净距不小于 " + clear(rules.topClear) +
           "；受拉钢筋可放两排，两排净距不小于 " + clear(rules.layerClear) +
           "，此时钢筋重心上移，应复核 a；两排仍放不下时为钢筋无法布置，应加大截面。板按每米 " +
           RealText(rules.slabStrip) + " mm 板宽，直径 " + std::to_string(rules.leastSlabDiameter) + "～" +
           std::to_string(rules.mostSlabDiameter) + " mm，间距 " + spacings +
           " mm，面积 1000·π·d²/4/s，取不小于计算面积的最小者，其次间距较大者。箍筋取计算间距向下取整到 " +
           std::to_string(rules.stirrupSpacingStep) + " mm 的倍数，直径为所选者，按" +
           (rules.stirrupLegs == 2 ? std::string("双") : std::to_string(rules.stirrupLegs)) +
           "肢计；按构造配筋时箍筋按构造要求配置。";
}

namespace {

// clang-format off
constexpr BarColumn kBeamColumns[] = {
    {"bars",          "实配钢筋"},
    {"bar-layers",    "钢筋排数"},
    {"bars-area",     "实配面积 As (mm²)"},
    {"top-bars",      "受压实配钢筋"},
    {"top-bars-area", "受压实配面积 A′s (mm²)"},
};
constexpr BarColumn kSlabColumns[] = {
    {"bars",          "实配钢筋（每米）"},
    {"bars-area",     "实配面积 As (mm²/m)"},
};
constexpr BarColumn kStirrupColumns[] = {
    {"stirrups",      "实配箍筋"},
};
// clang-format on

constexpr std::string_view kCannotPlace = "钢筋无法布置";

// Cells written over those of an earlier row, whose strings keep their buffers.
class CellsOver {
public:
    explicit CellsOver(std::vector<std::string>& cells) : cells_(cells) {}
    ~CellsOver() { cells_.resize(used_); }
    CellsOver(const CellsOver&) = delete;
    CellsOver& operator=(const CellsOver&) = delete;

    void add(std::string_view text)
    {
        if (used_ == cells_.size())
            cells_.emplace_back();
        cells_[used_++].assign(text);
    }
    // A cell made for it, taken over.
    void add(std::string&& text)
    {
        if (used_ == cells_.size())
            cells_.emplace_back();
        cells_[used_++] = std::move(text);
    }

private:
    std::vector<std::string>& cells_;
    std::size_t used_ = 0;
};

void addBeamCells(const std::optional<BeamBars>& bars, bool withLayers, CellsOver& cells)
{
    const bool placed = bars && bars->fit == BarFit::Placed;
    if (bars && bars->fit == BarFit::CannotPlace)
        cells.add(kCannotPlace);
    else
        cells.add(placed ? barsText(*bars) : std::string());
    if (withLayers)
        cells.add(placed ? std::to_string(bars->layers) : std::string());
    cells.add(placed ? barAreaText(bars->area) : std::string());
}

} // namespace

std::span<const BarColumn> barColumns(BarColumns set)
{
    switch (set) {
    case BarColumns::None:
        return {};
    case BarColumns::Beam:
        return std::span(kBeamColumns).first(3);
    case BarColumns::DoublyBeam:
        return kBeamColumns;
    case BarColumns::Slab:
        return kSlabColumns;
    case BarColumns::Stirrups:
        return kStirrupColumns;
    }
    return {};
}

BarColumns barColumnsOf(const MemberBars& bars)
{
    if (bars.stirrups)
        return BarColumns::Stirrups;
    if (bars.slab)
        return BarColumns::Slab;
    if (bars.top)
        return BarColumns::DoublyBeam;
    return bars.bottom ? BarColumns::Beam : BarColumns::None;
}

std::vector<std::string> barCells(const MemberBars& bars, BarColumns set)
{
    std::vector<std::string> cells;
    barCells(bars, set, cells);
    return cells;
}

void barCells(const MemberBars& bars, BarColumns set, std::vector<std::string>& into)
{
    CellsOver cells(into);
    switch (set) {
    case BarColumns::None:
        break;
    case BarColumns::Beam:
    case BarColumns::DoublyBeam:
        addBeamCells(bars.bottom, true, cells);
        if (set == BarColumns::DoublyBeam)
            addBeamCells(bars.top, false, cells);
        break;
    case BarColumns::Slab:
        if (bars.slab && bars.slab->fit == BarFit::CannotPlace) {
            cells.add(kCannotPlace);
            cells.add(std::string_view());
        } else {
            const bool placed = bars.slab && bars.slab->fit == BarFit::Placed;
            cells.add(placed ? barsText(*bars.slab) : std::string());
            cells.add(placed ? barAreaText(bars.slab->area) : std::string());
        }
        break;
    case BarColumns::Stirrups: {
        const std::optional<Stirrups>& s = bars.stirrups;
        if (s && s->fit == BarFit::CannotPlace)
            cells.add(kCannotPlace);
        else
            cells.add(s && s->fit == BarFit::Placed && !s->byDetailing ? barsText(*s) : std::string());
        break;
    }
    }
}

MemberBars chooseForBeam(std::string_view tensionArea, std::string_view compressionArea, std::string_view width,
                         std::string_view bottomCover, std::string_view topCover)
{
    MemberBars bars;
    const std::optional<double> b = numberIn(width);
    const std::optional<double> a = numberIn(bottomCover);
    const std::optional<double> required = numberIn(tensionArea);
    bars.bottom = chooseBeamBars(required.value_or(0.0), b.value_or(0.0), a.value_or(0.0), BarPosition::Bottom);
    const std::optional<double> compression = numberIn(compressionArea);
    // A negative A′s (a top cover past h0) is a requirement no bars meet: its check fails.
    if (compression && *compression != 0.0) {
        const std::optional<double> aTop = numberIn(topCover);
        bars.top = chooseBeamBars(*compression, b.value_or(0.0), aTop.value_or(0.0), BarPosition::Top);
    }
    return bars;
}

MemberBars chooseForSlab(std::string_view areaPerMetre)
{
    MemberBars bars;
    bars.slab = chooseSlabBars(numberIn(areaPerMetre).value_or(0.0));
    return bars;
}

} // namespace zentorra

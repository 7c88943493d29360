#pragma once

// The bars an engineer places for a computed steel area (实配钢筋): the longitudinal bars of a
// beam, the bars of a slab strip and the stirrups. What is assumed (bar series, spacings, clear
// distances) is one table, kBarRules, so that the sheet can state it and a later setting can
// replace it. Everything here is a suggestion drawn from the results; no result changes.

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/checks.h"

namespace zentorra {

// A bar of the series with its area as the usual tables print it.
struct BarSize {
    int diameter = 0;  // mm
    double area = 0.0; // π·d²/4 to one decimal, mm²
};

inline constexpr std::array<BarSize, 14> kBarSeries{{{6, 28.3},
                                                     {8, 50.3},
                                                     {10, 78.5},
                                                     {12, 113.1},
                                                     {14, 153.9},
                                                     {16, 201.1},
                                                     {18, 254.5},
                                                     {20, 314.2},
                                                     {22, 380.1},
                                                     {25, 490.9},
                                                     {28, 615.8},
                                                     {32, 804.2},
                                                     {36, 1017.9},
                                                     {40, 1256.6}}};

inline constexpr std::array<int, 16> kSlabSpacings{70,  80,  90,  100, 110, 120, 125, 130,
                                                   140, 150, 160, 170, 175, 180, 190, 200};

// A least clear distance between bars: the larger of a multiple of the bar diameter and a length.
struct ClearDistance {
    double perDiameter = 1.0; // times d
    double least = 25.0;      // mm
    double of(int diameter) const { return perDiameter * diameter > least ? perDiameter * diameter : least; }
};

struct BarRules {
    std::span<const BarSize> beamBars; // the series a beam's bars come from
    int leastBeamBars = 2;             // per arrangement, and per layer
    int mostTensionLayers = 2;         // a second layer of tension bars is allowed
    int mostCompressionLayers = 1;
    ClearDistance bottomClear{1.0, 25.0}; // between bars of a bottom layer
    ClearDistance topClear{1.5, 30.0};    // between bars at the top
    ClearDistance layerClear{1.0, 25.0};  // between a layer and the one above it
    int leastSlabDiameter = 6;            // mm
    int mostSlabDiameter = 25;            // mm
    std::span<const int> slabSpacings;    // mm, centre to centre, ascending
    double slabStrip = 1000.0;            // mm: slab areas are per metre
    int stirrupSpacingStep = 10;          // mm: the computed spacing is rounded down to it
    int stirrupLegs = 2;                  // the stirrup list's areas are of two legs
};

static_assert(std::is_sorted(kSlabSpacings.begin(), kSlabSpacings.end()));
inline constexpr BarRules kBarRules{.beamBars = kBarSeries, .slabSpacings = kSlabSpacings};

// Whether a choice was made.
enum class BarFit {
    NoRequirement, // the required area is zero, negative or no number: nothing to place
    Placed,
    CannotPlace, // no arrangement of the rules fits the width: 钢筋无法布置
};

enum class BarPosition { Bottom, Top };

// Longitudinal bars of one face of a beam.
struct BeamBars {
    BarFit fit = BarFit::NoRequirement;
    BarPosition position = BarPosition::Bottom;
    double required = 0.0; // mm², as computed
    int count = 0;
    int diameter = 0;      // mm
    int layers = 0;        // 1 or 2
    int firstLayer = 0;    // bars in the layer nearest the face; the rest are in the second
    double area = 0.0;     // count × the table area of one bar, mm²
    double layerPitch = 0; // mm, centre of the first layer to the centre of the second
};

// Bars of a slab, per metre of width.
struct SlabBars {
    BarFit fit = BarFit::NoRequirement;
    double required = 0.0; // mm²/m
    int diameter = 0;      // mm
    int spacing = 0;       // mm
    double area = 0.0;     // mm²/m, to one decimal
};

struct Stirrups {
    bool byDetailing = false; // 按构造配筋: no spacing computed
    BarFit fit = BarFit::NoRequirement;
    int diameter = 0; // mm
    int spacing = 0;  // mm, rounded down
    int legs = 0;
    int computedSpacing = 0; // mm, as the window showed it
};

// The choices made for the results of one calculation.
struct MemberBars {
    std::optional<BeamBars> bottom; // tension steel of a beam or T-beam
    std::optional<BeamBars> top;    // compression steel, where the design has some
    std::optional<SlabBars> slab;
    std::optional<Stirrups> stirrups;
};

// The most bars of that diameter one layer holds across `width` with their centres `cover` from
// the side faces; 0 when not even the least count fits.
int barsPerLayer(int diameter, double width, double cover, BarPosition position, const BarRules& rules = kBarRules);

BeamBars chooseBeamBars(double required, double width, double cover, BarPosition position,
                        const BarRules& rules = kBarRules);
SlabBars chooseSlabBars(double requiredPerMetre, const BarRules& rules = kBarRules);
// `computedSpacing` ≤ 0 with byDetailing false leaves no choice.
Stirrups chooseStirrups(int computedSpacing, int diameter, bool byDetailing, const BarRules& rules = kBarRules);

// "4Φ22", "Φ8@100", "φ8@200"; empty without a choice.
std::string barsText(const BeamBars& bars);
std::string barsText(const SlabBars& bars);
std::string barsText(const Stirrups& stirrups); // "箍筋按构造要求配置" for detailing
// An area as the choices show it, one decimal: "1520.4".
std::string barAreaText(double area);

// One check of a choice, as a row of the design checks: "实配 As ≥ 计算 As" or "钢筋无法布置".
struct BarCheck {
    const checks::Rule* rule = nullptr; // its row in the calculation's check table
    std::string name;                   // "实配 As ≥ 计算 As"
    bool passes = false;
    std::string text; // "选用 4Φ22，As = 1520.4 mm² ≥ 1480 mm²，满足"
};
std::vector<BarCheck> barChecks(const MemberBars& bars);

// The rule and outcome of each check barChecks gives, without its words: the batch judges every row.
struct BarVerdict {
    const checks::Rule* rule = nullptr;
    bool passes = false;
};
class BarVerdicts {
public:
    void add(const BarVerdict& verdict)
    {
        if (size_ < items_.size())
            items_[size_++] = verdict;
    }
    const BarVerdict* begin() const { return items_.data(); }
    const BarVerdict* end() const { return items_.data() + size_; }

private:
    std::array<BarVerdict, 4> items_{};
    std::size_t size_ = 0;
};
BarVerdicts barVerdicts(const MemberBars& bars);
// The sheet's lines for the choices: each check, then what two layers mean for a.
std::vector<std::string> barSheetLines(const MemberBars& bars);
// The choice in a line for a status strip: "实配：4Φ22（1520.4 mm²）"; empty without any.
std::string barsSummary(const MemberBars& bars);
// The rules as one paragraph, with their numbers, for the sheet.
std::string barRulesText(const BarRules& rules = kBarRules);

// Which choices a calculation makes, and so which columns the batch and the copy add for it.
enum class BarColumns {
    None,
    Beam,       // bars, bar-layers, bars-area
    DoublyBeam, // those and top-bars, top-bars-area
    Slab,       // bars, bars-area (per metre)
    Stirrups,   // stirrups
};
struct BarColumn {
    std::string_view name;  // the batch column: "bars"
    std::string_view title; // the copied table's title: "实配钢筋"
};
std::span<const BarColumn> barColumns(BarColumns set);
// The columns that show these choices: those of a doubly reinforced beam only when it has top bars.
BarColumns barColumnsOf(const MemberBars& bars);
// The cells of those columns in their order: empty where there is no choice, "钢筋无法布置" in
// the bars cell where nothing fits, nothing for stirrups placed by detailing.
std::vector<std::string> barCells(const MemberBars& bars, BarColumns set);
// The same cells over those of `into`, whose strings keep their buffers: the batch writes every row.
void barCells(const MemberBars& bars, BarColumns set, std::vector<std::string>& into);

// The choice for a calculation's results, read from the texts the window shows; a text that is no
// number counts as no requirement.
MemberBars chooseForBeam(std::string_view tensionArea, std::string_view compressionArea, std::string_view width,
                         std::string_view bottomCover, std::string_view topCover);
MemberBars chooseForSlab(std::string_view areaPerMetre);

} // namespace zentorra

// The bars chosen for a required area: the rule of least area, the fit across the width, two
// layers, nothing that fits, and no requirement at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/bars.h"

namespace zentorra {
namespace {

constexpr BarPosition kBottom = BarPosition::Bottom;
constexpr BarPosition kTop = BarPosition::Top;

struct BeamCase {
    const char* what;
    double required; // mm²
    double width;    // mm
    double cover;    // mm
    BarPosition position;
    BarFit fit;
    const char* bars;
    int layers;
    int firstLayer;
    double area; // mm²
};

class BeamChoices : public testing::TestWithParam<BeamCase> {};

TEST_P(BeamChoices, TakesTheLeastAreaThatFits)
{
    const BeamCase& c = GetParam();
    const BeamBars bars = chooseBeamBars(c.required, c.width, c.cover, c.position);
    EXPECT_EQ(bars.fit, c.fit);
    EXPECT_EQ(barsText(bars), c.bars);
    EXPECT_EQ(bars.layers, c.layers);
    EXPECT_EQ(bars.firstLayer, c.firstLayer);
    EXPECT_DOUBLE_EQ(bars.area, c.area);
    if (bars.fit == BarFit::Placed) {
        EXPECT_GE(bars.area, c.required);
        EXPECT_EQ(bars.layerPitch > 0, bars.layers == 2);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bars, BeamChoices, testing::Values(
    //       what                        As        b      a    face     fit                 bars    layers first area
    BeamCase{"one layer",                1480,     250,   35,  kBottom, BarFit::Placed,     "4Φ22", 1,     4,    1520.4},
    BeamCase{"exactly 4Φ22",             1520.4,   250,   35,  kBottom, BarFit::Placed,     "4Φ22", 1,     4,    1520.4},
    BeamCase{"least count is two",       50,       250,   35,  kBottom, BarFit::Placed,     "2Φ6",  1,     2,    56.6},
    BeamCase{"two layers, 4 + 2",        3446,     250,   35,  kBottom, BarFit::Placed,     "6Φ28", 2,     4,    3694.8},
    BeamCase{"compression, one layer",   380,      250,   35,  kTop,    BarFit::Placed,     "5Φ10", 1,     5,    392.5},
    BeamCase{"compression never two",    3446,     250,   35,  kTop,    BarFit::CannotPlace, "",    0,     0,    0},
    BeamCase{"nothing fits",             28362,    250,   35,  kBottom, BarFit::CannotPlace, "",    0,     0,    0},
    BeamCase{"no width for two bars",    500,      60,    35,  kBottom, BarFit::CannotPlace, "",    0,     0,    0},
    BeamCase{"zero area",                0,        250,   35,  kBottom, BarFit::NoRequirement, "",  0,     0,    0},
    BeamCase{"negative area",            -455,     250,   35,  kBottom, BarFit::NoRequirement, "",  0,     0,    0},
    BeamCase{"no number",                std::numeric_limits<double>::quiet_NaN(), 250, 35, kBottom, BarFit::NoRequirement, "", 0, 0, 0},
    BeamCase{"infinite area",            std::numeric_limits<double>::infinity(),  250, 35, kBottom, BarFit::NoRequirement, "", 0, 0, 0}),
    [](const testing::TestParamInfo<BeamCase>& info) { return "case" + std::to_string(info.index); });
// clang-format on

TEST(BarsPerLayer, ClearSpacingDecidesBetweenNAndNPlusOne)
{
    // Φ20 at the bottom: pitch 20 + 25 = 45 mm; 180 mm between the outer centres holds 5 bars exactly.
    EXPECT_EQ(barsPerLayer(20, 250, 35, kBottom), 5);
    EXPECT_EQ(barsPerLayer(20, 249, 35, kBottom), 4);
    // At the top the clear spacing is 30 mm: pitch 50 mm.
    EXPECT_EQ(barsPerLayer(20, 250, 35, kTop), 4);
    EXPECT_EQ(barsPerLayer(20, 270, 35, kTop), 5);
    // A cover wider than half the section, or no number, leaves no place.
    EXPECT_EQ(barsPerLayer(20, 60, 35, kBottom), 0);
    EXPECT_EQ(barsPerLayer(20, std::nan(""), 35, kBottom), 0);
}

TEST(BeamWidths, AWidthThatLosesABarMovesToAnotherArrangement)
{
    // 5Φ20 (1571 mm²) is the least for 1530 mm² at 250 mm; at 249 mm only four fit in one layer.
    const BeamBars wide = chooseBeamBars(1560, 250, 35, kBottom);
    EXPECT_EQ(barsText(wide), "5Φ20");
    EXPECT_EQ(wide.layers, 1);
    const BeamBars narrow = chooseBeamBars(1560, 249, 35, kBottom);
    EXPECT_EQ(narrow.fit, BarFit::Placed);
    EXPECT_FALSE(barsText(narrow) == "5Φ20" && narrow.layers == 1);
}

struct SlabCase {
    double required; // mm²/m
    BarFit fit;
    const char* bars;
    double area; // mm²/m
};

// clang-format off
constexpr SlabCase kSlabCases[] = {
    // As       fit                    bars        area
    {502,       BarFit::Placed,        "Φ8@100",   503.0},
    {503,       BarFit::Placed,        "Φ8@100",   503.0},
    {1477,      BarFit::Placed,        "Φ18@170",  1497.1},
    {8000,      BarFit::CannotPlace,   "",         0},
    {0,         BarFit::NoRequirement, "",         0},
    {-143,      BarFit::NoRequirement, "",         0},
};
// clang-format on

TEST(SlabChoices, LeastAreaThenTheWiderSpacing)
{
    for (const SlabCase& c : kSlabCases) {
        SCOPED_TRACE(c.required);
        const SlabBars bars = chooseSlabBars(c.required);
        EXPECT_EQ(bars.fit, c.fit);
        EXPECT_EQ(barsText(bars), c.bars);
        EXPECT_DOUBLE_EQ(bars.area, c.area);
    }
    // Φ10@200 and Φ10@100 halved are the same steel: of equal areas the wider spacing wins.
    EXPECT_EQ(chooseSlabBars(392.5).spacing, 200);
}

// The chooser tries few of the spacings; every one of them, as the rule reads, gives the same
// choice, requirements on and beside each area a spacing gives included.
TEST(SlabChoices, SameAsTryingEverySpacing)
{
    const auto everySpacing = [](double required) {
        SlabBars best;
        best.fit = BarFit::CannotPlace;
        for (const BarSize& bar : kBarSeries) {
            if (bar.diameter < kBarRules.leastSlabDiameter || bar.diameter > kBarRules.mostSlabDiameter)
                continue;
            for (const int spacing : kSlabSpacings) {
                const double area = std::round(kBarRules.slabStrip * bar.area / spacing * 10.0) / 10.0;
                if (area < required - 1e-9)
                    continue;
                if (best.fit != BarFit::Placed || area < best.area || (area == best.area && spacing > best.spacing))
                    best = SlabBars{BarFit::Placed, required, bar.diameter, spacing, area};
            }
        }
        return best;
    };
    std::vector<double> required;
    for (double as = 0.5; as < 7500.0; as = as * 1.013 + 0.37)
        required.push_back(as);
    for (const BarSize& bar : kBarSeries)
        for (const int spacing : kSlabSpacings) {
            const double area = std::round(kBarRules.slabStrip * bar.area / spacing * 10.0) / 10.0;
            for (const double near : {area - 0.1, area - 0.05, area, area + 0.05, area + 0.1})
                required.push_back(near);
        }
    for (const double as : required) {
        SCOPED_TRACE(as);
        const SlabBars chosen = chooseSlabBars(as);
        const SlabBars expected = everySpacing(as);
        EXPECT_EQ(chosen.fit, expected.fit);
        EXPECT_EQ(chosen.diameter, expected.diameter);
        EXPECT_EQ(chosen.spacing, expected.spacing);
        EXPECT_EQ(chosen.area, expected.area);
    }
}

// The chooser passes over bars whose least count is already too much; every bar tried and every
// area rounded as std::round does, as the rule reads, gives the same choice.
TEST(BeamChoices, SameAsTryingEveryBar)
{
    const auto everyBar = [](double required, double width, double cover, BarPosition position) {
        BeamBars best;
        best.fit = BarFit::CannotPlace;
        const int mostLayers = position == kTop ? kBarRules.mostCompressionLayers : kBarRules.mostTensionLayers;
        for (const BarSize& bar : kBarSeries) {
            const int perLayer = barsPerLayer(bar.diameter, width, cover, position);
            if (perLayer == 0)
                continue;
            const int count =
                std::max(kBarRules.leastBeamBars, static_cast<int>(std::ceil(required / bar.area - 1e-9)));
            if (count > perLayer * mostLayers)
                continue;
            int layers = 1;
            if (count > perLayer) {
                const int second = std::max(kBarRules.leastBeamBars, count - perLayer);
                if (count - second < kBarRules.leastBeamBars)
                    continue;
                layers = 2;
            }
            const double area = std::round(count * bar.area * 10.0) / 10.0;
            if (area < required - 1e-9)
                continue;
            if (best.fit != BarFit::Placed || area < best.area ||
                (area == best.area && (count < best.count || (count == best.count && layers < best.layers)))) {
                best.fit = BarFit::Placed;
                best.count = count;
                best.diameter = bar.diameter;
                best.layers = layers;
                best.area = area;
            }
        }
        return best;
    };
    std::vector<double> required;
    for (double as = 0.5; as < 30000.0; as = as * 1.031 + 0.37)
        required.push_back(as);
    for (const BarSize& bar : kBarSeries)
        for (int count = 2; count <= 12; ++count) {
            const double area = std::round(count * bar.area * 10.0) / 10.0;
            for (const double near : {area - 0.1, area - 0.05, area, area + 0.05, area + 0.1})
                required.push_back(near);
        }
    for (const double width : {120.0, 200.0, 250.0, 300.0, 400.0})
        for (const BarPosition position : {kBottom, kTop})
            for (const double as : required) {
                SCOPED_TRACE(testing::Message() << as << " mm² across " << width << " mm");
                const BeamBars chosen = chooseBeamBars(as, width, 35.0, position);
                const BeamBars expected = everyBar(as, width, 35.0, position);
                ASSERT_EQ(chosen.fit, expected.fit);
                EXPECT_EQ(chosen.count, expected.count);
                EXPECT_EQ(chosen.diameter, expected.diameter);
                EXPECT_EQ(chosen.layers, expected.layers);
                EXPECT_EQ(chosen.area, expected.area);
            }
}

// The area cells are written as printf's "%.1f" writes them: the areas the choosers give, the
// halves between tenths, and values no chooser gives.
TEST(BarAreaText, AsPrintfWritesOneDecimal)
{
    std::vector<double> areas{0.0,
                              -0.0,
                              0.05,
                              0.25,
                              0.35,
                              2.5,
                              1e15,
                              1e20,
                              -3.25,
                              99999.95,
                              123456789.05,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    for (const BarSize& bar : kBarSeries)
        for (int count = 1; count <= 40; ++count)
            areas.push_back(std::round(count * bar.area * 10.0) / 10.0);
    for (double area = 0.01; area < 1e9; area = area * 1.37 + 0.013) {
        areas.push_back(area);
        areas.push_back(std::round(area * 10.0) / 10.0);
    }
    for (const double area : areas) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.1f", area);
        EXPECT_EQ(barAreaText(area), expected) << area;
    }
}

TEST(StirrupChoices, SpacingRoundedDownTwoLegs)
{
    EXPECT_EQ(barsText(chooseStirrups(204, 8, false)), "φ8@200");
    EXPECT_EQ(barsText(chooseStirrups(200, 8, false)), "φ8@200");
    EXPECT_EQ(barsText(chooseStirrups(199, 10, false)), "φ10@190");
    EXPECT_EQ(chooseStirrups(204, 8, false).legs, 2);
    EXPECT_EQ(barsText(chooseStirrups(0, 8, true)), "箍筋按构造要求配置");
    EXPECT_EQ(chooseStirrups(7, 8, false).fit, BarFit::CannotPlace);
    EXPECT_EQ(chooseStirrups(0, 8, false).fit, BarFit::NoRequirement);
}

TEST(MemberChoices, ReadFromTheResultsAndChecked)
{
    const MemberBars doubly = chooseForBeam("3446", "380", "250", "35", "35");
    ASSERT_TRUE(doubly.bottom && doubly.top);
    EXPECT_EQ(barsText(*doubly.bottom), "6Φ28");
    EXPECT_EQ(barsText(*doubly.top), "5Φ10");
    const std::vector<BarCheck> checks = barChecks(doubly);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_TRUE(checks[0].passes && checks[1].passes);
    EXPECT_NE(checks[0].text.find("3694.8 mm² ≥ 计算 3446 mm²"), std::string::npos) << checks[0].text;
    EXPECT_EQ(barsSummary(doubly), "实配：受拉 6Φ28（3694.8 mm²），受压 5Φ10（392.5 mm²）");
    // The T-beam shows As to fifteen digits; the check states it to the tenth, as the placed area.
    const std::vector<BarCheck> tee = barChecks(chooseForBeam("2379.21953202873", "", "250", "35", "35"));
    EXPECT_NE(tee[0].text.find(" mm² ≥ 计算 2379.2 mm²"), std::string::npos) << tee[0].text;

    // A singly reinforced beam shows no compression steel; an empty or wrong text has no requirement.
    EXPECT_FALSE(chooseForBeam("1141", "", "250", "35", "35").top.has_value());
    EXPECT_FALSE(chooseForBeam("1141", "0", "250", "35", "35").top.has_value());
    const MemberBars unread = chooseForBeam("", "", "250", "35", "35");
    EXPECT_EQ(unread.bottom->fit, BarFit::NoRequirement);
    EXPECT_FALSE(barChecks(unread).front().passes);

    const std::vector<BarCheck> impossible = barChecks(chooseForBeam("28362", "", "250", "35", "35"));
    ASSERT_EQ(impossible.size(), 1u);
    EXPECT_EQ(impossible[0].name, "钢筋无法布置");
    EXPECT_FALSE(impossible[0].passes);
    EXPECT_NE(impossible[0].text.find("加大截面"), std::string::npos);
}

TEST(BarRules, TheParagraphStatesTheNumbers)
{
    const std::string rules = barRulesText();
    for (const char* number : {"Φ22 为 380.1 mm²", "max(d, 25 mm)", "max(1.5d, 30 mm)", "125", "175", "10 mm"})
        EXPECT_NE(rules.find(number), std::string::npos) << number;
}

} // namespace
} // namespace zentorra

/*
 * Groups the design rules into one table per calculation and looks tables up by calculation name.
 * It also turns a judged outcome into the relation sign the sheet prints. The tables are fixed
 * arrays of pointers to the rules in core/checks.h.
 */
#include "core/checks.h"

#include <array>

namespace zentorra::checks {

std::string_view relation(const Outcome& outcome)
{
    // Compares the two sides directly. It is used only for a Branch, which always holds, so the
    // sign follows the numbers: quantity 0.42 against limit 0.399 gives ">".
    const auto actual = [&]() -> std::string_view {
        if (outcome.quantity < outcome.limit)
            return "<";
        if (outcome.quantity > outcome.limit)
            return ">";
        return "=";
    };
    // For a comparing rule the sign comes from `holds`, not from the numbers, so a NaN quantity
    // that fails an AtMost still shows ">".
    switch (outcome.rule->comparison) {
    case Comparison::AtMost:
        return outcome.holds ? "≤" : ">";
    case Comparison::AtLeast:
        return outcome.holds ? "≥" : "<";
    case Comparison::Above:
        return outcome.holds ? ">" : "≤";
    case Comparison::Branch:
        return actual();
    }
    return "=";
}

namespace {

// Each list is in the order the run judges its rules; the bars rules come last because they are
// judged after the calculation.
constexpr auto kSlabRules = std::to_array<const Rule*>(
    {&kMomentPositive, &kDepthPositive, &slab::kAlphaLimit, &bars::kAreaEnough, &bars::kPlaceable});
constexpr auto kBeamRules =
    std::to_array<const Rule*>({&kMomentPositive, &kDepthPositive, &beam::kDesignChoice, &kMinimumRatio,
                                &beam::kMaximumRatio, &bars::kAreaEnough, &bars::kPlaceable});
constexpr auto kBeamGivenRules =
    std::to_array<const Rule*>({&kMomentPositive, &kDepthPositive, &beam::kGivenSteelChoice, &beam::kDepthLimit,
                                &beam::kShallowZone, &kMinimumRatio, &bars::kAreaEnough, &bars::kPlaceable});
constexpr auto kFlangeRules = std::to_array<const Rule*>({&kDepthPositive});
constexpr auto kTBeamRules =
    std::to_array<const Rule*>({&kMomentPositive, &kDepthPositive, &tbeam::kSectionClass, &tbeam::kFlangeAlphaLimit,
                                &tbeam::kWebAlphaLimit, &kMinimumRatio, &bars::kAreaEnough, &bars::kPlaceable});
constexpr auto kShearRules = std::to_array<const Rule*>(
    {&shear::kShearPositive, &shear::kLoadTypeDepth, &shear::kOrdinarySection, &shear::kIntermediateSection,
     &shear::kThinWebSection, &shear::kStirrups, &bars::kStirrupSpacing, &bars::kPlaceable});

constexpr std::array<Table, 6> kTables{{
    {"slab", kSlabRules, "未验算：最小配筋率、裂缝宽度、挠度、受力钢筋的间距与锚固。"},
    {"beam", kBeamRules, "未验算：斜截面受剪、裂缝宽度、挠度、钢筋的锚固与截断；钢筋的排列只按实配钢筋所列规则核对。"},
    {"beam-given", kBeamGivenRules,
     "未验算：斜截面受剪、裂缝宽度、挠度、钢筋的锚固与截断；钢筋的排列只按实配钢筋所列规则核对。"},
    {"flange", kFlangeRules, "只求翼缘计算宽度，未作任何承载力验算。"},
    {"tbeam", kTBeamRules,
     "未验算：斜截面受剪、裂缝宽度、挠度、翼缘的横向配筋、钢筋的锚固与截断；钢筋的排列只按实配钢筋所列规则核对。"},
    {"shear", kShearRules, "未验算：最小配箍率、箍筋最大间距与最小直径、弯起钢筋的位置与锚固、纵筋的截断。"},
}};

} // namespace

std::span<const Table> tables()
{
    return kTables;
}

// A linear scan that returns the first table whose name matches; an unknown name gives nullptr.
const Table* findTable(std::string_view calculation)
{
    for (const Table& table : kTables)
        if (table.calculation == calculation)
            return &table;
    return nullptr;
}

} // namespace zentorra::checks

#pragma once

// Design checks: what a calculation's result must satisfy before the member can be called
// designed. One table per calculation, plain data; the calculation judges each row from the values
// it used and reports the outcomes through its Fields, so that the window, the sheet and the batch
// give the same verdict. No number a calculation shows is changed by its checks.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace zentorra::checks {

enum class Comparison {
    AtMost,  // holds when the quantity ≤ the limit
    AtLeast, // quantity ≥ limit
    Above,   // quantity > limit
    Branch,  // names the path the calculation took by comparing the two; always holds
};

struct Rule {
    std::string_view name;         // the batch's short id: "alpha-limit"
    std::string_view words;        // what is checked, in Chinese: "截面抵抗矩系数不超过限值"
    std::string_view symbol;       // "αs"
    std::string_view formula;      // how the quantity is defined: "M×10⁶ / (fc·b·h0²)"; empty when read
    std::string_view limitSymbol;  // "αsb"; empty for a plain number
    std::string_view limitFormula; // "ξb·(1 − 0.5ξb)，取 0.399"; empty for a plain number
    std::string_view unit;         // of both sides: "%", "kN·m", "mm"; empty for a coefficient
    Comparison comparison = Comparison::AtMost;
    std::string_view advice; // what to change when it fails; for a Branch unused
};

// One rule judged on one run.
struct Outcome {
    const Rule* rule = nullptr;
    double quantity = 0.0;
    double limit = 0.0;
    bool holds = true;
    std::string_view branch; // a Branch's path, "按双筋截面设计"; empty otherwise
};

// A rule that compares: holds as its comparison says (a NaN quantity never holds). Inline, as
// the batch judges several a row.
inline Outcome judge(const Rule& rule, double quantity, double limit)
{
    bool holds = true;
    switch (rule.comparison) {
    case Comparison::AtMost:
        holds = quantity <= limit;
        break;
    case Comparison::AtLeast:
        holds = quantity >= limit;
        break;
    case Comparison::Above:
        holds = quantity > limit;
        break;
    case Comparison::Branch:
        break;
    }
    return Outcome{&rule, quantity, limit, holds, {}};
}
// A rule that names the path taken.
inline Outcome chose(const Rule& rule, double quantity, double limit, std::string_view branch)
{
    return Outcome{&rule, quantity, limit, true, branch};
}

// The outcomes of one run, kept without allocating: the batch judges every row.
class Outcomes {
public:
    // The items are left unset: only the first size_ are ever read, and a run fills few of them.
    Outcomes() {} // NOLINT(modernize-use-equals-default): = default would set all eight
    void add(const Outcome& outcome)
    {
        if (size_ < items_.size())
            items_[size_++] = outcome;
    }
    std::span<const Outcome> all() const { return {items_.data(), size_}; }

private:
    union {
        std::array<Outcome, 8> items_;
    };
    std::size_t size_ = 0;
};

// The checks of one calculation, by the batch's name of it.
struct Table {
    std::string_view calculation;       // "slab"
    std::span<const Rule* const> rules; // every rule a run of it may judge, in the order judged
    std::string_view notChecked;        // one sentence: what the sheet's reader must check elsewhere
};

std::span<const Table> tables();
const Table* findTable(std::string_view calculation);

// The relation the two sides are in, as the sheet writes it: "≤", "<", "=", ">", "≥". A failed
// AtMost shows ">", a failed AtLeast "<", a failed Above "≤".
std::string_view relation(const Outcome& outcome);

// Limits the checks share; the windows define the same figures for their own steps.
inline constexpr double kLimitRelativeDepth = 0.554;     // ξb
inline constexpr double kLimitMomentCoefficient = 0.399; // αs of the singly reinforced limit section
inline constexpr double kMinimumRatioPercent = 0.2;      // ρmin of the beam window, %

// Rules shared by several calculations.
inline constexpr Rule kMomentPositive{"moment-positive",
                                      "设计弯矩为正",
                                      "M",
                                      "",
                                      "",
                                      "",
                                      "kN·m",
                                      Comparison::Above,
                                      "设计弯矩应大于零：检查荷载与弯矩的符号和单位"};
inline constexpr Rule kDepthPositive{"h0-positive",
                                     "截面有效高度为正",
                                     "h0",
                                     "h − a",
                                     "",
                                     "",
                                     "mm",
                                     Comparison::Above,
                                     "有效高度应大于零：保护层厚度应小于截面高度"};
inline constexpr Rule kMinimumRatio{"rho-min",
                                    "纵向受拉钢筋配筋率不小于最小配筋率",
                                    "ρ",
                                    "As / (b·h0) × 100",
                                    "ρmin",
                                    "",
                                    "%",
                                    Comparison::AtLeast,
                                    "少筋：受拉钢筋应按最小配筋率配置，As ≥ ρmin·b·h0"};

namespace slab {
inline constexpr Rule kAlphaLimit{
    "alpha-limit",      "截面抵抗矩系数不超过限值（不超筋）",  "αs", "M×10⁶ / (fc·1000·h0²)", "αsb", "", "",
    Comparison::AtMost, "超筋，应加大板厚或提高混凝土强度等级"};
} // namespace slab

namespace beam {
inline constexpr Rule kDesignChoice{
    "design-choice", "按 αs 选择单筋或双筋截面设计", "αs", "M×10⁶ / (fc·b·h0²)", "αsb", "", "", Comparison::Branch, ""};
inline constexpr Rule kGivenSteelChoice{"design-choice",
                                        "按扣除已知受压钢筋后的 αs 判断其是否足够",
                                        "αs",
                                        "(M − M′)×10⁶ / (fc·b·h0²)",
                                        "αsb",
                                        "",
                                        "",
                                        Comparison::Branch,
                                        ""};
inline constexpr Rule kMaximumRatio{"rho-max",
                                    "单筋截面配筋率不超过最大配筋率（不超筋）",
                                    "ρ",
                                    "As / (b·h0) × 100",
                                    "ρmax",
                                    "ξb·fc / fy × 100",
                                    "%",
                                    Comparison::AtMost,
                                    "超筋，应加大截面、提高混凝土强度等级或按双筋截面设计"};
inline constexpr Rule kDepthLimit{"x-limit",
                                  "受压区高度不超过界限受压区高度",
                                  "x",
                                  "h0 − √(h0² − 2·(M×10⁶ − f′y·A′s·(h0 − a′)) / (fc·b))",
                                  "ξb·h0",
                                  "0.554·h0",
                                  "mm",
                                  Comparison::AtMost,
                                  "超筋，应增加受压钢筋、加大截面或提高混凝土强度等级"};
inline constexpr Rule kShallowZone{
    "x-2a", "受压区高度与 2a′ 比较，选择受拉钢筋的计算式", "x", "", "2a′", "", "mm", Comparison::Branch, ""};
} // namespace beam

namespace tbeam {
inline constexpr Rule kSectionClass{"t-class", "按翼缘承担的弯矩判别T形截面类别", "M",    "",
                                    "Mf",      "fc·bf·hf·(h0 − hf/2) / 10⁶",      "kN·m", Comparison::Branch,
                                    ""};
inline constexpr Rule kWebAlphaLimit{"alpha-limit",
                                     "二类T形截面腹板的截面抵抗矩系数不超过限值（不超筋）",
                                     "αs",
                                     "Mu2×10⁶ / (fc·b·h0²)",
                                     "αsb",
                                     "",
                                     "",
                                     Comparison::AtMost,
                                     "超筋，应加大截面高度、腹板宽度或提高混凝土强度等级"};
// A class-one section is designed as a rectangle as wide as the flange; it may be over-reinforced
// too where the flange is thick beside h0.
inline constexpr Rule kFlangeAlphaLimit{"alpha-limit",
                                        "一类T形截面（按宽度 bf 的矩形截面）的截面抵抗矩系数不超过限值（不超筋）",
                                        "αs",
                                        "M×10⁶ / (fc·bf·h0²)",
                                        "αsb",
                                        "",
                                        "",
                                        Comparison::AtMost,
                                        "超筋，应加大截面高度或提高混凝土强度等级"};
} // namespace tbeam

namespace shear {
inline constexpr Rule kShearPositive{"shear-positive",
                                     "设计剪力为正",
                                     "V",
                                     "",
                                     "",
                                     "",
                                     "kN",
                                     Comparison::Above,
                                     "设计剪力应大于零：检查剪力的符号和单位"};
inline constexpr Rule kLoadTypeDepth{"h0-positive",
                                     "截面有效高度为正",
                                     "h0",
                                     "h − a（选择荷载类型时）",
                                     "",
                                     "",
                                     "mm",
                                     Comparison::Above,
                                     "有效高度应大于零：输入 h 与 a 后重新选择'是否为均布荷载'"};
// The section size by class; all three are the one check "section-size" of the batch.
inline constexpr std::string_view kSectionAdvice = "截面过小，应加大截面尺寸或提高混凝土强度等级";
inline constexpr Rule kOrdinarySection{"section-size",
                                       "截面尺寸（一般梁，hw/b ≤ 4）",
                                       "V / (fc·b·h0)",
                                       "1000·V / (fc·b·h0)",
                                       "",
                                       "",
                                       "",
                                       Comparison::AtMost,
                                       kSectionAdvice};
inline constexpr Rule kIntermediateSection{"section-size",
                                           "截面尺寸（适中梁，4 < hw/b < 6，按直线插值）",
                                           "V / (fc·b·h0) / (14 − h0/b)",
                                           "",
                                           "",
                                           "",
                                           "",
                                           Comparison::AtMost,
                                           kSectionAdvice};
inline constexpr Rule kThinWebSection{"section-size",
                                      "截面尺寸（薄腹梁，hw/b ≥ 6）",
                                      "V / (fc·b·h0)",
                                      "1000·V / (fc·b·h0)",
                                      "",
                                      "",
                                      "",
                                      Comparison::AtMost,
                                      kSectionAdvice};
inline constexpr Rule kStirrups{
    "stirrups", "剪力与混凝土和弯起筋的受剪承载力比较", "V", "", "Vcb", "", "kN", Comparison::Branch, ""};
inline constexpr std::string_view kNominalStirrups = "箍筋按构造要求配置";
} // namespace shear

// The checks of the bars placed for the results (实配钢筋). They are judged by the bar choice
// after the calculation has completed, so their rows follow the calculation's own; each row's
// words are those of the choice ("实配 As ≥ 计算 As", "钢筋无法布置").
namespace bars {
inline constexpr Rule kAreaEnough{"bars-enough",
                                  "实配 As ≥ 计算 As",
                                  "As,实配",
                                  "",
                                  "As",
                                  "",
                                  "mm²",
                                  Comparison::AtLeast,
                                  "计算 As 不为正，未选配钢筋：先使本表其他验算满足"};
inline constexpr Rule kPlaceable{"bars-placeable",    "钢筋可以布置", "", "", "", "", "",
                                 Comparison::AtLeast, "应加大截面"};
inline constexpr Rule kStirrupSpacing{"stirrup-spacing",  "实配 s ≤ 计算 s",           "s,实配", "", "s", "", "mm",
                                      Comparison::AtMost, "未得出箍筋间距，未选配箍筋"};
} // namespace bars

} // namespace zentorra::checks

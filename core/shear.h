#pragma once

// Inclined section (shear): the section class by its web-height ratio, the section-size check
// against the design shear force, and the spacing of two-legged stirrups for the shear that the
// concrete and the bent-up bars do not carry.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/fields.h"

namespace zentorra::shear {

// Messages and the section-class texts the window shows.
inline constexpr std::string_view kTooFewCharacters = "位数不足,请重新输入";
inline constexpr std::string_view kSectionTooSmall = "截面过小,请重新输入,注意各选择项必须重新点击";
inline constexpr std::string_view kNominalStirrups = "按构造配筋";
inline constexpr std::string_view kOrdinaryBeam = "属于一般梁计算";
inline constexpr std::string_view kIntermediateBeam = "属于适中梁计算";
inline constexpr std::string_view kThinWebBeam = "属于薄腹梁计算";

// What pickLoadType reads to work out h0 and Vcb: a later change to one of them leaves those values
// behind until the load type is picked again.
inline constexpr std::array<std::string_view, 8> kLoadTypeSources{"h", "ass", "b", "asb", "a", "tr", "c1", "C2"};
inline constexpr std::string_view kLoadTypeStale = "h0、Vcb 仍按选择荷载类型时的输入，请重新选择'是否为均布荷载'";

// Load types of list c4, by index.
inline constexpr int kDistributedLoad = 0;   // "   是"
inline constexpr int kConcentratedForce = 1; // "不,集中力"

// The working values of the shear window, all set back to 0 each time the window opens.
struct State {
    double ft = 0.0;      // concrete design tensile strength, N/mm², list c1
    double fc = 0.0;      // concrete design compressive strength, N/mm², list c1
    std::int16_t fyb = 0; // design strength of the bent-up bars, N/mm², list C2
    std::int16_t fyv = 0; // design strength of the stirrups, N/mm², list C3
    std::int16_t Asv = 0; // area of one two-legged stirrup, mm², list c5
    double h0 = 0.0;      // effective depth, mm, computed when a load type is picked
    double lambda = 0.0;  // shear-span ratio limited to 1.5..3, for a concentrated force
    double Vcb = 0.0;     // shear carried by concrete and bent-up bars together, N
    std::int16_t s = 0;   // stirrup spacing of the last calculation that found one, mm

    // For the bars placed after a calculation, which the window's fields cannot tell.
    int stirrupDiameter = 0; // mm, list c5
    enum class Outcome { None, Computed, ByDetailing };
    Outcome stirrups = Outcome::None; // of the last 计算; None when it stopped before the spacing
};

// The inputs of the last completed calculation, which "恢复原数据" writes back. It lives as long
// as the program: closing and opening the window keeps it.
struct SavedInputs {
    std::int16_t b = 0;   // web width, mm
    std::int16_t h = 0;   // section height, mm
    std::int16_t hf = 0;  // flange height, mm
    std::int16_t ass = 0; // cover, mm
    std::string c1;       // the displayed texts of the five lists
    std::string C2;
    std::string C3;
    std::string c4;
    std::string c5;
    double v = 0.0;       // design shear force, kN
    float tr = 0.0f;      // shear-span ratio as typed
    std::int16_t asb = 0; // area of the bent-up bars, mm²
    double a = 0.0;       // bend-up angle, degrees
};

// Form_Load: every working value back to 0 and the section class emptied.
void load(State& state, Fields& fields);

void pickConcreteGrade(State& state, int listIndex);   // c1: ft and fc
void pickBentBarGrade(State& state, int listIndex);    // C2: fyb
void pickStirrupGrade(State& state, int listIndex);    // C3: fyv
void pickStirrupDiameter(State& state, int listIndex); // c5: Asv

// c4: h0 from the current h and cover, then Vcb for the picked load type (and lambda for a
// concentrated force) from the current texts and the strengths picked so far. h0 is stored before
// anything else, so a later fault leaves it in place.
void pickLoadType(State& state, int listIndex, const Fields& fields);

// "计算": section class into Label20 (and a printed line for an ordinary beam), the size check,
// then the spacing into s and ss, and last the copy of the inputs into `saved`. A section that is
// too small shows its message and stops there, with no spacing and nothing saved. Raises
// a fault at the failing step; what was written or saved before it stays.
void designStirrups(State& state, SavedInputs& saved, Fields& fields);

// "清空": empties every input, the list texts and the results, and erases the printed lines; the
// working values and the saved inputs stay.
void clearInputs(Fields& fields);

// "恢复原数据": writes the saved inputs back and clears the option "矩形梁". The working values are
// untouched: a list whose text is set has not been picked.
void restoreInputs(const SavedInputs& saved, Fields& fields);

// Click on the label "箍筋类别": prints the stirrup strength fyv.
void printStirrupStrength(const State& state, Fields& fields);

// Checks run when a field loses the focus; each returns whether the field failed, after the
// message (and, for h, after emptying it). Putting the focus back is the window's part.
bool failsHeightCheck(Fields& fields);       // h: at least 2 characters
bool failsFlangeHeightCheck(Fields& fields); // hf: not empty
bool failsBentBarAreaCheck(Fields& fields);  // asb: not empty
bool failsBentAngleCheck(Fields& fields);    // a: not empty

} // namespace zentorra::shear

#pragma once

// Design strengths of the materials, N/mm², and stirrup areas, mm². A grade is a row; a window's
// list picks a row by its index, in the order of the rows.

#include <array>
#include <cstdint>
#include <string_view>

namespace zentorra {

struct ConcreteGrade {
    std::string_view name;
    double fc; // design compressive strength, N/mm²
    double ft; // design tensile strength, N/mm²
};

inline constexpr std::array<ConcreteGrade, 4> kConcreteGrades{{
    {"C20", 10.0, 1.1},
    {"C25", 12.5, 1.3},
    {"C30", 15.0, 1.5},
    {"C35", 17.5, 1.65},
}};

struct SteelGrade {
    std::string_view name;
    std::int16_t fy; // design strength of the bars, N/mm²
};

inline constexpr std::array<SteelGrade, 3> kSteelGrades{{
    {"I", 210},
    {"II", 310},
    {"III", 360},
}};

// Stirrup diameters offered, mm, in list order.
inline constexpr std::array<int, 3> kStirrupDiameters{6, 8, 10};

// Area of a two-legged stirrup of diameter d mm, in whole mm², from the seven-decimal π 3.1415926:
// 57, 101 and 157 for 6, 8 and 10 mm.
std::int16_t stirrupArea(int diameterMm);

// A list's Click: when `index` names a row of `table`, store that row's value in `variable`;
// −1 (nothing picked) or an index past the rows changes nothing.
template <typename Variable, typename Row, std::size_t N, typename Value>
void pickFromTable(Variable& variable, const std::array<Row, N>& table, int index, Value Row::*value)
{
    if (index >= 0 && static_cast<std::size_t>(index) < N)
        variable = static_cast<Variable>(table[static_cast<std::size_t>(index)].*value);
}

} // namespace zentorra

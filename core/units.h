#pragma once

// Unit factors the design steps share: the windows take moments in kN·m and forces in kN, the
// formulas work in N and mm.

namespace zentorra {

inline constexpr double kNewtonMillimetresPerKilonewtonMetre = 1e6; // 10^6, exact
inline constexpr double kNewtonsPerKilonewton = 1000.0;

} // namespace zentorra

#include "core/materials.h"

#include "core/numeric.h"

namespace zentorra {

std::int16_t stirrupArea(int diameterMm)
{
    // Evaluated as d², times π/4, then doubled for the two legs, in this order.
    const double area = Power(diameterMm, 2) * (3.1415926 / 4) * 2;
    return RoundInt16(area);
}

} // namespace zentorra

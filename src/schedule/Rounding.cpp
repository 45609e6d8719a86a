/*
 * Uses std::round, except for exact halves, which go through value / 2: 2.5 becomes 1.25, then 1,
 * then 2.
 */
#include "schedule/Rounding.h"

#include <cmath>

namespace Rounding {

double halfToEven(double value)
{
    if (std::abs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return std::round(value);
}

} // namespace Rounding

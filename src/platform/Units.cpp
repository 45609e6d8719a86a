#include "platform/Units.h"

#include <cmath>

namespace Units {

int roundHalfToEven(double value)
{
    return int(std::nearbyint(value)); // the default rounding mode is to nearest, ties to even
}

int toPixels(double units)
{
    return roundHalfToEven(units / UnitsPerPixel);
}

int toUnits(double pixels)
{
    return roundHalfToEven(pixels * UnitsPerPixel);
}

} // namespace Units

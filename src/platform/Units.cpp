/*
 * Converts by a factor of 15, ties to even: 37.5 units give 2 pixels.
 */
#include "platform/Units.h"

#include "schedule/Rounding.h"

namespace Units {

int toPixels(double units)
{
    return int(Rounding::halfToEven(units / UnitsPerPixel));
}

int toUnits(double pixels)
{
    return int(Rounding::halfToEven(pixels * UnitsPerPixel));
}

} // namespace Units

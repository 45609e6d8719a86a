#pragma once

// The program's one rounding of computed values to whole numbers: to the
// nearest, halves to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5
// gives -2), as the stored settings and the window units have always been
// rounded. Independent of the floating-point rounding mode.
namespace Rounding {

// Values beyond the range of int are returned rounded, not clamped.
double halfToEven(double value);

} // namespace Rounding

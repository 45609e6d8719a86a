#pragma once

#include <QtGlobal>

// The fixed 16-colour palette that an entry's colour number indexes.
namespace Palette {

inline constexpr int ColorCount = 16;
// Red: an entry of this colour marks a holiday.
inline constexpr int HolidayColorNumber = 12;

// The colour as a value red + 256 * green + 65536 * blue (the form the
// settings store too); numbers outside 0..15 give black.
qint32 value(int colorNumber);

} // namespace Palette

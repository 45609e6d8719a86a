/*
 * Turns an entry's colour number into one packed colour value through a fixed table built at
 * compile time.
 */
#include "schedule/Palette.h"

#include <array>

namespace Palette {

qint32 value(int colorNumber)
{
    struct Rgb
    {
        int r, g, b;
    };
    // The row order is the meaning of the colour numbers: row 12 has to stay pure red to agree
    // with HolidayColorNumber.
    static constexpr std::array<Rgb, ColorCount> palette = {{{0, 0, 0},
                                                             {0, 0, 128},
                                                             {0, 128, 0},
                                                             {0, 128, 128},
                                                             {128, 0, 0},
                                                             {128, 0, 128},
                                                             {128, 128, 0},
                                                             {192, 192, 192},
                                                             {128, 128, 128},
                                                             {0, 0, 255},
                                                             {0, 255, 0},
                                                             {0, 255, 255},
                                                             {255, 0, 0},
                                                             {255, 0, 255},
                                                             {255, 255, 0},
                                                             {255, 255, 255}}};
    // Checked before the cast below, which would turn a negative number into a huge index. The -1
    // that DayMarks gives for a day without lines ends here as 0, the same value as row 0.
    if (colorNumber < 0 || colorNumber >= ColorCount)
        return 0;
    const Rgb &c = palette[size_t(colorNumber)];
    // Red sits in the lowest byte: row 12 gives 255, row 9 (blue) gives 255 * 65536 = 16711680.
    return c.r + 256 * c.g + 65536 * c.b;
}

} // namespace Palette

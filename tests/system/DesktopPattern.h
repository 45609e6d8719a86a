#pragma once

#include <QColor>

// The pixels the desktop helper's pattern window shows: each a function of
// its place on the screen, so that a copy shifted by one pixel does not match.
inline QColor desktopPatternColor(int x, int y, int shift)
{
    return QColor((x * 7 + shift) % 256, (y * 5 + shift * 3) % 256, ((x + y) * 3 + 90) % 256);
}

#pragma once

#include <QColor>
#include <QPalette>

// Stored colour values are red + 256 * green + 65536 * blue, or, with the top
// bit set, a system colour whose index is the low byte.
namespace SystemColors {

inline constexpr qint32 Desktop = qint32(0x80000001u);
inline constexpr qint32 WindowBackground = qint32(0x80000005u);

bool isSystemColor(qint32 value);

// Maps a stored value to the colour shown, using the application palette for
// the system colours that have a desktop counterpart here.
QColor toQColor(qint32 value);
QColor toQColor(qint32 value, const QPalette &palette);

// The stored value of a plain RGB colour.
qint32 fromQColor(const QColor &color);

} // namespace SystemColors

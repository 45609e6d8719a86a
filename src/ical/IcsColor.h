#pragma once

#include <QString>

#include <optional>

// The palette as RFC 7986 COLOR values. The 16 colours are exactly the 16
// basic CSS colour names (navy, teal, maroon, ...), so each number has a
// name of its own and each name one number.
namespace IcsColor {

// The CSS name of a palette number; empty for 0 (no colour of its own, which
// other programs should not paint black) and outside the palette.
QString nameOf(int colorNumber);

// The palette number of a COLOR value: one of the 16 names (any case; grey,
// cyan and magenta too) or a "#rrggbb" of a palette colour; black gives 0.
// Nothing for any other colour.
std::optional<int> numberOf(const QString &value);

} // namespace IcsColor

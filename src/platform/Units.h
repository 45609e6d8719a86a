#pragma once

// Positions and sizes in the program's windows are kept in units of 1/1440
// inch, as the stored settings are; 15 units make one device-independent
// pixel. Every conversion goes through these helpers so rounding is the same
// everywhere: to the nearest integer, halves to even (Rounding).
namespace Units {

inline constexpr int UnitsPerPixel = 15;

int toPixels(double units);
int toUnits(double pixels);

} // namespace Units

#pragma once

#include <QRect>

class QWidget;

// The list window keeps the place and size of each control in units of
// 1/1440 inch, as its layout and its arithmetic are given, and turns them
// into pixels edge by edge: neighbours that share an edge in units share it
// in pixels too, whatever the rounding.
namespace ListUnits {

// Places the widget at the rectangle given in units (negative sizes count
// as zero) and remembers the rectangle.
void place(QWidget *widget, const QRect &units);
void place(QWidget *widget, int left, int top, int width, int height);

// The rectangle in units last given to place(); an empty one before.
QRect unitsOf(const QWidget *widget);

} // namespace ListUnits

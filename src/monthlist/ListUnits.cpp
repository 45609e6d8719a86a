/*
 * Stores a widget's rectangle in units as a dynamic property on the widget itself and derives its
 * pixel geometry from that, so repeated changes never build up rounding errors.
 */
#include "monthlist/ListUnits.h"

#include "platform/Units.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace ListUnits {

namespace {

constexpr const char *Property = "unitsGeometry";

} // namespace

void place(QWidget *widget, int left, int top, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    const QRect units(left, top, width, height);
    const QVariant known = widget->property(Property);
    // An unset property reads as an empty rectangle at the origin, so without isValid() a first
    // placement there would be skipped. A widget moved by other means is not put back by repeating
    // the same units.
    if (known.isValid() && known.toRect() == units)
        return;
    widget->setProperty(Property, units);
    const int x = Units::toPixels(left);
    const int y = Units::toPixels(top);
    // The size is the difference of two converted edges; converting the width alone could leave a
    // gap beside a neighbour.
    widget->setGeometry(x, y, Units::toPixels(left + width) - x, Units::toPixels(top + height) - y);
}

void place(QWidget *widget, const QRect &units)
{
    place(widget, units.x(), units.y(), units.width(), units.height());
}

QRect unitsOf(const QWidget *widget)
{
    return widget->property(Property).toRect();
}

} // namespace ListUnits

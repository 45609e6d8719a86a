#pragma once

#include "platform/Units.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// Places and sizes of controls, given in units of 1/1440 inch as the forms
// were laid out, turned into device-independent pixels.
namespace UnitGeometry {

inline QPoint point(int leftUnits, int topUnits)
{
    return QPoint(Units::toPixels(leftUnits), Units::toPixels(topUnits));
}

inline QSize size(int widthUnits, int heightUnits)
{
    return QSize(Units::toPixels(widthUnits), Units::toPixels(heightUnits));
}

inline QRect rect(int leftUnits, int topUnits, int widthUnits, int heightUnits)
{
    return QRect(point(leftUnits, topUnits), size(widthUnits, heightUnits));
}

} // namespace UnitGeometry

#pragma once

#include "platform/UnitGeometry.h"

#include <QLabel>

// A label of a form at its place in units of 1/1440 inch, as wide and high
// as its caption.
inline QLabel *makeUnitLabel(QWidget *parent, const char *name, const QString &caption, int leftUnits,
                             int topUnits)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->move(UnitGeometry::point(leftUnits, topUnits));
    label->adjustSize();
    return label;
}

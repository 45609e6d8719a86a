#pragma once

#include <QDate>
#include <QPoint>

// Where a day's number lies in the calendar window, in pixels, worked out
// from the grid's units by hand: its label is 16 units left of and above the
// shadow's place, cells are 230 by 200 units from 100, 400.
inline QPoint dayLabelPoint(const QDate &day)
{
    const int firstWeekday = QDate(day.year(), day.month(), 1).dayOfWeek() % 7 + 1; // 1 = Sunday
    const int cell = firstWeekday + day.day() + 6;
    const int row = (cell - 1) / 7;
    const int column = (cell - 1) % 7 + 1;
    const int leftUnits = 100 + 230 * (column - 1) - 16;
    const int topUnits = 400 + 200 * row - 16;
    return QPoint(leftUnits / 15 + 4, topUnits / 15 + 6);
}

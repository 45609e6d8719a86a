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

// The day of month whose number lies at point in the calendar window, or an
// invalid date where that month has none: what a click there meets when the
// calendar shows another month than the one the point was worked out for.
inline QDate dayAtLabelPoint(const QPoint &point, const QDate &month)
{
    for (QDate day(month.year(), month.month(), 1); day.month() == month.month(); day = day.addDays(1)) {
        if (dayLabelPoint(day) == point)
            return day;
    }
    return {};
}

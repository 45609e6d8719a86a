/*
 * Maps days to calendar cells and back with one shared offset formula.
 */
#include "schedule/MonthCells.h"

#include "schedule/DateRules.h"

namespace MonthCells {

int cellOfDay(int firstWeekday, int day)
{
    return firstWeekday + day + 6;
}

int dayInCell(const QString &monthText, int cell)
{
    const DateRules::KeyParts parts = DateRules::readParts(monthText);
    if (!parts.ok || parts.year < 1 || parts.year > 9999 || parts.month < 1 || parts.month > 12 ||
        cell < FirstDayCell || cell >= CellCount)
        return 0;
    const int firstWeekday = DateRules::weekdayOfFirst(parts.year, parts.month);
    // Day 0 yields the offset before the 1st: with firstWeekday 4 it is 10, so cell 11 shows day
    // 1.
    const int day = cell - cellOfDay(firstWeekday, 0);
    return day >= 1 && day <= DateRules::daysInMonth(parts.year, parts.month) ? day : 0;
}

} // namespace MonthCells

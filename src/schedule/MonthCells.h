#pragma once

#include <QString>

// The calendar's 50 cells and the days they show. Cell 0 holds the month's
// title and cells 1 to 7 the weekday header, Sunday first; day d of a month
// whose first day has weekday number w (1 = Sunday) stands in cell w + d + 6,
// so that six rows of seven always hold the month. Every other cell is empty.
namespace MonthCells {

inline constexpr int CellCount = 50;
inline constexpr int TitleCell = 0;
inline constexpr int FirstDayCell = 8;

int cellOfDay(int firstWeekday, int day);

// The day that cell shows for the month of monthText (a date text such as
// DisplayedMonth), or 0 when it shows none: the title, the header, the cells
// before the 1st and after the last day, and every cell of a month text that
// names no month of the years 1 to 9999.
int dayInCell(const QString &monthText, int cell);

} // namespace MonthCells

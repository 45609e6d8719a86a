#pragma once

#include <functional>

struct DayMarks;
class MonthGrid;
class MonthMarks;
class StoredImagePanel;
struct Settings;

// What the calendar puts on its panel and its cells for a month: the day
// numbers, the colours and tool tips of the days' entries, the frame and
// today's mark. It only paints; the month's content comes from MonthMarks.
class CalendarPainter
{
public:
    using ProgressFn = std::function<void(int percent)>;

    CalendarPainter(StoredImagePanel &panel, MonthGrid &grid, const Settings &settings);

    // Day numbers of a month whose 1st has weekday firstWeekday (1 = Sunday)
    // in rows 1 to 6, the other day cells empty; reports 50 to 55.
    void writeDayNumbers(int firstWeekday, int daysInMonth, const ProgressFn &progress);
    // Colours and tool tips of cells 1 to 49: a day with entries takes the
    // palette colour of its last entry that is not black and lists its lines
    // joined by " : "; every other cell its column's colour and no tip.
    void paintMarks(const MonthMarks &marks);
    // The frame and the line under the title in BoxColor, with CalendarBox.
    void drawFrame();
    // Four rings in CursorColor behind the number of the given cell.
    void drawTodayMark(int cell);

private:
    StoredImagePanel &m_panel;
    MonthGrid &m_grid;
    const Settings &m_settings;
};

#pragma once

// Shared pieces of the calendar window tests: the test desktop, entries
// built in one line, and the look of the grid as plain values that compare
// and print.
#include "app/AppState.h"
#include "calendar/CalendarFrm.h"
#include "calendar/MonthGrid.h"
#include "schedule/ScheduleEntry.h"
#include "support/Entries.h"
#include "support/FakeDesktop.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QStringList>

#include <memory>

namespace CalendarTest {

using TestEntries::monthly;
using TestEntries::oneOff;
using TestEntries::yearly;

inline ScheduleEntry nthWeekday(const QString &key, int week, int weekday, bool monthly, const QString &text,
                                int colour = 0)
{
    return monthly ? TestEntries::monthlyNth(key, week, weekday, text, colour)
                   : TestEntries::yearlyNth(key, week, weekday, text, colour);
}

// The header's captions, cells 1 to 7, as the user reads them.
inline const QString WeekdayHeader = QStringLiteral("日月火水木金土");
inline QString headerCaption(int cell)
{
    return WeekdayHeader.mid(cell - 1, 1);
}

// A calendar for the grid's tests: today is 20 May 2024, and a draw lets
// events run after every entry, so that a test sees each event point.
inline std::unique_ptr<CalendarFrm> makeCalendar(AppState &state, DesktopWindowing &desktop)
{
    auto calendar = std::make_unique<CalendarFrm>(state, desktop);
    calendar->setToday(QDate(2024, 5, 20));
    calendar->setEntryEventInterval(0);
    return calendar;
}

inline QLabel *textLabel(const CalendarFrm &calendar, int n)
{
    return calendar.findChild<QLabel *>(QStringLiteral("LB_B_%1").arg(n));
}

inline QLabel *shadowLabel(const CalendarFrm &calendar, int n)
{
    return calendar.findChild<QLabel *>(QStringLiteral("LB_A_%1").arg(n));
}

// Caption, tool tip and text colour of every cell, one text a cell.
inline QStringList gridLook(const CalendarFrm &calendar)
{
    QStringList look;
    for (int n = 0; n < MonthGrid::CellCount; ++n) {
        const QLabel *text = textLabel(calendar, n);
        const QLabel *shadow = shadowLabel(calendar, n);
        QString line =
            QStringLiteral("%1: '%2' tip '%3' %4")
                .arg(n)
                .arg(text->text(), text->toolTip(), text->palette().color(QPalette::WindowText).name());
        if (shadow->text() != text->text())
            line += QStringLiteral(" shadow '%1'").arg(shadow->text());
        look << line;
    }
    return look;
}

// What one day of the grid should show: its tool tip and the palette number
// of its text, or -1 for the colour of the day's column.
struct DayLook
{
    int day;
    QString tip;
    int colour;
};

using Entries = QList<ScheduleEntry>;
using DayLooks = QList<DayLook>;

// Column colours unlike any palette colour, so that a red entry on a Sunday
// shows; stored as red + 256 * green + 65536 * blue.
constexpr qint32 Sunday = 0x204080;
constexpr qint32 Saturday = 0x408020;
constexpr qint32 Weekday = 0x808080;
inline const QColor SundayColour(0x80, 0x40, 0x20);
inline const QColor SaturdayColour(0x20, 0x80, 0x40);
inline const QColor WeekdayColour(0x80, 0x80, 0x80);

// The 16 colours an entry's colour number names.
inline const QColor PaletteColours[16] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                                          {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                                          {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                                          {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

// Cells 1 to 49 run row by row, Sunday first.
inline QColor columnColour(int cell)
{
    const int column = (cell - 1) % 7;
    return column == 0 ? SundayColour : column == 6 ? SaturdayColour : WeekdayColour;
}

} // namespace CalendarTest

Q_DECLARE_METATYPE(CalendarTest::Entries)
Q_DECLARE_METATYPE(CalendarTest::DayLooks)

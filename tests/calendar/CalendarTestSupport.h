#pragma once

// Shared pieces of the calendar window tests: the test desktop, entries
// built in one line, and the look of the grid as plain values that compare
// and print.
#include "calendar/CalendarFrm.h"
#include "calendar/MonthGrid.h"
#include "schedule/ScheduleEntry.h"
#include "support/Entries.h"
#include "support/FakeDesktop.h"

#include <QLabel>
#include <QList>
#include <QStringList>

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

} // namespace CalendarTest

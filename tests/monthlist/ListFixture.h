#pragma once

#include "app/AppState.h"
#include "monthlist/ListCell.h"
#include "monthlist/ListFrm.h"
#include "monthlist/ListUnits.h"
#include "monthlist/MonthList.h"
#include "support/Entries.h"
#include "support/FakeCalendarControl.h"
#include "support/FakeDesktop.h"
#include "support/ManualClock.h"
#include "support/ScriptedMessageBox.h"

#include <QAction>
#include <QScrollBar>
#include <QTest>

// One world for a month list test: a fresh state, the calendar double,
// scripted message boxes, a desktop with a known usable area and the
// list's owner, with helpers that read a row the way the user sees it.
struct ListFixture
{
    QStringList log;
    AppState state;
    FakeCalendarControl calendar{state, log};
    ScriptedMessageBox messages;
    FakeDesktop desktop;
    ManualClock clock{QDateTime(QDate(2024, 5, 12), QTime(9, 30), Qt::UTC)};
    MonthList list{state, calendar, messages, desktop, clock};

    ListFixture() { desktop.usableArea = QRect(0, 0, 1024, 768); }

    int add(const ScheduleEntry &entry) { return state.table.append(entry); }

    // Opens the list as the calendar would for its month "Y/M/01", on a day
    // that lies outside it unless told otherwise.
    ListFrm *open(int year, int month, const QDate &today = QDate(2000, 1, 1))
    {
        state.DisplayedMonth = QStringLiteral("%1/%2/01").arg(year).arg(month);
        list.open(QStringLiteral("%1年 %2月").arg(year).arg(month), today);
        return list.form();
    }

    ListFrm *form() const { return list.form(); }
    const ListRow &row(int d) const { return form()->row(d); }
    QString scheduleText(int d) const { return row(d).schedule()->text(); }
    int top(int d) const { return row(d).top(); }
    int height(int d) const { return row(d).height(); }
    int listPicHeight() const { return ListUnits::unitsOf(form()->listPic()).height(); }
    // One line of a row (220 where the font fits) and the step from one
    // row to the next, the rows overlapping by 17 (203 with a 220 line).
    int line() const { return form()->lineUnits(); }
    int pitch() const { return line() - 17; }
    int scrollMaximum() const { return form()->scrollBar()->maximum(); }
    QAction *action(const char *name) const { return form()->action(QLatin1String(name)); }

    // The press of a mouse button on a cell of a row (column 0 to 3).
    void press(int d, int column = 2, Qt::MouseButton button = Qt::LeftButton) const
    {
        QTest::mousePress(row(d).cells()[std::size_t(column)], button, {}, QPoint(5, 5));
    }
};

// Palette colours as the list shows them, from the fixed palette.
namespace ListColors {
inline const QColor Black(0, 0, 0);
inline const QColor Green(0, 128, 0);
inline const QColor DarkYellow(128, 128, 0);
inline const QColor LightBlue(0, 0, 255);
inline const QColor LightRed(255, 0, 0);
inline const QColor LightMagenta(255, 0, 255);
inline const QColor SundayTint(255, 235, 235);
inline const QColor WeekdayTint(255, 255, 235);
inline const QColor SaturdayTint(235, 235, 255);
} // namespace ListColors

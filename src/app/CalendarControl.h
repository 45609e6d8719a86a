#pragma once

#include <QString>

class QWidget;

// What the other windows need of the calendar: the editor, the month list
// and the dialogs redraw it, enable it again and put it in its place in the
// window order when they close. Tests hand them a double.
class CalendarControl
{
public:
    virtual ~CalendarControl() = default;

    // Fills the grid for the month of monthText ("Y/M/01" or "Y/MM/01") and
    // makes it the shown month.
    virtual void DrawCalendarMonth(const QString &monthText) = 0;
    // Enables the calendar unless a dialog flag is set; with BottomView, puts
    // it at the bottom of the window order.
    virtual void UpdateCalendarZOrder() = 0;
    // A dialog that opens disables the calendar itself.
    virtual void disableCalendar() = 0;
    // The calendar window, for the hourglass pointer and as a parent.
    virtual QWidget *calendarWindow() = 0;
};

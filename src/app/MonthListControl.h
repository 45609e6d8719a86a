#pragma once

#include <QString>

// What the other windows need of the month list while it is open (ListOpen):
// the editor refills it after a change and highlights the edited day again;
// the jump dialog moves it to another month.
class MonthListControl
{
public:
    virtual ~MonthListControl() = default;
    // Lists ListMonth again from the schedule table.
    virtual void FillMonthList() = 0;
    // Highlights the row of a day (0: none).
    virtual void SelectListRow(int row) = 0;
    // Shows the month of monthText ("Y/M/01"): ListMonth, the rows and the
    // caption, under the hourglass pointer.
    virtual void showListMonth(const QString &monthText) = 0;
};

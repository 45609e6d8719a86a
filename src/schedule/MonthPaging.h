#pragma once

#include <QString>

// Paging between months.
namespace MonthPaging {

// The calendar's paging: "Y/M/01" of the month before / after the month of
// monthText, numbers without leading zeros; across a year end the texts are
// "Y/12/01" and "Y/01/01", the January text with its zero.
QString previousMonth(const QString &monthText);
QString nextMonth(const QString &monthText);

// The month list's paging: the month before / after the month of listMonth
// as "Y/M/D", numbers without leading zeros. The day part is carried along
// as it is (the list's openers make it 1), and no range of years binds it.
QString previousListMonth(const QString &listMonth);
QString nextListMonth(const QString &listMonth);

} // namespace MonthPaging

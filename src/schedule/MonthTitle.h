#pragma once

#include <QString>

// The texts that name a shown month. The month list takes the calendar's
// title ("1999年 5月") for its caption and reads its month back from it,
// relying on its one blank: the year is the first four characters, the
// month the text from the seventh character up to, not including, the last.
namespace MonthTitle {

// "1999年 5月", "1999年 12月".
QString text(int year, int month);
// The year and month of a title; 0 when they do not read.
int year(const QString &title);
int month(const QString &title);

// The month text with a two-digit month, "1999/05/01": the form the
// calendar is drawn with after the delete command.
QString paddedMonthText(int year, int month);

} // namespace MonthTitle

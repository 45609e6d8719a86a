#pragma once

#include <QString>

// Paging between months and reading the date back from the grid's captions.
namespace MonthPaging {

// "Y/M/01" of the month before / after the month of monthText, numbers
// without leading zeros; across a year end the texts are "Y/12/01" and
// "Y/01/01" (the January text keeps its zero, as it always has).
QString previousMonth(const QString &monthText);
QString nextMonth(const QString &monthText);

// The year and month of a title caption such as "1999年 12月": the year is
// its first four characters, the month the text from the seventh character
// up to, not including, the last. 0 when they do not read.
int titleYear(const QString &title);
int titleMonth(const QString &title);

// A caption that is a day number gives it; anything else gives 0.
int captionNumber(const QString &caption);

} // namespace MonthPaging

#pragma once

#include <QString>

// Paging between months and reading a day number back from a caption.
namespace MonthPaging {

// "Y/M/01" of the month before / after the month of monthText, numbers
// without leading zeros; across a year end the texts are "Y/12/01" and
// "Y/01/01" (the January text keeps its zero, as it always has).
QString previousMonth(const QString &monthText);
QString nextMonth(const QString &monthText);

// A caption that is a day number gives it; anything else gives 0.
int captionNumber(const QString &caption);

} // namespace MonthPaging

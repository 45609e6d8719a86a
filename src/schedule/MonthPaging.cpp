/*
 * Pages a month text by splitting it into numbers with DateRules::readParts, moving the month by
 * one and writing the text again. The calendar pair drops the day and writes the first of the
 * month; the list pair shares movedListMonth, which writes the day number back.
 */
#include "schedule/MonthPaging.h"

#include "schedule/DateRules.h"

namespace MonthPaging {

QString previousMonth(const QString &monthText)
{
    const DateRules::KeyParts parts = DateRules::readParts(monthText);
    // "1999/1/01" takes this branch and gives "1998/12/01".
    if (parts.month <= 1)
        return QString::number(parts.year - 1) + QStringLiteral("/12/01");
    return DateRules::monthText(parts.year, parts.month - 1);
}

QString nextMonth(const QString &monthText)
{
    const DateRules::KeyParts parts = DateRules::readParts(monthText);
    if (parts.month >= 12)
        return QString::number(parts.year + 1) + QStringLiteral("/01/01");
    return DateRules::monthText(parts.year, parts.month + 1);
}

namespace {

QString movedListMonth(const QString &listMonth, int by)
{
    const DateRules::KeyParts parts = DateRules::readParts(listMonth);
    int year = parts.year;
    int month = parts.month + by;
    // Both callers pass -1 or +1, so one year step is enough: December + 1 is 13, which becomes
    // month 1 of the next year.
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    return QString::number(year) + u'/' + QString::number(month) + u'/' + QString::number(parts.day);
}

} // namespace

QString previousListMonth(const QString &listMonth)
{
    return movedListMonth(listMonth, -1);
}

QString nextListMonth(const QString &listMonth)
{
    return movedListMonth(listMonth, +1);
}

} // namespace MonthPaging

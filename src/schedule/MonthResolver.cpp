#include "schedule/MonthResolver.h"

#include "schedule/DateRules.h"

using namespace Qt::StringLiterals;

namespace MonthResolver {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The day part of a key as the monthly rewrite keeps it: its last two
// characters when both are digits, else its last character.
QString dayPart(const QString &k)
{
    if (k.size() >= 2 && isAsciiDigit(k.at(k.size() - 2)) && isAsciiDigit(k.back()))
        return k.right(2);
    return k.right(1);
}

} // namespace

int resolveEntry(ScheduleEntry &entry, int year, int month)
{
    QString &k = entry.dateKey;
    if (k.isEmpty() || entry.keptAsRead)
        return 0;

    if (!entry.everyYear) {
        const DateRules::KeyParts parts = DateRules::readParts(k);
        if (!parts.ok || parts.year != year)
            return 0;
    } else {
        k = QString::number(year) + k.mid(4);
    }

    if (entry.everyMonth)
        k = k.left(4) + u'/' + QString::number(month) + u'/' + dayPart(k);

    // Year and month are read without the day, which may not exist in this
    // month (the 31st, 29 February); such an occurrence keeps its key but
    // is not placed.
    const DateRules::KeyParts parts = DateRules::readParts(k);
    if (!parts.ok || parts.month != month)
        return 0;

    if (entry.weekNumber != 0) {
        const int day =
            DateRules::NthWeekdayOfMonth(parts.year, parts.month, entry.weekNumber, entry.weekdayNumber);
        k = DateRules::dateText(parts.year, parts.month, day);
    }

    const std::optional<QDate> date = DateRules::readDate(k);
    if (!date || date->year() != year)
        return 0;
    return date->day();
}

void resolve(ScheduleTable &table, const QString &month, const PlaceFn &place)
{
    const DateRules::KeyParts target = DateRules::readParts(month);
    if (!target.ok)
        return;
    const int end = table.walkEnd();
    for (int i = 0; i < end; ++i) {
        ScheduleEntry &entry = table.Schedules[i];
        if (entry.isFree())
            continue;
        const int day = resolveEntry(entry, target.year, target.month);
        if (day > 0 && place)
            place(i, entry, day);
    }
}

} // namespace MonthResolver

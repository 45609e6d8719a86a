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

int digitCount(int value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// The rewrite of a key as text, part by part: what resolving means. Keys
// whose rewrite the numbers below cannot follow (a key that is not three
// plain parts, a year part of other than four digits) take this way.
int resolveText(DateKey &key, const ScheduleEntry &entry, int year, int month)
{
    QString k = key.text();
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
    if (!parts.ok || parts.month != month) {
        key = k;
        return 0;
    }

    if (entry.weekNumber != 0) {
        const int day =
            DateRules::NthWeekdayOfMonth(parts.year, parts.month, entry.weekNumber, entry.weekdayNumber);
        k = DateRules::dateText(parts.year, parts.month, day);
    }

    key = k;
    const std::optional<QDate> date = DateRules::readDate(k);
    if (!date || date->year() != year)
        return 0;
    return date->day();
}

// Whether the rewrite of a plain key stays within what the numbers hold: a
// year part of four digits where the rewrite cuts or keeps four characters,
// and a year and month that are written as plain digits.
bool followsInNumbers(const DateKey &key, const ScheduleEntry &entry, int year, int month)
{
    constexpr int MaxPart = 999999999;
    if (year < 0 || year > MaxPart || month < 0 || month > MaxPart)
        return false;
    if (entry.everyYear && key.yearDigits() != 4)
        return false; // the rewrite replaces four characters
    if (entry.everyMonth && (entry.everyYear ? digitCount(year) : key.yearDigits()) != 4)
        return false; // and keeps four
    return true;
}

} // namespace

int resolveKey(DateKey &key, const ScheduleEntry &entry, int year, int month)
{
    if (key.isEmpty() || entry.keptAsRead)
        return 0;
    if (!key.isPlain() || !followsInNumbers(key, entry, year, month))
        return resolveText(key, entry, year, month);

    // The rewrite of resolveText in numbers, with the digits each part is
    // written with.
    int y = key.year(), m = key.month(), d = key.day();
    int yearDigits = key.yearDigits(), monthDigits = key.monthDigits(), dayDigits = key.dayDigits();
    if (!entry.everyYear) {
        // A one-date entry of another year is left as it is.
        if (y != year)
            return 0;
    } else {
        y = year;
        yearDigits = 1;
    }
    if (entry.everyMonth) {
        m = month;
        monthDigits = 1;
        if (dayDigits >= 2) {
            d %= 100;
            dayDigits = 2;
        }
    }
    if (m == month && entry.weekNumber != 0) {
        d = DateRules::NthWeekdayOfMonth(y, m, entry.weekNumber, entry.weekdayNumber);
        yearDigits = monthDigits = dayDigits = 1;
    }
    // The text is made again only when the key has changed.
    key.setParts(y, yearDigits, m, monthDigits, d, dayDigits);

    if (m != month || y != year || y < 1 || y > 9999 || d < 1 || d > DateRules::daysInMonth(y, m))
        return 0;
    return d;
}

int resolveEntry(ScheduleEntry &entry, int year, int month)
{
    return resolveKey(entry.dateKey, entry, year, month);
}

void resolve(ScheduleTable &table, const QString &month, const PlaceFn &place)
{
    const DateRules::KeyParts target = DateRules::readParts(month);
    if (!target.ok)
        return;
    const int end = table.walkEnd();
    for (int i = 0; i < end; ++i) {
        ScheduleEntry &entry = table.resolvingAt(i);
        if (entry.isFree())
            continue;
        const int day = resolveEntry(entry, target.year, target.month);
        if (day > 0 && place)
            place(i, entry, day);
    }
}

} // namespace MonthResolver

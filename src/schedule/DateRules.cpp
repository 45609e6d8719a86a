/*
 * Does the calendar sums behind date keys: splitting "Y/M/D" texts, month lengths and weekdays.
 * readParts only splits and leaves the calendar out of it; readDate and the text form of
 * daysInMonth build on it. Weekdays are numbered from Sunday 1 to Saturday 7, and the tables of
 * names and codes follow that order.
 */
#include "schedule/DateRules.h"

#include <array>

using namespace Qt::StringLiterals;

namespace DateRules {

namespace {

// Reads one decimal part; at most nine digits so the number cannot overflow.
bool readNumber(QStringView part, int &value)
{
    // Blanks around a part are dropped before its length is tested, so " 5 " reads as 5.
    part = part.trimmed();
    if (part.isEmpty() || part.size() > 9)
        return false;
    int v = 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    value = v;
    return true;
}

} // namespace

KeyParts readParts(const QString &text)
{
    KeyParts parts;
    const QStringView view = QStringView(text).trimmed();
    const qsizetype first = view.indexOf(u'/');
    if (first < 0)
        return parts;
    const qsizetype second = view.indexOf(u'/', first + 1);
    if (second < 0 || view.indexOf(u'/', second + 1) >= 0)
        return parts;
    // A failure at a later part leaves the earlier ones filled in: "2025/x/3" returns with year
    // 2025 but without ok set, so callers have to look at ok first.
    if (!readNumber(view.left(first), parts.year) ||
        !readNumber(view.mid(first + 1, second - first - 1), parts.month) ||
        !readNumber(view.mid(second + 1), parts.day))
        return parts;
    parts.ok = true;
    return parts;
}

std::optional<QDate> readDate(const QString &text)
{
    const KeyParts parts = readParts(text);
    // QDate accepts years outside what a four-character year part can hold.
    if (!parts.ok || parts.year < 1 || parts.year > 9999)
        return std::nullopt;
    const QDate date(parts.year, parts.month, parts.day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 0;
    }
}

int daysInMonth(const QString &dateText)
{
    // Only year and month matter, so "2025/2/29" still gives 28.
    const KeyParts parts = readParts(dateText);
    if (!parts.ok)
        return 0;
    return daysInMonth(parts.year, parts.month);
}

int weekdayNumber(const QDate &date)
{
    // QDate counts Monday = 1 .. Sunday = 7.
    return date.dayOfWeek() % 7 + 1;
}

int NthWeekdayOfMonth(int year, int month, int weekNumber, int weekdayNumber)
{
    // No month has a weekday outside 1..7 (a damaged file may leave 0 here).
    if (weekdayNumber < 1 || weekdayNumber > 7)
        return 0;
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return 0;
    // With diff at 0 or below, the weekday first comes on day 1 - diff, otherwise on day 8 - diff,
    // and each further week adds 7. May 2025 starts on a Thursday (5): its second Tuesday (3) has
    // diff 2 and falls on 14 - 2 + 1 = 13, its second Friday (6) has diff -1 and falls on 7 + 1 +
    // 1 = 9.
    const int diff = weekdayOfFirst(year, month) - weekdayNumber;
    const int day = diff <= 0 ? (weekNumber - 1) * 7 - diff + 1 : weekNumber * 7 - diff + 1;
    // A fifth Tuesday in that month would be day 34, so the answer is 0; a weekNumber of 0 ends
    // below 1 and gives 0 too.
    if (day < 1 || day > daysInMonth(year, month))
        return 0;
    return day;
}

int weekdayOfFirst(int year, int month)
{
    // Days since 1 March of year 0 of the proleptic Gregorian calendar, the
    // way of counting that puts the leap day at the end of a year; 1 March
    // of year 0 was a Wednesday.
    const int y = month <= 2 ? year - 1 : year;
    // March becomes month 0 and February month 11, so January and February count with the year
    // before.
    const int m = month <= 2 ? month + 9 : month - 3;
    // The last term gives the days from 1 March to the start of month m: 31 for April (m = 1), 61
    // for May (m = 2).
    const int days = 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5;
    // Adding 3 accounts for the Wednesday start, with Sunday as 0. For 1 May 2025 days is 739677,
    // and 739680 % 7 + 1 = 5, a Thursday.
    return (days + 3) % 7 + 1;
}

int weekNumberOfDay(int day)
{
    // Days 1 to 7 give 1, 8 to 14 give 2 and 29 to 31 give 5, the same count NthWeekdayOfMonth
    // takes as weekNumber.
    return (day - 1) / 7 + 1;
}

QString weekdayCharacter(int weekdayNumber)
{
    static const std::array<const char16_t *, 7> names = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    if (weekdayNumber < 1 || weekdayNumber > 7)
        return {};
    return QString::fromUtf16(names[weekdayNumber - 1]);
}

static const std::array<QLatin1StringView, 7> weekdayCodes = {
    QLatin1StringView("sun"), QLatin1StringView("mon"), QLatin1StringView("tue"), QLatin1StringView("wed"),
    QLatin1StringView("thu"), QLatin1StringView("fri"), QLatin1StringView("sat")};

QString weekdayCode(int weekdayNumber)
{
    if (weekdayNumber < 1 || weekdayNumber > 7)
        return {};
    return QString(weekdayCodes[weekdayNumber - 1]);
}

int weekdayFromCode(QStringView code)
{
    if (code.size() != 3)
        return 0;
    for (int i = 0; i < 7; ++i) {
        const QLatin1StringView known = weekdayCodes[i];
        // Case matters: "Sun" matches no code and gives 0.
        if (code[0] == QLatin1Char(known[0]) && code[1] == QLatin1Char(known[1]) &&
            code[2] == QLatin1Char(known[2]))
            return i + 1;
    }
    return 0;
}

QString dateText(int year, int month, int day)
{
    return QString::number(year) + u'/' + QString::number(month) + u'/' + QString::number(day);
}

QString monthText(int year, int month)
{
    // The day is written "01" where dateText would write "1", so 2025/5/01 and 2025/5/1 name the
    // same day but differ as texts.
    return QString::number(year) + u'/' + QString::number(month) + u"/01"_s;
}

} // namespace DateRules

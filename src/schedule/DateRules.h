#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The calendar rules shared by every window: reading date texts, days in a
// month, the n-th weekday, week numbers, and weekday names.
//
// Named policies for the awkward corners:
// - A text "names a date" only when it reads as year/month/day (leading zeros
//   allowed) and that day exists. 2025/2/29 or 2024/4/31 name no date.
// - A recurring entry whose occurrence would be such a day (the 31st every
//   month, 29 February every year) simply does not appear in that month; it
//   never moves to another day.
// - The fifth week (days 29 to 31) has no n-th-weekday entries.
namespace DateRules {

// Reads "Y/M/D" (each part decimal digits, leading zeros allowed, surrounding
// blanks ignored). Returns nothing when the text names no date.
std::optional<QDate> readDate(const QString &text);

// The three "/"-separated parts read as numbers, without checking that the
// day exists. Used where a key is resolved part by part, so that an
// impossible occurrence ("2001/2/29") still yields its year and month.
struct KeyParts
{
    int year = 0;
    int month = 0;
    int day = 0;
    bool ok = false;
};
KeyParts readParts(const QString &text);

// Days of the month of the given date text (28 to 31); 0 when the text has
// no readable year and month.
int daysInMonth(const QString &dateText);
int daysInMonth(int year, int month);
bool isLeapYear(int year);

// Day of the n-th weekday w (1 = Sunday .. 7 = Saturday) in year/month, or 0
// when the month has no such day or the month names no date. A weekday number
// outside 1..7 (left by an unknown weekday code in a damaged file) names no
// weekday, so it gives 0 too and such an entry is never placed.
int NthWeekdayOfMonth(int year, int month, int weekNumber, int weekdayNumber);

// 1 = Sunday .. 7 = Saturday.
int weekdayNumber(const QDate &date);
// The same for the 1st of a month of the years 1 to 9999, by arithmetic.
int weekdayOfFirst(int year, int month);

// Int((d - 1) / 7) + 1: days 1-7 give 1, ..., 29-31 give 5.
int weekNumberOfDay(int day);

// "日", "月", ... "土" for 1 to 7; empty outside.
QString weekdayCharacter(int weekdayNumber);

// "sun" .. "sat" for 1 to 7; empty outside. And back: 0 when unknown.
QString weekdayCode(int weekdayNumber);
int weekdayFromCode(QStringView code);

// Plain date text "Y/M/D" without leading zeros.
QString dateText(int year, int month, int day);
// Month text "Y/M/01" without a leading zero on the month.
QString monthText(int year, int month);

} // namespace DateRules

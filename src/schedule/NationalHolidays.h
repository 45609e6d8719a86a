#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Japan's national days off, worked out from the holiday law of 20 July 1948
// as each amendment stood in the year asked for, plus the days that one-off
// laws made days off (imperial weddings, the funeral and the enthronements).
//
// Policies:
// - Years 1949 to 2099 only; any other year has no days. The law took effect
//   on 20 July 1948, and the equinox approximation used for 春分の日 and
//   秋分の日 holds for 1900 to 2099 only, so half of 1948 and every year after
//   2099 would be guesses.
// - The equinox days are the astronomical approximation; the official day is
//   announced only a year ahead and has so far always agreed with it.
// - Names are the law's own. A substitute day is "振替休日", a day between
//   two holidays is "国民の休日", whatever holiday caused it.
// - The one-off days count as holidays when substitute and in-between days
//   are worked out; the 2019 law says so for its two days, and the earlier
//   ones had no holiday next to them.
namespace NationalHolidays {

struct Holiday
{
    QDate date;
    QString name;

    friend bool operator==(const Holiday &, const Holiday &) = default;
};

inline constexpr int FirstYear = 1949;
inline constexpr int LastYear = 2099;

// The days off of the year in date order, each date once; empty outside
// FirstYear..LastYear. Cheap enough to call per month shown: no heap work
// beyond the returned list, the names are shared static texts.
QList<Holiday> ofYear(int year);

// The days of ofYear(year) that fall in the month; empty for a month outside
// 1..12.
QList<Holiday> ofMonth(int year, int month);

} // namespace NationalHolidays

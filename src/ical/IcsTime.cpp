/*
 * Turns libical times into local clock readings and duration texts into seconds. Both functions
 * answer bad input with an empty result, a Moment that is not valid or no value, which the caller
 * has to test before using it.
 */
#include "ical/IcsTime.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace IcsTime {

Moment localMoment(const icaltimetype &time, const char *tzid)
{
    Moment m;
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
        return m;
    const QDate date(time.year, time.month, time.day);
    if (!date.isValid())
        return m;
    m.valid = true;
    if (time.is_date) {
        m.allDay = true;
        m.local = QDateTime(date, QTime(0, 0), Qt::UTC);
        return m;
    }
    if (time.zone) {
        // Seconds since the epoch of the zoned time, then local.
        const icaltimetype utc = icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone());
        // The clock reading is converted to local time and then labelled UTC again without
        // shifting it: 09:00 UTC on a system nine hours ahead is stored as 18:00 UTC.
        const QDateTime inUtc(QDate(utc.year, utc.month, utc.day), QTime(utc.hour, utc.minute, utc.second),
                              Qt::UTC);
        const QDateTime local = inUtc.toLocalTime();
        m.local = QDateTime(local.date(), local.time(), Qt::UTC);
        return m;
    }
    if (tzid && *tzid)
        m.unknownZone = QString::fromUtf8(tzid);
    // A leap second, 60, is held at 59, because QTime takes no 60 and would become invalid.
    m.local = QDateTime(date, QTime(time.hour, time.minute, qMin(time.second, 59)), Qt::UTC);
    return m;
}

std::optional<qint64> durationSeconds(QByteArrayView value)
{
    // At most nine digits a number: far beyond any reminder, and no overflow.
    static const QRegularExpression form(
        uR"(^([+-]?)P(?:(\d{1,9})W|(?:(\d{1,9})D)?(?:T(?=\d)(?:(\d{1,9})H)?(?:(\d{1,9})M)?(?:(\d{1,9})S)?)?|(\d{1,9})S)$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromLatin1(value.trimmed());
    const QRegularExpressionMatch match = form.match(text);
    // Each part of the day and time form is optional, so a bare "P" or "-P" matches the expression
    // and is refused by its length. The shortest duration has three characters, as in "P1D".
    if (!match.hasMatch() || text.endsWith(u'T', Qt::CaseInsensitive) || text.size() < 3)
        return std::nullopt;
    const auto number = [&match](int group) { return match.captured(group).toLongLong(); };
    bool any = false;
    for (int group = 2; group <= 7; ++group)
        any = any || match.capturedLength(group) > 0;
    if (!any)
        return std::nullopt;
    // A group that took no part in the match is empty and counts as 0. "P1DT2H" gives 86400 + 7200
    // = 93600, and "-P300S" reaches 300 through the last group before the sign is applied.
    const qint64 seconds =
        number(2) * 7 * 86400 + number(3) * 86400 + number(4) * 3600 + number(5) * 60 + number(6) + number(7);
    return match.captured(1) == u"-" ? -seconds : seconds;
}

} // namespace IcsTime

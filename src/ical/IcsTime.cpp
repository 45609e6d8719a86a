#include "ical/IcsTime.h"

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
        const QDateTime inUtc(QDate(utc.year, utc.month, utc.day), QTime(utc.hour, utc.minute, utc.second),
                              Qt::UTC);
        const QDateTime local = inUtc.toLocalTime();
        m.local = QDateTime(local.date(), local.time(), Qt::UTC);
        return m;
    }
    if (tzid && *tzid)
        m.unknownZone = QString::fromUtf8(tzid);
    m.local = QDateTime(date, QTime(time.hour, time.minute, qMin(time.second, 59)), Qt::UTC);
    return m;
}

} // namespace IcsTime

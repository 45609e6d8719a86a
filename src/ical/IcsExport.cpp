#include "ical/IcsExport.h"

#include "ical/IcalPtr.h"
#include "ical/IcsColor.h"
#include "ical/IcsNames.h"
#include "ical/IcsRecurrence.h"
#include "ical/IcsText.h"
#include "ical/RecurrencePattern.h"
#include "schedule/AlarmText.h"
#include "schedule/KeyForms.h"
#include "schedule/ScheduleFile.h"

#include <QCryptographicHash>
#include <QHash>

namespace IcsExport {

namespace {

icaltimetype dateValue(const QDate &date)
{
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

void addX(icalcomponent *component, const char *name, const QByteArray &value)
{
    icalproperty *p = icalproperty_new_x(value.constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(component, p);
}

// The same entry gives the same UID in every export: it is made of what the
// entry is (its stored key and text), counted among equal entries.
class UidMaker
{
public:
    QByteArray uidOf(const QString &storedKey, const QString &text)
    {
        const QByteArray hash =
            QCryptographicHash::hash((storedKey + u'\n' + text).toUtf8(), QCryptographicHash::Sha1).toHex();
        const int seen = m_seen[hash]++;
        return hash + (seen ? "-" + QByteArray::number(seen + 1) : QByteArray()) + IcsNames::UidDomain;
    }

private:
    QHash<QByteArray, int> m_seen;
};

// The entry's Cal.ini record, written by the file layer itself.
QByteArray recordOf(const ScheduleEntry &entry)
{
    ScheduleTable one;
    one.append(entry);
    return ScheduleFile::toBytes(one);
}

icalcomponent *alarmOf(const QTime &time, const QString &text)
{
    icalcomponent *alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    // DESCRIPTION is required of a display alarm, and an empty value does
    // not read back.
    const QString description = text.isEmpty() ? QStringLiteral("アラーム") : text;
    icalcomponent_add_property(alarm, icalproperty_new_description(description.toUtf8().constData()));
    // From the start of the all-day event: its day's midnight, wherever the
    // reader is, as the alarm rings at that time of the day.
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(time.hour() * 3600 + time.minute() * 60);
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    return alarm;
}

icalcomponent *eventOf(const ScheduleEntry &entry, const RecurrencePattern &pattern, const QString &storedKey,
                       const QByteArray &uid, const icaltimetype &stamp)
{
    icalcomponent *event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    const QDate first = pattern.firstDay();
    icalcomponent_add_property(event, icalproperty_new_dtstart(dateValue(first)));
    icalcomponent_add_property(event, icalproperty_new_dtend(dateValue(first.addDays(1))));
    if (pattern.recurs()) {
        const QByteArray rule = IcsRecurrence::ruleText(pattern);
        icalcomponent_add_property(event,
                                   icalproperty_new_rrule(icalrecurrencetype_from_string(rule.constData())));
    }

    // SUMMARY always, empty or not: readers fail on an event without one.
    // A text of several lines goes out as its first line there and the
    // whole in DESCRIPTION, which reads back as the whole.
    const QString whole = IcsText::displayable(entry.text);
    const qsizetype lineEnd = whole.indexOf(u'\n');
    const QString summary = lineEnd < 0 ? whole : whole.left(lineEnd);
    icalcomponent_add_property(event, icalproperty_new_summary(summary.toUtf8().constData()));
    if (lineEnd >= 0)
        icalcomponent_add_property(event, icalproperty_new_description(whole.toUtf8().constData()));
    // The exact text where reading them back would not give it (a lone LF
    // or CR, control characters).
    if (IcsText::tableText(whole) != entry.text)
        addX(event, IcsNames::Text, IcsText::escapeValue(entry.text));

    if (const QString color = IcsColor::nameOf(entry.colorNumber); !color.isEmpty())
        icalcomponent_add_property(event, icalproperty_new_color(color.toLatin1().constData()));
    addX(event, IcsNames::Color, QByteArray::number(entry.colorNumber));
    addX(event, IcsNames::Key, IcsText::escapeValue(storedKey));

    // The alarm as a reminder at its time of the (first) day; the own
    // property only where the time is written otherwise than the editor
    // writes it ("7:05"). On a rule the reminder comes with every
    // occurrence, where the calendar rings once.
    if (const std::optional<QTime> time = AlarmText::readTime(entry.alarm)) {
        icalcomponent_add_component(event, alarmOf(*time, summary));
        const AlarmText::BoxTexts boxes = AlarmText::boxTexts(*time);
        if (AlarmText::compose(boxes.hour, boxes.minute) != entry.alarm)
            addX(event, IcsNames::Alarm, IcsText::escapeValue(entry.alarm));
    }
    return event;
}

} // namespace

Result exportTable(const ScheduleTable &table, const QDateTime &stamp)
{
    Result result;
    IcalComponentPtr calendar(icalcomponent_new_vcalendar());
    icalcomponent *cal = calendar.get();
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_prodid(IcsNames::ProductId));
    icalcomponent_add_property(cal, icalproperty_new_calscale("GREGORIAN"));
    addX(cal, "X-WR-CALNAME", IcsNames::CalendarName);

    const icaltimetype dtstamp =
        icaltime_from_timet_with_zone(stamp.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    UidMaker uids;
    int position = 0;
    // Each event is written out and freed at once: a tree of every event
    // costs libical far more to build and free than the text does.
    QByteArray events;
    table.forEachUsed([&](int, const ScheduleEntry &entry) {
        const QString storedKey = KeyForms::toStored(entry);
        if (const std::optional<RecurrencePattern> pattern = RecurrencePattern::ofEntry(entry)) {
            const IcalComponentPtr event(
                eventOf(entry, *pattern, storedKey, uids.uidOf(storedKey, entry.text), dtstamp));
            const IcalStringPtr text(icalcomponent_as_ical_string_r(event.get()));
            events += text.get();
            ++result.events;
            if (!entry.alarm.isEmpty() && !AlarmText::readTime(entry.alarm))
                ++result.alarmsNotTimes;
        } else {
            ScheduleEntry kept = entry;
            if (!kept.alarm.isEmpty() && !AlarmText::readTime(kept.alarm)) {
                kept.alarm.clear();
                ++result.alarmsNotTimes;
            }
            icalproperty *p = icalproperty_new_x(IcsText::escapeValue(QString::fromUtf8(recordOf(kept))));
            icalproperty_set_x_name(p, IcsNames::Unplaced);
            icalparameter *where = icalparameter_new_x(QByteArray::number(position).constData());
            icalparameter_set_xname(where, IcsNames::Position);
            icalproperty_add_parameter(p, where);
            icalcomponent_add_property(cal, p);
            ++result.unplaced;
        }
        ++position;
    });

    // The calendar's own lines, then the events before its end.
    const IcalStringPtr text(icalcomponent_as_ical_string_r(cal));
    QByteArray head(text.get());
    static constexpr QByteArrayView End("END:VCALENDAR\r\n");
    Q_ASSERT(head.endsWith(End));
    head.chop(End.size());
    result.bytes = head + events + End.toByteArray();
    return result;
}

} // namespace IcsExport

#include "ical/IcsEventReader.h"

#include "ical/IcalPtr.h"
#include "ical/IcsColor.h"
#include "ical/IcsNames.h"
#include "ical/IcsRecurrence.h"
#include "ical/IcsText.h"
#include "ical/IcsTime.h"
#include "ical/RecurrencePattern.h"
#include "schedule/AlarmText.h"
#include "schedule/DateRules.h"
#include "schedule/KeyForms.h"

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace IcsEventReader {

namespace {

using IcsImport::Omission;

std::optional<QString> xValue(icalcomponent *component, const char *name)
{
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        const char *xName = icalproperty_get_x_name(p);
        if (xName && qstricmp(xName, name) == 0) {
            const char *value = icalproperty_get_x(p);
            return IcsText::unescapeValue(QByteArray(value ? value : ""));
        }
    }
    return std::nullopt;
}

// The first line the parser could not read, in the event or its alarms.
QString firstError(icalcomponent *component)
{
    if (icalproperty *p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char *text = icalproperty_get_xlicerror(p);
        return QString::fromUtf8(text ? text : "");
    }
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        if (const QString error = firstError(c); !error.isEmpty())
            return error;
    }
    return {};
}

const char *tzidOf(icalproperty *p)
{
    icalparameter *tzid = p ? icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) : nullptr;
    return tzid ? icalparameter_get_tzid(tzid) : nullptr;
}

QString dateText(const QDate &date)
{
    return DateRules::dateText(date.year(), date.month(), date.day());
}

QString timeText(const QDateTime &moment)
{
    return dateText(moment.date()) + u' ' + moment.time().toString(u"H:mm"_s);
}

// The event's time span in local time.
struct Span
{
    IcsTime::Moment start;
    QDateTime end; // local; equal to start's when the event has no length
    QDate firstDay;
    QDate lastDay;
    QString unknownZone;
};

std::optional<Span> spanOf(icalcomponent *event, QString &why)
{
    icalproperty *dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!dtstart) {
        why = u"開始日（DTSTART）がありません"_s;
        return std::nullopt;
    }
    Span span;
    span.start = IcsTime::localMoment(icalcomponent_get_dtstart(event), tzidOf(dtstart));
    if (!span.start.valid) {
        why = u"開始日（DTSTART）を読めません"_s;
        return std::nullopt;
    }
    span.unknownZone = span.start.unknownZone;

    // An all-day event without an end lasts its day; a timed one its moment.
    span.end = span.start.allDay ? span.start.local.addDays(1) : span.start.local;
    if (icalproperty *dtend = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        // Through the component, which finds the zone in the file's
        // VTIMEZONE as it does for the start.
        const IcsTime::Moment end = IcsTime::localMoment(icalcomponent_get_dtend(event), tzidOf(dtend));
        if (end.valid) {
            span.end = end.local;
            if (span.unknownZone.isEmpty())
                span.unknownZone = end.unknownZone;
        }
    } else if (icalproperty *duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        span.end = span.start.local.addSecs(icaldurationtype_as_int(icalproperty_get_duration(duration)));
    }

    span.firstDay = span.start.local.date();
    span.lastDay = span.firstDay;
    // The end is exclusive: an event to midnight ends on the day before.
    if (span.end > span.start.local)
        span.lastDay = qMax(span.firstDay, span.end.addSecs(-1).date());
    return span;
}

// A recurring timed event is read in its own zone's dates; converted to
// local time it must stay on the same day, or its rule would name others.
bool keepsItsDate(icalcomponent *event, const Span &span)
{
    if (span.start.allDay)
        return true;
    const icaltimetype own = icalcomponent_get_dtstart(event);
    return QDate(own.year, own.month, own.day) == span.firstDay;
}

int colorOf(icalcomponent *event, const QString &label, QList<Omission> &omissions)
{
    std::optional<int> own;
    if (const std::optional<QString> x = xValue(event, IcsNames::Color)) {
        bool ok = false;
        const int n = x->toInt(&ok);
        if (ok && n >= std::numeric_limits<qint16>::min() && n <= std::numeric_limits<qint16>::max())
            own = n;
    }
    icalproperty *color = icalcomponent_get_first_property(event, ICAL_COLOR_PROPERTY);
    if (!color)
        return own.value_or(0);
    const char *value = icalproperty_get_color(color);
    const QString name = QString::fromUtf8(value ? value : "");
    const std::optional<int> named = IcsColor::numberOf(name);
    // The own number unless the colour was changed elsewhere.
    if (own && named == own)
        return *own;
    if (named)
        return *named;
    omissions << Omission{label, u"色「%1」は16色にないため、色なしにしました"_s.arg(name)};
    return 0;
}

// When the first alarm rings, in local time.
std::optional<QDateTime> alarmMoment(icalcomponent *alarm, const Span &span)
{
    icalproperty *p = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (!p)
        return std::nullopt;
    const icaltriggertype trigger = icalproperty_get_trigger(p);
    if (!icaltime_is_null_time(trigger.time)) {
        const IcsTime::Moment at = IcsTime::localMoment(trigger.time, tzidOf(p));
        return at.valid ? std::optional(at.local) : std::nullopt;
    }
    icalparameter *related = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
    const bool fromEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
    const QDateTime base = fromEnd ? span.end : span.start.local;
    return base.addSecs(icaldurationtype_as_int(trigger.duration));
}

int countAlarms(icalcomponent *event)
{
    return icalcomponent_count_components(event, ICAL_VALARM_COMPONENT);
}

// The alarm text for time, keeping this program's own text when it says the
// same ("9:0" stays "9:0").
QString alarmText(const QTime &time, const std::optional<QString> &own)
{
    const QTime minute(time.hour(), time.minute());
    if (own && AlarmText::readTime(*own) == minute)
        return *own;
    const AlarmText::BoxTexts boxes = AlarmText::boxTexts(minute);
    return AlarmText::compose(boxes.hour, boxes.minute);
}

ScheduleEntry entryOfKey(const QString &storedKey, const QString &text)
{
    return KeyForms::fromStored(storedKey, text).entry;
}

} // namespace

QString labelOf(const QString &text, const QDate &date)
{
    qsizetype end = text.size();
    for (const QChar lineBreak : {u'\r', u'\n'}) {
        if (const qsizetype at = text.indexOf(lineBreak); at >= 0)
            end = qMin(end, at);
    }
    QString line = text.left(end);
    if (line.size() > 24)
        line = line.left(24) + u'…';
    QString label = u"「"_s + line + u"」"_s;
    if (date.isValid())
        label += u"（"_s + dateText(date) + u"）"_s;
    return label;
}

Reading read(icalcomponent *event)
{
    Reading reading;
    const char *summaryValue = icalcomponent_get_summary(event);
    const QString summary = IcsText::displayable(QString::fromUtf8(summaryValue ? summaryValue : ""));
    const std::optional<QString> ownKey = xValue(event, IcsNames::Key);
    const std::optional<QString> ownText = xValue(event, IcsNames::Text);
    const std::optional<QString> ownAlarm = xValue(event, IcsNames::Alarm);
    // This program's own text where it still says what SUMMARY says; else
    // SUMMARY with line breaks as the editor writes them.
    const QString text =
        ownText && IcsText::displayable(*ownText) == summary ? *ownText : IcsText::tableText(summary);

    const icaltimetype rawStart = icalcomponent_get_dtstart(event);
    const QDate rawDate(rawStart.year, rawStart.month, rawStart.day);
    QString label = labelOf(text, rawDate);
    const auto omit = [&reading, &label](const QString &why) {
        reading.omissions << Omission{label, why};
        return reading;
    };

    if (const QString error = firstError(event); !error.isEmpty())
        return omit(u"壊れた行があります: %1"_s.arg(error));
    if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
        return omit(u"繰り返しの一回分だけの変更（RECURRENCE-ID）は表せません"_s);
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return omit(u"取り消された予定です"_s);
    if (text.isEmpty() && !ownKey)
        return omit(u"件名（SUMMARY）がありません"_s);

    QString why;
    const std::optional<Span> span = spanOf(event, why);
    if (!span)
        return omit(why);
    label = labelOf(text, span->firstDay);
    if (!span->unknownZone.isEmpty())
        reading.omissions << Omission{
            label, u"時間帯「%1」が分からないため、この地の時刻として読みました"_s.arg(span->unknownZone)};

    const int rules = icalcomponent_count_properties(event, ICAL_RRULE_PROPERTY);
    const bool recurs = rules > 0;
    QList<RecurrencePattern> patterns;
    if (recurs) {
        if (rules > 1)
            return omit(u"繰り返しの規則が%1つあり、表せません"_s.arg(rules));
        if (icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY))
            return omit(u"除外日（EXDATE）のある繰り返しは表せません"_s);
        if (icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY))
            return omit(u"追加日（RDATE）のある繰り返しは表せません"_s);
        if (span->lastDay != span->firstDay)
            return omit(u"何日にもわたる繰り返しは表せません"_s);
        if (!keepsItsDate(event, *span))
            return omit(u"時差で日付が変わる繰り返しは表せません"_s);
        icalproperty *rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        icalrecurrencetype rule = icalproperty_get_rrule(rrule);
        const IcalStringPtr ruleText(icalrecurrencetype_as_string_r(&rule));
        const IcsRecurrence::Reading rr =
            IcsRecurrence::patternsOf(span->firstDay, QByteArray(ruleText.get()));
        if (!rr.whyNot.isEmpty())
            return omit(rr.whyNot);
        patterns = rr.patterns;
    } else {
        if (icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY))
            return omit(u"追加日（RDATE）のある予定は表せません"_s);
        const qint64 days = span->firstDay.daysTo(span->lastDay) + 1;
        if (days > MaxDays)
            return omit(u"%1日にわたる予定は表せません（%2日まで）"_s.arg(days).arg(MaxDays));
        for (QDate d = span->firstDay; d <= span->lastDay; d = d.addDays(1)) {
            RecurrencePattern once;
            once.date = d;
            patterns << once;
        }
    }

    const int color = colorOf(event, label, reading.omissions);

    // The first alarm, on the entry of the day it rings.
    QDate alarmDay;
    QString alarm;
    const int alarms = countAlarms(event);
    if (alarms > 0 && recurs) {
        reading.omissions << Omission{label, u"繰り返しの予定のアラームは表せません"_s};
    } else if (alarms > 0) {
        icalcomponent *first = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
        const std::optional<QDateTime> at = alarmMoment(first, *span);
        if (!at) {
            reading.omissions << Omission{label, u"アラームの時刻（TRIGGER）を読めません"_s};
        } else if (at->date() < span->firstDay || at->date() > span->lastDay) {
            reading.omissions << Omission{
                label, u"アラーム（%1）が予定の日にないため表せません"_s.arg(timeText(*at))};
        } else {
            alarmDay = at->date();
            alarm = alarmText(at->time(), ownAlarm);
        }
        if (alarms > 1)
            reading.omissions << Omission{label,
                                          u"2つ目からのアラーム（%1個）は表せません"_s.arg(alarms - 1)};
    }
    // This program's own alarm where no VALARM can say it: on a recurring
    // entry, or one that does not read as a time.
    const bool ownAlarmStands =
        ownAlarm && alarms == 0 && (recurs || !AlarmText::readTime(*ownAlarm)) && patterns.size() == 1;

    for (const RecurrencePattern &pattern : patterns) {
        ScheduleEntry entry;
        const ScheduleEntry own = ownKey ? entryOfKey(*ownKey, text) : ScheduleEntry{};
        if (patterns.size() == 1 && ownKey && !own.isFree() && RecurrencePattern::ofEntry(own) == pattern) {
            entry = own;
        } else {
            QString refusal;
            const QString key = pattern.storedKey(&refusal);
            if (key.isEmpty()) {
                reading.omissions << Omission{labelOf(text, pattern.firstDay()), refusal};
                continue;
            }
            entry = entryOfKey(key, text);
        }
        entry.text = text;
        entry.colorNumber = color;
        if (ownAlarmStands)
            entry.alarm = *ownAlarm;
        else if (!recurs && pattern.date == alarmDay)
            entry.alarm = alarm;
        reading.entries << entry;
    }
    return reading;
}

} // namespace IcsEventReader

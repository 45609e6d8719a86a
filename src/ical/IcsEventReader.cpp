#include "ical/IcsEventReader.h"

#include "ical/IcalPtr.h"
#include "ical/IcsColor.h"
#include "ical/IcsDroppedProperties.h"
#include "ical/IcsNames.h"
#include "ical/IcsRecurrence.h"
#include "ical/IcsSource.h"
#include "ical/IcsText.h"
#include "ical/IcsTime.h"
#include "ical/RecurrencePattern.h"
#include "schedule/AlarmText.h"
#include "schedule/DateRules.h"
#include "schedule/KeyForms.h"

#include <QRegularExpression>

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

// A line the parser could not read, and the property it was (empty when
// it names none).
struct LineError
{
    QString text;
    QString property;
    bool empty = false; // the property had no value at all
};

QList<LineError> errorsOf(icalcomponent *component)
{
    static const QRegularExpression propertyName(u"\\b(?:for|in) ([A-Za-z0-9-]+) property"_s);
    QList<LineError> errors;
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char *text = icalproperty_get_xlicerror(p);
        LineError error;
        error.text = QString::fromUtf8(text ? text : "");
        error.property = propertyName.match(error.text).captured(1).toUpper();
        error.empty = error.text.startsWith(u"No value"_s);
        errors << error;
    }
    return errors;
}

// The value of the line the reading kept beside a property exactly as
// written (IcsSource), the first of its kind.
std::optional<QByteArray> writtenValue(icalcomponent *component, const char *name)
{
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        const char *xName = icalproperty_get_x_name(p);
        if (xName && qstricmp(xName, name) == 0) {
            const char *value = icalproperty_get_x(p);
            return QByteArray::fromPercentEncoding(QByteArray(value ? value : ""));
        }
    }
    return std::nullopt;
}

// A TEXT property as written, blanks and all; else as the parser read it.
std::optional<QString> writtenText(icalcomponent *component, const char *writtenName, icalproperty_kind kind)
{
    if (const std::optional<QByteArray> written = writtenValue(component, writtenName))
        return IcsText::displayable(IcsText::textValue(QString::fromUtf8(*written)));
    if (icalproperty *p = icalcomponent_get_first_property(component, kind)) {
        const char *value = icalproperty_get_value_as_string(p);
        return IcsText::displayable(IcsText::textValue(QString::fromUtf8(value ? value : "")));
    }
    return std::nullopt;
}

QString firstLineOf(const QString &text)
{
    const qsizetype end = text.indexOf(u'\n');
    return end < 0 ? text : text.left(end);
}

// Properties an entry cannot do without: an event whose line for one of
// them is unreadable is not taken.
bool isNeeded(const QString &property)
{
    return property == u"DTSTART"_s || property == u"RRULE"_s || property == u"RDATE"_s ||
           property == u"EXDATE"_s || property == u"RECURRENCE-ID"_s;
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
    omissions << Omission{label, u"色「%1」は16色にないため、色なしにしました"_s.arg(name),
                          Omission::Kind::PartialLoss};
    return 0;
}

// When an alarm rings, in local time: from the trigger as the parser read
// it, else from the trigger as written (the parser reads no "-P300S"); a
// duration counts from the start or, with RELATED=END, the end.
std::optional<QDateTime> alarmMoment(icalcomponent *alarm, const Span &span)
{
    if (icalproperty *p = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY)) {
        const icaltriggertype trigger = icalproperty_get_trigger(p);
        if (!icaltime_is_null_time(trigger.time)) {
            const IcsTime::Moment at = IcsTime::localMoment(trigger.time, tzidOf(p));
            return at.valid ? std::optional(at.local) : std::nullopt;
        }
        icalparameter *related = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
        const bool fromEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
        return (fromEnd ? span.end : span.start.local).addSecs(icaldurationtype_as_int(trigger.duration));
    }
    const std::optional<QByteArray> written = writtenValue(alarm, IcsSource::WrittenTrigger);
    if (!written)
        return std::nullopt;
    // Parameters and value, as written after the name.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < written->size() && colon < 0; ++i) {
        if (written->at(i) == '"')
            quoted = !quoted;
        else if (written->at(i) == ':' && !quoted)
            colon = i;
    }
    if (colon < 0)
        return std::nullopt;
    const QByteArray parameters = written->left(colon).toUpper();
    const std::optional<qint64> seconds =
        IcsTime::durationSeconds(QByteArrayView(*written).sliced(colon + 1));
    if (!seconds || parameters.contains("VALUE=DATE-TIME"))
        return std::nullopt;
    const bool fromEnd = parameters.contains(";RELATED=END");
    return (fromEnd ? span.end : span.start.local).addSecs(*seconds);
}

enum class AlarmAction { Shown, Other };

// DISPLAY and AUDIO alarms tell the user at the time, as the entry's alarm
// does; EMAIL and PROCEDURE do something else.
AlarmAction actionOf(icalcomponent *alarm, QString &name)
{
    icalproperty *p = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
    if (!p)
        return AlarmAction::Shown;
    switch (icalproperty_get_action(p)) {
    case ICAL_ACTION_DISPLAY:
    case ICAL_ACTION_AUDIO:
        return AlarmAction::Shown;
    case ICAL_ACTION_EMAIL:
        name = u"メールを送るアラーム（EMAIL）"_s;
        return AlarmAction::Other;
    case ICAL_ACTION_PROCEDURE:
        name = u"プログラムを動かすアラーム（PROCEDURE）"_s;
        return AlarmAction::Other;
    default: {
        const char *value = icalproperty_get_value_as_string(p);
        name = u"アラーム（%1）"_s.arg(QString::fromUtf8(value ? value : ""));
        return AlarmAction::Other;
    }
    }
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
    const QString summary =
        writtenText(event, IcsSource::WrittenSummary, ICAL_SUMMARY_PROPERTY).value_or(QString());
    const std::optional<QString> description =
        writtenText(event, IcsSource::WrittenDescription, ICAL_DESCRIPTION_PROPERTY);
    // A text of several lines goes out as its first line in SUMMARY and the
    // whole in DESCRIPTION; that pair reads back as the whole.
    const bool descriptionIsText =
        description && description->contains(u'\n') && firstLineOf(*description) == summary;
    const QString written = descriptionIsText ? *description : summary;
    const std::optional<QString> ownKey = xValue(event, IcsNames::Key);
    const std::optional<QString> ownText = xValue(event, IcsNames::Text);
    const std::optional<QString> ownAlarm = xValue(event, IcsNames::Alarm);
    // This program's own text where it still says what the standard
    // properties say; else theirs, with line breaks as the editor writes them.
    const QString text =
        ownText && IcsText::displayable(*ownText) == written ? *ownText : IcsText::tableText(written);

    const icaltimetype rawStart = icalcomponent_get_dtstart(event);
    const QDate rawDate(rawStart.year, rawStart.month, rawStart.day);
    QString label = labelOf(text, rawDate);
    const auto omit = [&reading, &label](const QString &why) {
        reading.omissions << Omission{label, why};
        return reading;
    };
    const auto lose = [&reading, &label](const QString &why) {
        reading.omissions << Omission{label, why, Omission::Kind::PartialLoss};
    };

    // A line that cannot be read costs the event only when the entry needs
    // what it says; an empty one says nothing.
    QStringList unreadLines;
    for (const LineError &error : errorsOf(event)) {
        if (error.property == u"DTSTART"_s)
            return omit(u"開始日（DTSTART）を読めません: %1"_s.arg(error.text));
        if (isNeeded(error.property))
            return omit(u"壊れた行があります: %1"_s.arg(error.text));
        const bool keptAsWritten = error.property == u"SUMMARY"_s || error.property == u"DESCRIPTION"_s;
        if (!error.empty && !keptAsWritten)
            unreadLines << error.text;
    }
    if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
        return omit(u"繰り返しの一回分だけの変更（RECURRENCE-ID）は表せません"_s);
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return omit(u"取り消された予定です"_s);

    QString why;
    std::optional<Span> span = spanOf(event, why);
    if (!span)
        return omit(why);
    label = labelOf(text, span->firstDay);
    for (const QString &line : unreadLines)
        lose(u"読めない行を飛ばしました: %1"_s.arg(line));
    if (!span->unknownZone.isEmpty())
        lose(u"時間帯「%1」が分からないため、この地の時刻として読みました"_s.arg(span->unknownZone));

    const int rules = icalcomponent_count_properties(event, ICAL_RRULE_PROPERTY);
    bool recurs = rules > 0;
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
        icalproperty *rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        icalrecurrencetype rule = icalproperty_get_rrule(rrule);
        const IcalStringPtr ruleText(icalrecurrencetype_as_string_r(&rule));
        // Consecutive days are one event over those days.
        if (const std::optional<qint64> days = IcsRecurrence::dailyRunDays(span->firstDay, ruleText.get())) {
            if (*days < 1)
                return omit(u"繰り返しの終わり（UNTIL）が開始日より前です"_s);
            recurs = false;
            span->lastDay = span->firstDay.addDays(qMin<qint64>(*days, MaxDays + 1) - 1);
            if (*days > MaxDays)
                return omit(u"%1日にわたる予定は表せません（%2日まで）"_s.arg(*days).arg(MaxDays));
        } else {
            if (!keepsItsDate(event, *span))
                return omit(u"時差で日付が変わる繰り返しは表せません"_s);
            const IcsRecurrence::Reading rr =
                IcsRecurrence::patternsOf(span->firstDay, QByteArray(ruleText.get()));
            if (!rr.whyNot.isEmpty())
                return omit(rr.whyNot);
            patterns = rr.patterns;
        }
    }
    if (!recurs) {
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

    // The first alarm that tells the user, on the entry of the day it rings;
    // on a recurring entry, at its time of the occurrence's day.
    QDate alarmDay;
    QString alarm;
    int shownAlarms = 0;
    for (icalcomponent *a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        QString other;
        if (actionOf(a, other) == AlarmAction::Other) {
            lose(u"%1は表せません"_s.arg(other));
            continue;
        }
        if (++shownAlarms > 1)
            continue;
        const std::optional<QDateTime> at = alarmMoment(a, *span);
        if (!at) {
            lose(u"アラームの時刻（TRIGGER）を読めないため、アラームなしにしました"_s);
        } else if (at->date() < span->firstDay || at->date() > span->lastDay) {
            lose(recurs ? u"アラーム（%1）が繰り返しの日にないため表せません"_s.arg(timeText(*at))
                        : u"アラーム（%1）が予定の日にないため表せません"_s.arg(timeText(*at)));
        } else {
            alarmDay = at->date();
            alarm = alarmText(at->time(), ownAlarm);
        }
    }
    if (shownAlarms > 1)
        lose(u"2つ目からのアラーム（%1個）は表せません"_s.arg(shownAlarms - 1));
    // This program's own alarm text is only ever a time beside a reminder.
    if (ownAlarm && !AlarmText::readTime(*ownAlarm))
        lose(u"アラーム「%1」は時刻でないため、アラームなしにしました"_s.arg(*ownAlarm));

    if (!span->start.allDay && alarm.isEmpty())
        lose(span->end > span->start.local && span->end.date() == span->firstDay
                 ? u"時刻（%1〜%2）は表せません"_s.arg(span->start.local.time().toString(u"H:mm"_s),
                                                       span->end.time().toString(u"H:mm"_s))
                 : u"時刻（%1）は表せません"_s.arg(span->start.local.time().toString(u"H:mm"_s)));
    const bool descriptionSaysMore = description && !descriptionIsText && *description != summary;
    QStringList dropped = IcsDroppedProperties::of(event, !descriptionSaysMore);
    if (!dropped.isEmpty())
        lose(u"%1を取り込みませんでした"_s.arg(dropped.join(u"、"_s)));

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
        if (recurs || pattern.date == alarmDay)
            entry.alarm = alarm;
        reading.entries << entry;
    }
    return reading;
}

} // namespace IcsEventReader

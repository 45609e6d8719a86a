/*
 * Carries the difference between two states of an entry into the server's iCalendar text. merge()
 * parses both texts, takes one event from each through firstEvent() and compares before with
 * after; where text, colour, date or alarm differ, replace() swaps the properties concerned. A
 * move from one single date to another tries shiftByDays() first. The event pointers belong to the
 * two parsed trees, which must therefore live until the result is written. Only the server's tree
 * is changed.
 */
#include "caldav/EventMerge.h"

#include "ical/IcalPtr.h"
#include "ical/IcsNames.h"

#include <QDate>

#include <cstring>
#include <initializer_list>

namespace EventMerge {

namespace {

// A bare VEVENT is returned as it is. In a calendar, events with a RECURRENCE-ID are passed over,
// because they override single occurrences of a series; if there are no others, the result is
// null.
icalcomponent *firstEvent(icalcomponent *root)
{
    if (!root)
        return nullptr;
    if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT)
        return root;
    for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        if (!icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
            return c;
    }
    return nullptr;
}

// libical files all X-properties under one kind, so the name has to be compared, here with regard
// to case.
bool isX(icalproperty *property, const char *name)
{
    if (icalproperty_isa(property) != ICAL_X_PROPERTY)
        return false;
    const char *x = icalproperty_get_x_name(property);
    return x && std::strcmp(x, name) == 0;
}

void removeKind(icalcomponent *event, icalproperty_kind kind)
{
    // Removal disturbs the component's internal iterator, so each round starts again from the
    // first. Removing only detaches the property; freeing it is up to this code.
    while (icalproperty *p = icalcomponent_get_first_property(event, kind)) {
        icalcomponent_remove_property(event, p);
        icalproperty_free(p);
    }
}

void removeX(icalcomponent *event, const char *name)
{
    // Scans again from the top after each removal, for the same reason, until a pass finds
    // nothing.
    for (bool found = true; found;) {
        found = false;
        for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
            if (isX(p, name)) {
                icalcomponent_remove_property(event, p);
                icalproperty_free(p);
                found = true;
                break;
            }
        }
    }
}

// The edited event's properties of these kinds and X-names, copied over.
void replace(icalcomponent *target, icalcomponent *source, std::initializer_list<icalproperty_kind> kinds,
             std::initializer_list<const char *> xNames)
{
    for (icalproperty_kind kind : kinds) {
        // The old properties go even if the source has none to put in their place: with no COLOR
        // in the edited event, the target ends without one.
        removeKind(target, kind);
        for (icalproperty *p = icalcomponent_get_first_property(source, kind); p;
             p = icalcomponent_get_next_property(source, kind))
            icalcomponent_add_property(target, icalproperty_new_clone(p));
    }
    for (const char *name : xNames) {
        removeX(target, name);
        for (icalproperty *p = icalcomponent_get_first_property(source, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(source, ICAL_X_PROPERTY)) {
            if (isX(p, name))
                icalcomponent_add_property(target, icalproperty_new_clone(p));
        }
    }
}

bool sameKind(const ScheduleEntry &a, const ScheduleEntry &b)
{
    return a.everyYear == b.everyYear && a.everyMonth == b.everyMonth && a.weekNumber == b.weekNumber &&
           a.weekdayNumber == b.weekdayNumber;
}

// Gives an invalid date for a yearly entry or a key that is not a full date; "2024/3/5" parses.
// merge() then takes the edited event's dates instead of shifting.
QDate oneDate(const ScheduleEntry &entry)
{
    if (entry.everyYear)
        return {};
    return QDate::fromString(entry.dateKey.text(), QStringLiteral("yyyy/M/d"));
}

// Moves a timed one-date event by whole days, keeping its time of day and
// its length.
bool shiftByDays(icalcomponent *event, int days)
{
    icalproperty *start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!start)
        return false;
    icaltimetype startTime = icalproperty_get_dtstart(start);
    // An all-day start has no time of day to keep, so the caller copies the edited dates.
    if (icaltime_is_date(startTime))
        return false;
    // icaltime_adjust() carries over month ends: 30 January 10:00 moved by 3 days becomes 2
    // February 10:00. The end moves by the same number, and a DURATION needs no change.
    icaltime_adjust(&startTime, days, 0, 0, 0);
    icalproperty_set_dtstart(start, startTime);
    if (icalproperty *end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        icaltimetype endTime = icalproperty_get_dtend(end);
        icaltime_adjust(&endTime, days, 0, 0, 0);
        icalproperty_set_dtend(end, endTime);
    }
    return true;
}

} // namespace

QByteArray merge(const QByteArray &server, const QByteArray &edited, const ScheduleEntry &before,
                 const ScheduleEntry &after)
{
    IcalComponentPtr serverRoot(icalparser_parse_string(server.constData()));
    IcalComponentPtr editedRoot(icalparser_parse_string(edited.constData()));
    icalcomponent *target = firstEvent(serverRoot.get());
    icalcomponent *source = firstEvent(editedRoot.get());
    // An edited text without an event gives the empty result too, not only a server text without
    // one.
    if (!target || !source)
        return {};

    // These are replaced as a set, so that none keeps wording from before the edit.
    if (before.text != after.text)
        replace(target, source, {ICAL_SUMMARY_PROPERTY, ICAL_DESCRIPTION_PROPERTY}, {IcsNames::Text});
    if (before.colorNumber != after.colorNumber)
        replace(target, source, {ICAL_COLOR_PROPERTY}, {IcsNames::Color});
    if (before.dateKey.text() != after.dateKey.text() || !sameKind(before, after)) {
        const QDate from = oneDate(before);
        const QDate to = oneDate(after);
        // The shift is the distance between the entry's two dates, for example 3 from 2024/3/5 to
        // 2024/3/8, applied to whatever start the server has. The target is touched only when both
        // dates are valid.
        const bool shifted =
            from.isValid() && to.isValid() && shiftByDays(target, static_cast<int>(from.daysTo(to)));
        // DURATION and RRULE are in the list so that an old length or rule does not stay beside
        // the new start.
        if (!shifted)
            replace(target, source,
                    {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DURATION_PROPERTY, ICAL_RRULE_PROPERTY},
                    {});
        replace(target, source, {}, {IcsNames::Key});
    }
    if (before.alarm != after.alarm) {
        // The entry holds one alarm, the first; the others stay.
        if (icalcomponent *alarm = icalcomponent_get_first_component(target, ICAL_VALARM_COMPONENT)) {
            icalcomponent_remove_component(target, alarm);
            icalcomponent_free(alarm);
        }
        // If the edited event has no alarm, the removal above is the whole change. A clone is
        // added because the original still belongs to the source tree.
        if (icalcomponent *alarm = icalcomponent_get_first_component(source, ICAL_VALARM_COMPONENT))
            icalcomponent_add_component(target, icalcomponent_new_clone(alarm));
        replace(target, source, {}, {IcsNames::Alarm});
    }
    replace(target, source, {ICAL_DTSTAMP_PROPERTY}, {});
    // SEQUENCE counts revisions, so 2 becomes 3; an event without one is not given one.
    if (icalproperty *sequence = icalcomponent_get_first_property(target, ICAL_SEQUENCE_PROPERTY))
        icalproperty_set_sequence(sequence, icalproperty_get_sequence(sequence) + 1);

    // The whole root is written, so time zones and other components beside the event are kept. The
    // _r variant returns a string the caller owns, and the byte array copies it before it is
    // released.
    IcalStringPtr text(icalcomponent_as_ical_string_r(serverRoot.get()));
    return QByteArray(text.get());
}

} // namespace EventMerge

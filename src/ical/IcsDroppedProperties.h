#pragma once

#include <libical/ical.h>

#include <QStringList>

// What an event says that an entry has no place for.
namespace IcsDroppedProperties {

// The properties of the event, by name with what they are, that carry
// something for the user and that no entry holds: DESCRIPTION (unless it is
// read as the text), LOCATION, ATTENDEE, URL and the like. Bookkeeping
// (UID, DTSTAMP, SEQUENCE, ...), what the reading takes (dates, rule,
// SUMMARY, COLOR), default values and other programs' X- properties are not
// named.
QStringList of(icalcomponent *event, bool descriptionIsText);

} // namespace IcsDroppedProperties

/*
 * Lists, for the message to the user, what an import of an event would lose. One pass over the
 * properties skips those that isSilent accepts, labels the others through meaningOf and keeps each
 * label once, in the event's order.
 */
#include "ical/IcsDroppedProperties.h"

#include <QByteArray>

using namespace Qt::StringLiterals;

namespace IcsDroppedProperties {

namespace {

// A kind not listed here counts as a loss, so a newly supported property must be added or it will
// be reported.
bool isSilent(icalproperty *p)
{
    switch (icalproperty_isa(p)) {
    case ICAL_UID_PROPERTY:
    case ICAL_DTSTAMP_PROPERTY:
    case ICAL_CREATED_PROPERTY:
    case ICAL_LASTMODIFIED_PROPERTY:
    case ICAL_SEQUENCE_PROPERTY:
    case ICAL_TRANSP_PROPERTY:
    case ICAL_STATUS_PROPERTY:
    case ICAL_DTSTART_PROPERTY:
    case ICAL_DTEND_PROPERTY:
    case ICAL_DURATION_PROPERTY:
    case ICAL_RRULE_PROPERTY:
    case ICAL_SUMMARY_PROPERTY:
    case ICAL_COLOR_PROPERTY:
    case ICAL_X_PROPERTY:
    case ICAL_XLICERROR_PROPERTY:
        return true;
    case ICAL_CLASS_PROPERTY:
        return icalproperty_get_class(p) == ICAL_CLASS_PUBLIC;
    // In iCalendar 0 means an undefined priority, so nothing is lost.
    case ICAL_PRIORITY_PROPERTY:
        return icalproperty_get_priority(p) == 0;
    default:
        return false;
    }
}

QString meaningOf(icalproperty_kind kind)
{
    switch (kind) {
    case ICAL_DESCRIPTION_PROPERTY:
        return u"説明"_s;
    case ICAL_LOCATION_PROPERTY:
        return u"場所"_s;
    case ICAL_ATTENDEE_PROPERTY:
        return u"出席者"_s;
    case ICAL_ORGANIZER_PROPERTY:
        return u"主催者"_s;
    case ICAL_CATEGORIES_PROPERTY:
        return u"分類"_s;
    case ICAL_COMMENT_PROPERTY:
        return u"コメント"_s;
    case ICAL_ATTACH_PROPERTY:
        return u"添付"_s;
    case ICAL_CONTACT_PROPERTY:
        return u"連絡先"_s;
    case ICAL_GEO_PROPERTY:
        return u"位置"_s;
    case ICAL_PRIORITY_PROPERTY:
        return u"優先度"_s;
    case ICAL_CLASS_PROPERTY:
        return u"公開の区分"_s;
    case ICAL_RESOURCES_PROPERTY:
        return u"設備"_s;
    // Empty makes the caller show the bare property name, as for URL.
    default:
        return {};
    }
}

} // namespace

QStringList of(icalcomponent *event, bool descriptionIsText)
{
    QStringList names;
    // libical keeps the position of this walk in the component, so the body must not start another
    // property walk on the same event.
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
        const icalproperty_kind kind = icalproperty_isa(p);
        // The event reader also passes true when the description only repeats the summary.
        if (isSilent(p) || (kind == ICAL_DESCRIPTION_PROPERTY && descriptionIsText))
            continue;
        const char *name = icalproperty_get_property_name(p);
        const QString meaning = meaningOf(kind);
        QString named = QString::fromLatin1(name ? name : "");
        if (!meaning.isEmpty())
            named = u"%1（%2）"_s.arg(meaning, named);
        // Three ATTENDEE lines give a single 出席者（ATTENDEE）.
        if (!names.contains(named))
            names << named;
    }
    return names;
}

} // namespace IcsDroppedProperties

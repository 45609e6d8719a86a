/*
 * Walks from one address to the event calendars behind it through a chain of PROPFIND requests,
 * and makes new calendars with MKCALENDAR. Discovery asks the start address first, then if need be
 * the principal it names, and last lists the calendar home. Every href is resolved against the
 * address reported by the answer that held it, so relative paths work at each step. No state is
 * kept between calls: what was found, or the reason for stopping, goes back in the returned
 * values.
 */
#include "caldav/CalDavDiscovery.h"

#include "caldav/DavXml.h"

#include <QUuid>

namespace CalDavDiscovery {

namespace {

const DavClient::Headers depth0{{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}};
const DavClient::Headers depth1{{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}};

// The client's own error text comes first; the HTTP status is named only when there is none.
QString failure(const DavResponse &response)
{
    if (!response.error.isEmpty())
        return response.error;
    return QStringLiteral("サーバーの応答: HTTP %1").arg(response.status);
}

bool isEventCalendar(const DavXml::Response &response)
{
    const DavXml::Property *type = response.find(DavXml::Dav, "resourcetype");
    // Plain collections fail here, among them the home itself, which a depth 1 listing returns
    // along with its members.
    if (!type || !type->marks.contains(QLatin1String("calendar")))
        return false;
    // A set naming only comp:VTODO, for example, is turned down, as it could take no events.
    const DavXml::Property *components = response.find(DavXml::CalDav, "supported-calendar-component-set");
    // A calendar that names no components holds them all.
    return !components || components->marks.isEmpty() ||
           components->marks.contains(QLatin1String("comp:VEVENT"));
}

Calendar calendarOf(const QUrl &base, const DavXml::Response &response)
{
    Calendar calendar;
    calendar.url = base.resolved(QUrl(response.href));
    if (const DavXml::Property *name = response.find(DavXml::Dav, "displayname"))
        calendar.displayName = name->text;
    if (calendar.displayName.isEmpty()) {
        // Skipping empty parts matters for the usual trailing slash: "/cal/work/" gives "work",
        // not an empty name. A bare "/" has no segments, so the whole address serves as the name.
        const QStringList segments = calendar.url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        calendar.displayName = segments.isEmpty() ? calendar.url.toString() : segments.last();
    }
    if (const DavXml::Property *color = response.find(DavXml::Apple, "calendar-color"))
        calendar.color = color->text;
    return calendar;
}

// Asked of both the start address and the home's members: one answer can show that the start is
// itself a calendar or where to go next, and it holds all that calendarOf reads.
const QList<QPair<const char *, const char *>> startProperties{
    {DavXml::Dav, "resourcetype"},         {DavXml::Dav, "current-user-principal"},
    {DavXml::CalDav, "calendar-home-set"}, {DavXml::Dav, "displayname"},
    {DavXml::Apple, "calendar-color"},     {DavXml::CalDav, "supported-calendar-component-set"},
};

} // namespace

Result discover(DavClient &client, const QUrl &start)
{
    Result result;
    const QByteArray startBody = DavXml::propfind(startProperties);

    // A bare server address: its well-known address leads to the principal.
    DavResponse first;
    if (start.path().isEmpty() || start.path() == QLatin1String("/")) {
        first = client.send("PROPFIND", start.resolved(QUrl(QStringLiteral("/.well-known/caldav"))),
                            startBody, depth0);
    }
    // Reached with nothing sent yet when the start has a path, and as the fallback when the
    // well-known address gave no multistatus. An error reported below is therefore that of the
    // start address itself.
    if (first.status != 207)
        first = client.send("PROPFIND", start, startBody, depth0);
    if (first.status != 207) {
        result.error = failure(first);
        result.untrustedCertificate = first.untrustedCertificate;
        return result;
    }
    const DavXml::Multistatus answer = DavXml::parse(first.body);
    if (!answer.ok || answer.responses.isEmpty()) {
        result.error = QStringLiteral("CalDAV サーバーの応答ではありません");
        return result;
    }
    const QUrl here = first.url;
    const DavXml::Response &self = answer.responses.first();
    // The user gave a calendar's own address: it is the only result, and principal and home stay
    // empty.
    if (isEventCalendar(self)) {
        result.ok = true;
        result.calendars.append(calendarOf(here, self));
        return result;
    }

    QUrl home;
    if (const DavXml::Property *set = self.find(DavXml::CalDav, "calendar-home-set");
        set && !set->hrefs.isEmpty())
        home = here.resolved(QUrl(set->hrefs.first()));
    if (const DavXml::Property *principal = self.find(DavXml::Dav, "current-user-principal");
        principal && !principal->hrefs.isEmpty())
        result.principal = here.resolved(QUrl(principal->hrefs.first()));

    // The extra request is needed only when the first answer did not name the home already.
    if (home.isEmpty() && result.principal.isValid()) {
        const DavResponse asked = client.send(
            "PROPFIND", result.principal, DavXml::propfind({{DavXml::CalDav, "calendar-home-set"}}), depth0);
        const DavXml::Multistatus homeAnswer = DavXml::parse(asked.body);
        for (const DavXml::Response &response : homeAnswer.responses) {
            if (const DavXml::Property *set = response.find(DavXml::CalDav, "calendar-home-set");
                set && !set->hrefs.isEmpty())
                home = asked.url.resolved(QUrl(set->hrefs.first()));
        }
    }
    if (home.isEmpty()) {
        result.error = QStringLiteral("カレンダーの置き場所 (calendar-home-set) が見つかりません");
        return result;
    }
    result.home = home;

    // Depth 1 covers the home and its direct members, so calendars nested deeper are not listed.
    const DavResponse listed = client.send("PROPFIND", home, DavXml::propfind(startProperties), depth1);
    if (listed.status != 207) {
        result.error = failure(listed);
        result.untrustedCertificate = listed.untrustedCertificate;
        return result;
    }
    // A list cut off on the way would name only some of the calendars.
    const DavXml::Multistatus members = DavXml::parse(listed.body);
    if (!members.ok) {
        result.error = QStringLiteral("カレンダーの一覧が途中で切れたか、読めません");
        return result;
    }
    for (const DavXml::Response &response : members.responses) {
        if (isEventCalendar(response))
            result.calendars.append(calendarOf(listed.url, response));
    }
    // A home without event calendars still counts as success, with an empty list.
    result.ok = true;
    return result;
}

QUrl createCalendar(DavClient &client, const QUrl &home, const QString &displayName, QString *error)
{
    QString path = home.path();
    // Without the slash the new name would run into the last segment: "/home/ann" plus "3f2a"
    // would give "/home/ann3f2a", outside the home.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    QUrl url = home;
    // A random UUID as the segment keeps calendars of the same display name apart and needs no
    // escaping.
    url.setPath(path + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('/'));
    const DavResponse made = client.send("MKCALENDAR", url, DavXml::mkcalendar(displayName),
                                         {{"Content-Type", "application/xml; charset=utf-8"}});
    if (made.status != 201) {
        if (error)
            *error = failure(made);
        return {};
    }
    return url;
}

} // namespace CalDavDiscovery

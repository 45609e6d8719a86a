#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The XML bodies of WebDAV and CalDAV, written with QXmlStreamWriter and read
// with QXmlStreamReader.
namespace DavXml {

inline constexpr char Dav[] = "DAV:";
inline constexpr char CalDav[] = "urn:ietf:params:xml:ns:caldav";
inline constexpr char CalendarServer[] = "http://calendarserver.org/ns/";
inline constexpr char Apple[] = "http://apple.com/ns/ical/";

// One property of a response, as much as the engine reads of it.
struct Property
{
    QString text;      // the text inside, trimmed
    QStringList hrefs; // <href> elements inside
    QStringList marks; // names of the elements inside; "comp:VEVENT" for a component
};

struct Response
{
    QString href;
    int status = 0; // the response's own status (sync-collection's removed members); 0 if none
    QHash<QString, Property> properties; // by "namespace|name", only those the server gave (200)

    const Property *find(const char *ns, const char *name) const;
};

struct Multistatus
{
    bool ok = false; // the body was a multistatus
    QList<Response> responses;
    QString syncToken;
};

Multistatus parse(const QByteArray &body);

// PROPFIND asking for these properties, each as {namespace, name}.
QByteArray propfind(const QList<QPair<const char *, const char *>> &properties);
// REPORT calendar-multiget of these hrefs, asking for the ETag and the data.
QByteArray multiget(const QStringList &hrefs);
// REPORT sync-collection from the token (empty for the first), asking for
// the ETag.
QByteArray syncCollection(const QString &token);
// MKCALENDAR of an event calendar with this display name.
QByteArray mkcalendar(const QString &displayName);

} // namespace DavXml

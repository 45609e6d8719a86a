/*
 * Reads multistatus answers by descending through one shared QXmlStreamReader, and writes the
 * request bodies. parse() passes each response element to readResponse(), which passes each
 * propstat to readPropstat(), which has readProperty() take the single properties. Each reader has
 * to stop on the end tag of the element it was called for, because its caller carries on from
 * there. The writers share startDocument() and leave the elements still open at the end to
 * writeEndDocument().
 */
#include "caldav/DavXml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace DavXml {

namespace {

// Keys use the namespace URI, not the prefix, since servers choose their own prefixes. The getetag
// property becomes "DAV:|getetag", the same form find() builds.
QString keyOf(QStringView ns, QStringView name)
{
    return ns.toString() + QLatin1Char('|') + name.toString();
}

int statusOf(const QString &line)
{
    // "HTTP/1.1 200 OK"
    const QStringList parts = line.simplified().split(QLatin1Char(' '));
    // "HTTP/1.1 404 Not Found" gives 404; a line with fewer than two words, or without a number in
    // second place, gives 0.
    return parts.size() >= 2 ? parts.at(1).toInt() : 0;
}

// Reads one property element whole; the reader stands on its start.
Property readProperty(QXmlStreamReader &xml)
{
    Property property;
    // The property's own element counts as 1, so the loop ends on its end tag; atEnd() also ends
    // it when the XML breaks off or is malformed.
    int depth = 1;
    QString text;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == QLatin1String("href") && xml.namespaceUri() == QLatin1String(Dav)) {
                // readElementText() consumes the end tag of the href as well, so the depth just
                // added is taken back here. The address goes into hrefs only, not into text or
                // marks.
                property.hrefs.append(xml.readElementText().trimmed());
                --depth;
                continue;
            }
            if (xml.name() == QLatin1String("comp"))
                property.marks.append(QLatin1String("comp:") +
                                      xml.attributes().value(QLatin1String("name")).toString());
            else
                property.marks.append(xml.name().toString());
        } else if (xml.isEndElement()) {
            --depth;
        } else if (xml.isCharacters()) {
            // The reader may deliver one text in several pieces, so they are joined; text inside
            // nested elements is joined in too.
            text += xml.text();
        }
    }
    property.text = text.trimmed();
    return property;
}

void readPropstat(QXmlStreamReader &xml, Response &response)
{
    // The properties are held back until the whole propstat is read, because its status usually
    // follows them. A group with 404 is then dropped, and find() returns null for its names.
    QHash<QString, Property> properties;
    int status = 0;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("prop")) {
            while (xml.readNextStartElement()) {
                // The key is built before readProperty() moves the reader on, after which name()
                // would belong to another token.
                const QString key = keyOf(xml.namespaceUri(), xml.name());
                properties.insert(key, readProperty(xml));
            }
        } else if (xml.name() == QLatin1String("status")) {
            status = statusOf(xml.readElementText());
        } else {
            // Skipping whole keeps the children of an unknown element from being taken for
            // children of the propstat.
            xml.skipCurrentElement();
        }
    }
    if (status >= 200 && status < 300)
        response.properties.insert(properties);
}

Response readResponse(QXmlStreamReader &xml)
{
    // Only a status directly under the response lands in its status field; those inside a propstat
    // are consumed by readPropstat().
    Response response;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("href"))
            response.href = xml.readElementText().trimmed();
        else if (xml.name() == QLatin1String("status"))
            response.status = statusOf(xml.readElementText());
        else if (xml.name() == QLatin1String("propstat"))
            readPropstat(xml, response);
        else
            xml.skipCurrentElement();
    }
    return response;
}

// Must run before the first start element, since the declarations are attached to the element
// written next.
void startDocument(QXmlStreamWriter &xml)
{
    xml.writeStartDocument();
    xml.writeNamespace(QLatin1String(Dav), QStringLiteral("d"));
    xml.writeNamespace(QLatin1String(CalDav), QStringLiteral("c"));
    xml.writeNamespace(QLatin1String(CalendarServer), QStringLiteral("cs"));
    xml.writeNamespace(QLatin1String(Apple), QStringLiteral("a"));
}

} // namespace

// The pointer leads into the response's own hash, so it holds only while the response lives and
// its properties stay unchanged.
const Property *Response::find(const char *ns, const char *name) const
{
    const auto it = properties.constFind(QLatin1String(ns) + QLatin1Char('|') + QLatin1String(name));
    return it == properties.constEnd() ? nullptr : &it.value();
}

Multistatus parse(const QByteArray &body)
{
    Multistatus result;
    QXmlStreamReader xml(body);
    // An empty body or an HTML error page ends here with ok still false.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("multistatus"))
        return result;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("response"))
            result.responses.append(readResponse(xml));
        else if (xml.name() == QLatin1String("sync-token"))
            result.syncToken = xml.readElementText().trimmed();
        else
            xml.skipCurrentElement();
    }
    // A body cut off midway leaves an error in the reader, so ok is false although the responses
    // read before it are in the list.
    result.ok = !xml.hasError();
    return result;
}

QByteArray propfind(const QList<QPair<const char *, const char *>> &properties)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    startDocument(xml);
    xml.writeStartElement(QLatin1String(Dav), QStringLiteral("propfind"));
    xml.writeStartElement(QLatin1String(Dav), QStringLiteral("prop"));
    for (const auto &[ns, name] : properties)
        xml.writeEmptyElement(QLatin1String(ns), QLatin1String(name));
    xml.writeEndDocument();
    return body;
}

QByteArray multiget(const QStringList &hrefs)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    startDocument(xml);
    xml.writeStartElement(QLatin1String(CalDav), QStringLiteral("calendar-multiget"));
    xml.writeStartElement(QLatin1String(Dav), QStringLiteral("prop"));
    xml.writeEmptyElement(QLatin1String(Dav), QStringLiteral("getetag"));
    xml.writeEmptyElement(QLatin1String(CalDav), QStringLiteral("calendar-data"));
    // Closes prop, so that the hrefs become its siblings under calendar-multiget. The writer
    // escapes them: an & in an href goes out as &amp;.
    xml.writeEndElement();
    for (const QString &href : hrefs)
        xml.writeTextElement(QLatin1String(Dav), QStringLiteral("href"), href);
    xml.writeEndDocument();
    return body;
}

QByteArray syncCollection(const QString &token)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    startDocument(xml);
    xml.writeStartElement(QLatin1String(Dav), QStringLiteral("sync-collection"));
    xml.writeTextElement(QLatin1String(Dav), QStringLiteral("sync-token"), token);
    // Level 1 asks for the direct members of the collection only, not for those of collections
    // below it.
    xml.writeTextElement(QLatin1String(Dav), QStringLiteral("sync-level"), QStringLiteral("1"));
    xml.writeStartElement(QLatin1String(Dav), QStringLiteral("prop"));
    xml.writeEmptyElement(QLatin1String(Dav), QStringLiteral("getetag"));
    xml.writeEndDocument();
    return body;
}

QByteArray mkcalendar(const QString &displayName)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    startDocument(xml);
    xml.writeStartElement(QLatin1String(CalDav), QStringLiteral("mkcalendar"));
    xml.writeStartElement(QLatin1String(Dav), QStringLiteral("set"));
    xml.writeStartElement(QLatin1String(Dav), QStringLiteral("prop"));
    xml.writeTextElement(QLatin1String(Dav), QStringLiteral("displayname"), displayName);
    xml.writeStartElement(QLatin1String(CalDav), QStringLiteral("supported-calendar-component-set"));
    xml.writeEmptyElement(QLatin1String(CalDav), QStringLiteral("comp"));
    // The attribute has to follow writeEmptyElement() at once, while that tag is still open for
    // attributes.
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VEVENT"));
    xml.writeEndDocument();
    return body;
}

} // namespace DavXml

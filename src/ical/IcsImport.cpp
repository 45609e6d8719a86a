#include "ical/IcsImport.h"

#include "ical/IcalPtr.h"
#include "ical/IcsEventReader.h"
#include "ical/IcsNames.h"
#include "ical/IcsText.h"
#include "schedule/KeyForms.h"
#include "schedule/ScheduleFile.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace IcsImport {

namespace {

bool allDigits(const QString &s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// What "the same key and text" means: the key's parts as numbers, so that
// leading zeros do not count, and a key kept as read exactly as it is.
QString identityOf(const ScheduleEntry &entry)
{
    QString key;
    if (entry.keptAsRead) {
        key = u"?"_s + entry.dateKey;
    } else {
        QStringList parts = KeyForms::toStored(entry).split(u'/');
        for (QString &part : parts) {
            if (allDigits(part))
                part = QString::number(part.toInt());
        }
        key = parts.join(u'/');
    }
    return key + u'\n' + entry.text;
}

struct Unplaced
{
    int position = 0;
    ScheduleEntry entry;
};

// An entry kept for this program only, read back by the file layer from its
// own record.
QList<Unplaced> unplacedOf(icalcomponent *calendar, QList<Omission> &omissions)
{
    QList<Unplaced> out;
    for (icalproperty *p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        const char *name = icalproperty_get_x_name(p);
        if (!name || qstricmp(name, IcsNames::Unplaced) != 0)
            continue;
        int position = std::numeric_limits<int>::max();
        for (icalparameter *q = icalproperty_get_first_parameter(p, ICAL_X_PARAMETER); q;
             q = icalproperty_get_next_parameter(p, ICAL_X_PARAMETER)) {
            const char *qName = icalparameter_get_xname(q);
            bool ok = false;
            const int value = QByteArray(icalparameter_get_xvalue(q)).toInt(&ok);
            if (qName && qstricmp(qName, IcsNames::Position) == 0 && ok && value >= 0)
                position = value;
        }
        const char *value = icalproperty_get_x(p);
        ScheduleTable one;
        ScheduleFile::loadFromBytes(one, IcsText::unescapeValue(QByteArray(value ? value : "")).toUtf8());
        bool any = false;
        one.forEachUsed([&](int, const ScheduleEntry &entry) {
            out << Unplaced{position, entry};
            any = true;
        });
        if (!any)
            omissions << Omission{QString::fromLatin1(IcsNames::Unplaced), u"読める予定がありません"_s};
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Unplaced &a, const Unplaced &b) { return a.position < b.position; });
    return out;
}

QString itemName(icalcomponent_kind kind)
{
    switch (kind) {
    case ICAL_VTODO_COMPONENT:
        return u"ToDo（VTODO）"_s;
    case ICAL_VJOURNAL_COMPONENT:
        return u"日誌（VJOURNAL）"_s;
    case ICAL_VFREEBUSY_COMPONENT:
        return u"空き時間（VFREEBUSY）"_s;
    default:
        return QString::fromLatin1(icalcomponent_kind_to_string(kind));
    }
}

// One VCALENDAR: its events in file order, the unplaced entries put back
// among them at their places.
void readCalendar(icalcomponent *calendar, QList<ScheduleEntry> &entries, QList<Omission> &omissions)
{
    for (icalproperty *p = icalcomponent_get_first_property(calendar, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_XLICERROR_PROPERTY)) {
        const char *text = icalproperty_get_xlicerror(p);
        omissions << Omission{u"読めない行"_s, QString::fromUtf8(text ? text : "")};
    }

    QList<ScheduleEntry> events;
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind == ICAL_VEVENT_COMPONENT) {
            IcsEventReader::Reading reading = IcsEventReader::read(c);
            events << reading.entries;
            omissions << reading.omissions;
        } else if (kind != ICAL_VTIMEZONE_COMPONENT) {
            const char *summary = icalcomponent_get_summary(c);
            omissions << Omission{
                itemName(kind) + (summary ? IcsEventReader::labelOf(QString::fromUtf8(summary)) : QString()),
                u"予定（VEVENT）ではないため取り込みません"_s};
        }
    }

    const QList<Unplaced> unplaced = unplacedOf(calendar, omissions);
    const qsizetype base = entries.size();
    qsizetype next = 0;
    for (const ScheduleEntry &event : events) {
        while (next < unplaced.size() && unplaced[next].position <= entries.size() - base)
            entries << unplaced[next++].entry;
        entries << event;
    }
    while (next < unplaced.size())
        entries << unplaced[next++].entry;
}

Result failure(const QString &error)
{
    Result r;
    r.error = error;
    return r;
}

bool startsLikeICalendar(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    static constexpr QByteArrayView begin("BEGIN:VCALENDAR");
    return bytes.size() - i >= begin.size() &&
           QByteArrayView(bytes.sliced(i, begin.size())).compare(begin, Qt::CaseInsensitive) == 0;
}

} // namespace

Result importInto(ScheduleTable &table, const QByteArray &bytes)
{
    if (!startsLikeICalendar(bytes))
        return failure(u"iCalendar のファイルではありません（BEGIN:VCALENDAR で始まっていません）。"_s);
    if (bytes.contains('\0'))
        return failure(u"iCalendar のファイルとして読めません（文字でないバイトがあります）。"_s);

    IcalComponentPtr root(icalparser_parse_string(bytes.constData()));
    if (!root)
        return failure(u"iCalendar のファイルとして読めません（途中で終わっているか、壊れています）。"_s);

    QList<icalcomponent *> calendars;
    const icalcomponent_kind rootKind = icalcomponent_isa(root.get());
    if (rootKind == ICAL_VCALENDAR_COMPONENT) {
        calendars << root.get();
    } else if (rootKind == ICAL_XROOT_COMPONENT) {
        for (icalcomponent *c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars << c;
    }
    if (calendars.isEmpty())
        return failure(u"iCalendar のファイルとして読めません（VCALENDAR がありません）。"_s);

    Result result;
    result.ok = true;
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8(bytes);
    if (utf8.hasError())
        result.omissions << Omission{u"ファイル"_s, u"UTF-8 として読めない文字があり、置き換えました"_s};

    QList<ScheduleEntry> entries;
    for (icalcomponent *calendar : calendars)
        readCalendar(calendar, entries, result.omissions);

    table.reserve(table.walkEnd() + entries.size() + 1);
    // Compared with the table as it was: equal entries within the file are
    // all added, so a table that held two of them gets both back.
    QSet<QString> present;
    table.forEachUsed([&present](int, const ScheduleEntry &entry) { present.insert(identityOf(entry)); });
    for (const ScheduleEntry &entry : entries) {
        const QString identity = identityOf(entry);
        if (present.contains(identity)) {
            ++result.alreadyPresent;
            continue;
        }
        table.append(entry);
        ++result.added;
    }
    return result;
}

} // namespace IcsImport

/*
 * Reads iCalendar bytes with libical and appends to the table the entries it does not hold yet.
 * The bytes are checked, prepared by IcsSource and parsed; then each VCALENDAR is walked into one
 * list of entries, events through IcsEventReader and entries without a day from this program's own
 * property, and only the finished list is compared with the table. A failure returns before the
 * table is touched. Partial losses of an event are held by its number until it is known whether
 * the event added something, while other omissions go straight into the result.
 */
#include "ical/IcsImport.h"

#include "ical/IcalPtr.h"
#include "ical/IcsEventReader.h"
#include "ical/IcsNames.h"
#include "ical/IcsSource.h"
#include "ical/IcsText.h"
#include "schedule/AlarmText.h"
#include "schedule/KeyForms.h"
#include "schedule/ScheduleFile.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace IcsImport {

namespace {

// False for an empty string, so that an empty part of a key stays empty instead of becoming 0;
// only ASCII digits count.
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
        // The mark keeps a key that was kept as read from matching a stored key spelled the same.
        key = u"?"_s + entry.dateKey;
    } else {
        QStringList parts = KeyForms::toStored(entry).split(u'/');
        // 1999/07/04 becomes 1999/7/4, while a part with letters, such as 2sun, stays as it is.
        for (QString &part : parts) {
            if (allDigits(part))
                part = QString::number(part.toInt());
        }
        key = parts.join(u'/');
    }
    return key + u'\n' + entry.text;
}

// position is the number of entries of the same calendar, events and unplaced ones together, that
// should stand before this one.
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
        // Stays in force when the position is missing, negative or no number: the entry then sorts
        // last and goes in after the events.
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
        QList<ScheduleEntry> records;
        one.forEachUsed([&records](int, const ScheduleEntry &entry) { records << entry; });
        // One record each, as the export writes them: a value of several is
        // no longer this program's own.
        if (records.size() != 1) {
            omissions << Omission{QString::fromLatin1(IcsNames::Unplaced),
                                  records.isEmpty()
                                      ? u"読める予定がありません"_s
                                      : u"予定が%1件入っているため取り込みません"_s.arg(records.size())};
            continue;
        }
        ScheduleEntry entry = records.first();
        if (!entry.alarm.isEmpty() && !AlarmText::readTime(entry.alarm)) {
            omissions << Omission{
                IcsEventReader::labelOf(entry.text),
                u"アラーム「%1」は時刻でないため、アラームなしにしました"_s.arg(entry.alarm),
                Omission::Kind::PartialLoss};
            entry.alarm.clear();
        }
        out << Unplaced{position, entry};
    }
    // Stable, so that entries with the same position keep the order of the file.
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

// An entry of the file, and the event it came from (-1: none).
struct Read
{
    ScheduleEntry entry;
    int event = -1;
};

// What is lost of each event that was taken, by the event: told only where
// the event added an entry, not where all of it was there already.
using LossesByEvent = QHash<int, QList<Omission>>;

// One VCALENDAR: its events in file order, the unplaced entries put back
// among them at their places.
void readCalendar(icalcomponent *calendar, QList<Read> &entries, QList<Omission> &omissions,
                  LossesByEvent &losses)
{
    // libical leaves an X-LIC-ERROR property where it could not read a line; those directly on the
    // calendar are passed on as omissions.
    for (icalproperty *p = icalcomponent_get_first_property(calendar, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(calendar, ICAL_XLICERROR_PROPERTY)) {
        const char *text = icalproperty_get_xlicerror(p);
        omissions << Omission{u"読めない行"_s, QString::fromUtf8(text ? text : "")};
    }

    QList<Read> events;
    // libical keeps the place of this walk in the calendar itself, so the loop must not start a
    // second walk over the calendar's components.
    for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind == ICAL_VEVENT_COMPONENT) {
            // The next free number: losses gets an entry for each event below, even one that lost
            // nothing, and is shared by all calendars of the file, so no number comes twice.
            const int event = int(losses.size());
            IcsEventReader::Reading reading = IcsEventReader::read(c);
            for (const ScheduleEntry &entry : reading.entries)
                events << Read{entry, event};
            QList<Omission> &lost = losses[event];
            // An omission of kind NotTaken is final at once; a partial loss waits until importInto
            // knows that the event added an entry.
            for (const Omission &o : reading.omissions)
                (o.kind == Omission::Kind::PartialLoss ? lost : omissions) << o;
        } else if (kind != ICAL_VTIMEZONE_COMPONENT) {
            const char *summary = icalcomponent_get_summary(c);
            omissions << Omission{
                itemName(kind) + (summary ? IcsEventReader::labelOf(QString::fromUtf8(summary)) : QString()),
                u"予定（VEVENT）ではないため取り込みません"_s};
        }
    }

    const QList<Unplaced> unplaced = unplacedOf(calendar, omissions);
    // Positions count within one calendar, so what earlier calendars added is taken off.
    const qsizetype base = entries.size();
    qsizetype next = 0;
    for (const Read &event : events) {
        // With events A and B and an unplaced entry U at position 1, U waits while the count is 0
        // and goes in once A is there: A, U, B.
        while (next < unplaced.size() && unplaced[next].position <= entries.size() - base)
            entries << Read{unplaced[next++].entry};
        entries << event;
    }
    while (next < unplaced.size())
        entries << Read{unplaced[next++].entry};
}

Result failure(const QString &error)
{
    Result r;
    r.error = error;
    return r;
}

// Skips a UTF-8 byte order mark, then blanks and line ends, and compares without regard to case;
// nothing after the name is looked at.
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

qsizetype Result::count(Omission::Kind kind) const
{
    return std::count_if(omissions.cbegin(), omissions.cend(),
                         [kind](const Omission &o) { return o.kind == kind; });
}

Result importInto(ScheduleTable &table, const QByteArray &bytes)
{
    if (!startsLikeICalendar(bytes))
        return failure(u"iCalendar のファイルではありません（BEGIN:VCALENDAR で始まっていません）。"_s);
    // The parser takes a C string and would stop at the first zero byte, dropping the rest in
    // silence.
    if (bytes.contains('\0'))
        return failure(u"iCalendar のファイルとして読めません（文字でないバイトがあります）。"_s);

    const IcsSource::Prepared source = IcsSource::prepare(bytes);
    if (!source.ok)
        return failure(source.error);
    IcalComponentPtr root(icalparser_parse_string(source.text.constData()));
    if (!root)
        return failure(u"iCalendar のファイルとして読めません（途中で終わっているか、壊れています）。"_s);

    // These pointers belong to root, which has to live until the last calendar has been read.
    QList<icalcomponent *> calendars;
    const icalcomponent_kind rootKind = icalcomponent_isa(root.get());
    if (rootKind == ICAL_VCALENDAR_COMPONENT) {
        calendars << root.get();
    } else if (rootKind == ICAL_XROOT_COMPONENT) {
        // libical wraps several top-level components in an XROOT, so a file with two VCALENDARs
        // arrives as one tree.
        for (icalcomponent *c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            calendars << c;
    }
    if (calendars.isEmpty())
        return failure(u"iCalendar のファイルとして読めません（VCALENDAR がありません）。"_s);

    Result result;
    result.ok = true;
    result.readAsShiftJis = source.readAsShiftJis;

    QList<Read> entries;
    LossesByEvent losses;
    for (icalcomponent *calendar : calendars)
        readCalendar(calendar, entries, result.omissions, losses);

    table.reserve(table.walkEnd() + entries.size() + 1);
    // Compared with the table as it was: equal entries within the file are
    // all added, so a table that held two of them gets both back.
    QSet<QString> present;
    table.forEachUsed([&present](int, const ScheduleEntry &entry) { present.insert(identityOf(entry)); });
    QSet<int> eventsAdded;
    for (const Read &read : entries) {
        if (present.contains(identityOf(read.entry))) {
            ++result.alreadyPresent;
            continue;
        }
        table.append(read.entry);
        ++result.added;
        // Unplaced entries insert -1, a number the loop over the events below does not ask for.
        eventsAdded.insert(read.event);
    }
    // Counted up by number, since a QHash has no order of its own and the losses are to follow the
    // file. One added entry is enough: an event over three days with two of them already present
    // still reports its losses.
    for (int event = 0; event < int(losses.size()); ++event) {
        if (eventsAdded.contains(event))
            result.omissions << losses.value(event);
    }
    return result;
}

} // namespace IcsImport

#include "caldav/CalDavSync.h"

#include "caldav/DavXml.h"
#include "caldav/EventMerge.h"
#include "caldav/EventText.h"

#include <QMultiHash>
#include <QSet>
#include <QUuid>

namespace {

const DavClient::Headers xmlDepth0{{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}};
const DavClient::Headers xmlDepth1{{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}};
// A multiget asks for this many events at most, so that no answer grows
// without bound.
constexpr int FetchBatch = 500;

QString failure(const char *what, const DavResponse &response)
{
    QString why = response.error;
    if (why.isEmpty()) {
        // A multistatus that does not parse came cut off, most often.
        why = response.ok() ? QStringLiteral("応答が途中で切れたか、読めません")
                            : QStringLiteral("HTTP %1").arg(response.status);
    }
    return QStringLiteral("%1: %2").arg(QLatin1String(what), why);
}

bool sameEntries(const QList<ScheduleEntry> &a, const QList<ScheduleEntry> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!EventText::sameEntry(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

} // namespace

CalDavSync::CalDavSync(DavClient &client, SyncStateStore &store, const QUrl &calendar)
    : m_client(client), m_store(store), m_calendar(calendar)
{
    QString path = m_calendar.path();
    if (!path.endsWith(QLatin1Char('/')))
        m_calendar.setPath(path + QLatin1Char('/'));
}

QString CalDavSync::hrefPath(const QString &href) const
{
    return m_calendar.resolved(QUrl(href)).path(QUrl::FullyEncoded);
}

QUrl CalDavSync::urlOf(const QString &href) const
{
    return m_calendar.resolved(QUrl(href));
}

CalDavSync::Listing CalDavSync::list(const SyncState &state, QString *error)
{
    Listing listing;
    const QString self = m_calendar.path(QUrl::FullyEncoded);
    if (!state.syncToken.isEmpty()) {
        const DavResponse answer =
            m_client.send("REPORT", m_calendar, DavXml::syncCollection(state.syncToken), xmlDepth0);
        const DavXml::Multistatus changes = DavXml::parse(answer.body);
        if (answer.status == 207 && changes.ok && !changes.syncToken.isEmpty()) {
            for (const DavXml::Response &response : changes.responses) {
                const QString href = hrefPath(response.href);
                if (href == self)
                    continue;
                if (response.status == 404)
                    listing.removed.append(href);
                else if (const DavXml::Property *etag = response.find(DavXml::Dav, "getetag"))
                    listing.etags.insert(href, etag->text.toUtf8());
            }
            listing.syncToken = changes.syncToken;
            listing.ctag = state.ctag;
            listing.ok = true;
            return listing;
        }
        if (answer.status == 0 || answer.status == 401) {
            *error = failure("sync-collection", answer);
            return listing;
        }
        // An expired token (403, 409), one the server does not know, or a
        // server without the report: everything is listed again below.
        listing.tokenRefused = true;
    }

    const DavResponse marks = m_client.send(
        "PROPFIND", m_calendar,
        DavXml::propfind({{DavXml::CalendarServer, "getctag"}, {DavXml::Dav, "sync-token"}}), xmlDepth0);
    if (marks.status != 207) {
        *error = failure("PROPFIND", marks);
        return listing;
    }
    for (const DavXml::Response &response : DavXml::parse(marks.body).responses) {
        if (const DavXml::Property *ctag = response.find(DavXml::CalendarServer, "getctag"))
            listing.ctag = ctag->text;
        if (const DavXml::Property *token = response.find(DavXml::Dav, "sync-token"))
            listing.syncToken = token->text;
    }
    if (!listing.ctag.isEmpty() && listing.ctag == state.ctag && state.syncToken.isEmpty()) {
        listing.unchanged = true;
        listing.ok = true;
        return listing;
    }

    const DavResponse all =
        m_client.send("PROPFIND", m_calendar, DavXml::propfind({{DavXml::Dav, "getetag"}}), xmlDepth1);
    const DavXml::Multistatus members = DavXml::parse(all.body);
    if (all.status != 207 || !members.ok) {
        *error = failure("PROPFIND", all);
        return listing;
    }
    for (const DavXml::Response &response : members.responses) {
        const QString href = hrefPath(response.href);
        if (href == self)
            continue;
        if (const DavXml::Property *etag = response.find(DavXml::Dav, "getetag"))
            listing.etags.insert(href, etag->text.toUtf8());
    }
    listing.complete = true;
    listing.ok = true;
    return listing;
}

bool CalDavSync::hasLostItsEvents(const SyncState &state, const Listing &listing)
{
    bool knewAny = false;
    for (const SyncedEvent &event : state.events) {
        if (event.etag.isEmpty())
            continue; // a create never confirmed may never have got there
        if (listing.etags.contains(event.href))
            return false;
        knewAny = true;
    }
    return knewAny;
}

QHash<QString, QPair<QByteArray, QByteArray>> CalDavSync::fetch(const QStringList &hrefs, QString *error)
{
    QHash<QString, QPair<QByteArray, QByteArray>> events;
    for (int from = 0; from < hrefs.size(); from += FetchBatch) {
        const QStringList batch = hrefs.mid(from, FetchBatch);
        const DavResponse answer = m_client.send("REPORT", m_calendar, DavXml::multiget(batch), xmlDepth1);
        const DavXml::Multistatus got = DavXml::parse(answer.body);
        if (answer.status != 207 || !got.ok) {
            *error = failure("calendar-multiget", answer);
            return events;
        }
        for (const DavXml::Response &response : got.responses) {
            const DavXml::Property *data = response.find(DavXml::CalDav, "calendar-data");
            const DavXml::Property *etag = response.find(DavXml::Dav, "getetag");
            if (data && etag)
                events.insert(hrefPath(response.href), {etag->text.toUtf8(), data->text.toUtf8()});
        }
    }
    return events;
}

bool CalDavSync::commitPulled()
{
    if (m_pendingPut.isEmpty() && m_pendingDrop.isEmpty() && !m_pendingMarks)
        return true;
    const bool ok =
        m_store.apply(m_pendingPut.values(), m_pendingDrop, m_pendingMarks ? &m_pendingToken : nullptr,
                      m_pendingMarks ? &m_pendingCtag : nullptr);
    if (ok) {
        m_pendingPut.clear();
        m_pendingDrop.clear();
        m_pendingMarks = false;
    }
    return ok;
}

CalDavSync::Report CalDavSync::run(ScheduleTable &table)
{
    Report report;
    const int requestsBefore = m_client.requestCount();
    // What an earlier run took into this same table is in it still; until
    // the store has it, no run can tell those entries from new ones.
    if (!commitPulled()) {
        report.error = m_store.error();
        return report;
    }
    // A run that fails leaves the table as it was and takes nothing in: the
    // caller may then save the table or not, and the next run pulls the
    // same events again. What it wrote to the server is in the store
    // already, and concerns only entries the table held before.
    const ScheduleTable before = table;
    auto finish = [&](const QString &error) {
        report.error = error;
        report.ok = error.isEmpty();
        report.requests = m_client.requestCount() - requestsBefore;
        if (!report.ok) {
            table = before;
            m_pendingPut.clear();
            m_pendingDrop.clear();
            m_pendingMarks = false;
            report.pulled = report.removedHere = 0;
            report.broughtBack.clear();
            report.conflicts.clear();
            report.untouched.clear(); // named by the run that completes
        }
        report.untrustedCertificate = report.ok ? QByteArray() : m_client.untrustedCertificate();
        return report;
    };

    SyncState state = m_store.load();
    const QString calendarName = m_calendar.toString();
    if (state.calendarUrl != calendarName) {
        // Another calendar was chosen: nothing known of the one before
        // holds for it, and the run is a first sync with it, the entries
        // here going up and its events coming in.
        if (!m_store.startAfresh(calendarName))
            return finish(m_store.error());
        state = SyncState();
        state.calendarUrl = calendarName;
    }

    QString error;
    const Listing listing = list(state, &error);
    if (!listing.ok)
        return finish(error);

    if (listing.tokenRefused && listing.complete && hasLostItsEvents(state, listing)) {
        // The server knows neither its own token nor any event it had: its
        // storage was lost or reset, as a user who deletes every event
        // there shows as removals since the token instead. Nothing on the
        // server was synced with this table any more, so the entries here
        // are not removed but go up again, as on a first sync.
        if (!m_store.apply({}, state.events.keys(), nullptr, nullptr))
            return finish(m_store.error());
        state.events.clear();
    }

    bool wrote = false; // the calendar was changed by this run
    // Which slots of the table are the entries of which synced event; each
    // entry is found by a hash of all it holds, so that many entries of one
    // text cost no more than as many of different texts.
    const int originalEnd = table.walkEnd();
    QHash<QString, QVector<int>> slotsByEntry;
    table.forEachUsed([&](int index, const ScheduleEntry &entry) {
        slotsByEntry[EventText::sameEntryKey(entry)].append(index);
    });
    QVector<bool> claimed(table.slotCount(), false);
    QHash<QString, QList<int>> slotsOf;
    for (const SyncedEvent &event : std::as_const(state.events)) {
        if (!event.held)
            continue;
        QList<int> slots;
        for (const ScheduleEntry &entry : event.entries) {
            const auto same = slotsByEntry.find(EventText::sameEntryKey(entry));
            if (same != slotsByEntry.end() && !same->isEmpty()) {
                claimed[same->last()] = true;
                slots.append(same->takeLast());
            }
        }
        // Any entry left keeps the event: removing one day of several is
        // no removal of the event.
        if (!slots.isEmpty())
            slotsOf.insert(event.href, slots);
    }
    // Edited here: an event of one entry none of which is left, and a new
    // entry of the same kind that keeps its text or its date.
    auto kindOf = [](const ScheduleEntry &e) {
        return QString(QLatin1Char(e.everyYear ? 'y' : '-')) + QLatin1Char(e.everyMonth ? 'm' : '-') +
               QString::number(e.weekNumber) + QLatin1Char('/') + QString::number(e.weekdayNumber) +
               QLatin1Char('/');
    };
    QHash<QString, QVector<int>> unclaimedByText;
    QHash<QString, QVector<int>> unclaimedByDate;
    table.forEachUsed([&](int index, const ScheduleEntry &entry) {
        if (claimed.at(index))
            return;
        unclaimedByText[kindOf(entry) + entry.text].append(index);
        unclaimedByDate[kindOf(entry) + entry.dateKey.text()].append(index);
    });
    // The last unclaimed slot under the key, or -1; slots claimed since
    // are dropped on the way, so each is looked at once.
    auto takeUnclaimed = [&](QHash<QString, QVector<int>> &slots, const QString &key) {
        const auto it = slots.find(key);
        if (it == slots.end())
            return -1;
        while (!it->isEmpty() && claimed.at(it->last()))
            it->removeLast();
        return it->isEmpty() ? -1 : it->takeLast();
    };
    QHash<QString, int> editedSlot;
    for (const SyncedEvent &event : std::as_const(state.events)) {
        if (!event.held || slotsOf.contains(event.href) || event.entries.size() != 1)
            continue;
        const ScheduleEntry &was = event.entries.first();
        int found = takeUnclaimed(unclaimedByText, kindOf(was) + was.text);
        if (found < 0)
            found = takeUnclaimed(unclaimedByDate, kindOf(was) + was.dateKey.text());
        if (found >= 0) {
            claimed[found] = true;
            editedSlot.insert(event.href, found);
        }
    }
    // An edit that cannot be written over its event goes up as an event of
    // its own.
    auto unclaimEdit = [&](const QString &href) {
        if (editedSlot.contains(href))
            claimed[editedSlot.take(href)] = false;
    };

    auto removeSlots = [&](const QString &href) {
        for (int index : slotsOf.value(href))
            table.remove(index);
        slotsOf.remove(href);
    };
    auto appendEntries = [&](const QList<ScheduleEntry> &entries) {
        for (const ScheduleEntry &entry : entries)
            table.append(entry);
    };

    // A create the server never confirmed (the connection broke) is made
    // again below when the server does not list it; listed, it is taken
    // as any other event. That it is not there is a matter of the store
    // and the server alone, so the store learns of it at once.
    QStringList unconfirmed;
    for (auto it = state.events.begin(); it != state.events.end();) {
        if (it->etag.isEmpty() && !listing.etags.contains(it.key())) {
            for (int index : slotsOf.value(it.key()))
                claimed[index] = false;
            slotsOf.remove(it.key());
            unconfirmed.append(it.key());
            it = state.events.erase(it);
        } else {
            ++it;
        }
    }
    if (!unconfirmed.isEmpty() && !m_store.apply({}, unconfirmed, nullptr, nullptr))
        return finish(m_store.error());

    // The server's side: what changed or went since the last sync.
    QStringList removed;
    QStringList changed;
    if (listing.complete) {
        for (auto it = state.events.constBegin(); it != state.events.constEnd(); ++it) {
            if (!listing.etags.contains(it.key()))
                removed.append(it.key());
        }
    } else {
        for (const QString &href : listing.removed) {
            if (state.events.contains(href))
                removed.append(href);
        }
    }
    for (auto it = listing.etags.constBegin(); it != listing.etags.constEnd(); ++it) {
        const auto known = state.events.constFind(it.key());
        if (known == state.events.constEnd() || known->etag != it.value())
            changed.append(it.key());
    }
    const auto fetched = fetch(changed, &error);
    if (!error.isEmpty())
        return finish(error);
    for (const QString &href : changed) {
        if (!fetched.contains(href) && state.events.contains(href))
            removed.append(href); // gone between the listing and the fetch
    }

    for (const QString &href : std::as_const(removed)) {
        if (slotsOf.contains(href)) {
            removeSlots(href);
            ++report.removedHere;
        }
        unclaimEdit(href); // deleted there, edited here: made again
        m_pendingDrop.append(href);
        state.events.remove(href);
    }

    // Takes the server's text of an event into the table, by the rules.
    auto take = [&](const QString &href, const QByteArray &etag, const QByteArray &ics) {
        const EventText::Reading reading = EventText::toEntries(ics);
        SyncedEvent event;
        const auto known = state.events.constFind(href);
        const bool wasKnown = known != state.events.constEnd();
        if (wasKnown)
            event = *known;
        event.href = href;
        event.etag = etag;
        event.ics = ics;
        if (!reading.held) {
            if (!wasKnown || event.held)
                report.untouched.append(reading.label.isEmpty() ? href : reading.label);
            // Changed there into what the table cannot hold: its entries
            // leave the table, the server's event is no longer touched, and
            // nothing of it is lost, as the server keeps it whole.
            if (slotsOf.contains(href)) {
                removeSlots(href);
                ++report.removedHere;
            }
            unclaimEdit(href);
            event.held = false;
            event.entries.clear();
        } else if (!wasKnown || !event.held) {
            appendEntries(reading.entries);
            ++report.pulled;
            event.held = true;
            event.entries = reading.entries;
        } else if (slotsOf.contains(href)) {
            if (!sameEntries(reading.entries, event.entries)) {
                removeSlots(href);
                appendEntries(reading.entries);
                ++report.pulled;
            }
            event.entries = reading.entries;
        } else if (editedSlot.contains(href) && reading.entries.size() == 1 &&
                   EventText::sameEntry(reading.entries.first(), table.at(editedSlot.value(href)))) {
            // The server holds the edit here already: this program wrote it,
            // and the answer was lost on the way.
            slotsOf.insert(href, {editedSlot.take(href)});
            event.entries = reading.entries;
        } else if (editedSlot.contains(href)) {
            // Changed on both sides: the server's version is taken, and the
            // edit here goes up as an event of its own.
            appendEntries(reading.entries);
            report.conflicts.append(reading.label);
            unclaimEdit(href);
            event.entries = reading.entries;
        } else {
            // Removed here, changed there: the server's change is kept.
            appendEntries(reading.entries);
            report.broughtBack.append(reading.label);
            event.entries = reading.entries;
        }
        m_pendingPut.insert(href, event);
        state.events.insert(href, event);
    };
    for (auto it = fetched.constBegin(); it != fetched.constEnd(); ++it)
        take(it.key(), it.value().first, it.value().second);

    // Removed here, unchanged there: deleted there, unless it changed since.
    const QSet<QString> fetchedHrefs(changed.cbegin(), changed.cend());
    const QList<SyncedEvent> events = state.events.values();
    for (const SyncedEvent &event : events) {
        if (!event.held || slotsOf.contains(event.href) || fetchedHrefs.contains(event.href))
            continue;
        wrote = true;
        if (editedSlot.contains(event.href)) {
            const ScheduleEntry now = table.at(editedSlot.value(event.href));
            const QByteArray mine = EventText::fromEntry(now, event.uid);
            const QByteArray merged = mine.isEmpty()
                                          ? QByteArray()
                                          : EventMerge::merge(event.ics, mine, event.entries.first(), now);
            if (merged.isEmpty()) {
                unclaimEdit(event.href);
                continue;
            }
            const DavResponse updated =
                m_client.send("PUT", urlOf(event.href), merged,
                              {{"If-Match", event.etag}, {"Content-Type", "text/calendar; charset=utf-8"}});
            if (updated.ok()) {
                SyncedEvent written = event;
                written.ics = merged;
                written.etag = updated.etag.isEmpty() ? QByteArrayLiteral("?") : updated.etag;
                written.entries = {now};
                if (!m_store.putEvent(written))
                    return finish(m_store.error());
                state.events.insert(written.href, written);
                ++report.updatedThere;
            } else if (updated.status == 412) {
                const auto again = fetch({event.href}, &error);
                if (!error.isEmpty())
                    return finish(error);
                if (again.contains(event.href)) {
                    take(event.href, again.value(event.href).first, again.value(event.href).second);
                } else {
                    unclaimEdit(event.href);
                    m_pendingDrop.append(event.href);
                    state.events.remove(event.href);
                }
            } else if (updated.status == 404) {
                unclaimEdit(event.href);
                if (!m_store.dropEvent(event.href))
                    return finish(m_store.error());
                state.events.remove(event.href);
            } else {
                return finish(failure("PUT", updated));
            }
            continue;
        }
        const DavResponse deleted =
            m_client.send("DELETE", urlOf(event.href), {}, {{"If-Match", event.etag}});
        if (deleted.ok() || deleted.status == 404) {
            if (!m_store.dropEvent(event.href))
                return finish(m_store.error());
            m_pendingPut.remove(event.href);
            state.events.remove(event.href);
            ++report.deletedThere;
        } else if (deleted.status == 412) {
            const auto again = fetch({event.href}, &error);
            if (!error.isEmpty())
                return finish(error);
            if (again.contains(event.href))
                take(event.href, again.value(event.href).first, again.value(event.href).second);
        } else {
            return finish(failure("DELETE", deleted));
        }
    }

    // New here: made on the server, each under a UID of its own. All are
    // recorded before any goes out, so that an answer lost to a broken
    // connection makes no second event on the next run (an unconfirmed
    // create is taken from the listing, or made again); confirmations are
    // written in batches, as a lost one costs only a fetch.
    auto newEvent = [&](const ScheduleEntry &entry) {
        SyncedEvent event;
        event.uid = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@kumomado");
        event.ics = EventText::fromEntry(entry, event.uid);
        event.href = m_calendar.path(QUrl::FullyEncoded) +
                     QString::fromLatin1(QUrl::toPercentEncoding(event.uid)) + QStringLiteral(".ics");
        event.held = true;
        event.entries = {entry};
        return event;
    };
    QList<SyncedEvent> creates;
    for (int index = 0; index < originalEnd; ++index) {
        const ScheduleEntry &entry = table.at(index);
        if (entry.isFree() || (index < claimed.size() && claimed.at(index)))
            continue;
        SyncedEvent event = newEvent(entry);
        if (!event.ics.isEmpty()) // an entry that falls on no day stays with this program
            creates.append(event);
    }
    if (!creates.isEmpty() && !m_store.apply(creates, {}, nullptr, nullptr))
        return finish(m_store.error());
    QList<SyncedEvent> confirmed;
    auto confirm = [&]() {
        const bool ok = m_store.apply(confirmed, {}, nullptr, nullptr);
        confirmed.clear();
        return ok;
    };
    for (SyncedEvent &event : creates) {
        wrote = true;
        DavResponse made =
            m_client.send("PUT", urlOf(event.href), event.ics,
                          {{"If-None-Match", "*"}, {"Content-Type", "text/calendar; charset=utf-8"}});
        if (made.status == 412) {
            // The name is taken already. By this very event, when an answer
            // was lost and the request went out again: then it is there.
            const auto there = fetch({event.href}, &error);
            if (!error.isEmpty()) {
                confirm();
                return finish(error);
            }
            const auto found = there.constFind(event.href);
            if (found != there.constEnd() && EventText::uidOf(found->second) == event.uid) {
                event.etag = found->first;
                event.ics = found->second;
                confirmed.append(event);
                state.events.insert(event.href, event);
                ++report.uploaded;
                continue;
            }
            // By another: the entry goes up under another UID.
            const SyncedEvent renamed = newEvent(event.entries.first());
            if (!m_store.apply({renamed}, {event.href}, nullptr, nullptr))
                return finish(m_store.error());
            event = renamed;
            made = m_client.send("PUT", urlOf(event.href), event.ics,
                                 {{"If-None-Match", "*"}, {"Content-Type", "text/calendar; charset=utf-8"}});
        }
        if (!made.ok()) {
            confirm();
            return finish(failure("PUT", made));
        }
        // Without an ETag in the answer the event is fetched on the next run.
        event.etag = made.etag.isEmpty() ? QByteArrayLiteral("?") : made.etag;
        confirmed.append(event);
        if (confirmed.size() >= FetchBatch && !confirm())
            return finish(m_store.error());
        state.events.insert(event.href, event);
        ++report.uploaded;
    }
    if (!confirm())
        return finish(m_store.error());

    m_pendingToken = listing.syncToken;
    m_pendingCtag = listing.ctag;
    if (wrote) {
        // The run wrote to the calendar, so the listing's marks are older than
        // its own writes; a server may leave an event made and removed since
        // a token out of the changes, so such a token is no longer kept.
        m_pendingToken = settledToken(listing.syncToken, state);
        m_pendingCtag.clear();
    }
    m_pendingMarks = true;
    return finish({});
}

QString CalDavSync::settledToken(const QString &token, const SyncState &state)
{
    if (token.isEmpty())
        return {};
    // The changes since the listing's token: when they are all this run's
    // own writes, the answer's token stands after them.
    const DavResponse answer = m_client.send("REPORT", m_calendar, DavXml::syncCollection(token), xmlDepth0);
    const DavXml::Multistatus changes = DavXml::parse(answer.body);
    if (answer.status != 207 || !changes.ok)
        return {};
    const QString self = m_calendar.path(QUrl::FullyEncoded);
    for (const DavXml::Response &response : changes.responses) {
        const QString href = hrefPath(response.href);
        if (href == self)
            continue;
        const auto known = state.events.constFind(href);
        if (response.status == 404) {
            if (known != state.events.constEnd())
                return {};
            continue;
        }
        const DavXml::Property *etag = response.find(DavXml::Dav, "getetag");
        if (known == state.events.constEnd() || !etag || known->etag != etag->text.toUtf8())
            return {};
    }
    return changes.syncToken;
}

#pragma once

#include "caldav/DavClient.h"
#include "caldav/SyncStateStore.h"
#include "schedule/ScheduleTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// One two-way sync of the schedule table with one calendar.
//
// What the server had at the last sync is in the store; what the table had
// is the entries stored with each event. From the two:
// - a new entry here is created on the server (If-None-Match: *);
// - an entry edited here is written over its event (If-Match), replacing
//   only what the entry holds (EventMerge); changed on both sides, the
//   server's version comes here and the edit goes up as a new event;
//   deleted there, the edit is made again;
// - an entry removed here is deleted there (If-Match), unless the event was
//   changed there meanwhile: then it is kept and brought back here, reported;
// - an event new or changed there comes into the table; removed there, its
//   entries leave the table;
// - an event the table cannot hold (a weekly rule, ...) stays untouched on
//   the server and is reported once;
// - a server that lost its storage (it takes the stored token no more and
//   lists none of the events it had) gets the entries again, as on a first
//   sync, rather than their leaving the table.
// A 412 on a write means the event changed in between: it is fetched and
// the rules above run again with what the server now has, in which a write
// of this run whose answer was lost (and which Qt Network sent again) shows
// as done.
//
// The run changes the table; the store learns at once of what was written to
// the server, and of what came into the table only through commitPulled(),
// which the caller calls after saving Cal.ini, so that a crash in between
// pulls the same events again rather than taking them as removed here. A run
// that fails (the connection lost, a server error) leaves the table as it
// was and has nothing for commitPulled(); the next run carries on from what
// the store holds.
class CalDavSync
{
public:
    struct Report
    {
        bool ok = false;
        QString error;           // why the run stopped, for the user
        int uploaded = 0;        // events made on the server
        int updatedThere = 0;    // events edited here, written over the server's
        int deletedThere = 0;    // events deleted on the server
        int pulled = 0;          // events new or changed there, taken into the table
        int removedHere = 0;     // events removed there, their entries removed here
        QStringList broughtBack; // removed here but changed there: back in the table
        QStringList conflicts;   // changed on both sides: the server's kept, the edit made anew
        QStringList untouched;   // events the table cannot hold, named once
        int requests = 0;        // HTTP requests of the run
        // The SHA-256 of the server's certificate when the run stopped
        // because it did not verify, for the user to accept.
        QByteArray untrustedCertificate;
    };

    CalDavSync(DavClient &client, SyncStateStore &store, const QUrl &calendar);

    Report run(ScheduleTable &table);
    // Records what run() took into the table; false when the store failed.
    bool commitPulled();

private:
    struct Listing
    {
        bool ok = false;
        bool complete = false;            // every event of the calendar is listed, not only changes
        QHash<QString, QByteArray> etags; // href -> ETag of events new or changed, or all
        QStringList removed;              // hrefs gone (sync-collection only)
        QString syncToken;
        QString ctag;
        bool unchanged = false;
        bool tokenRefused = false; // the stored sync token was not taken
    };
    Listing list(const SyncState &state, QString *error);
    static bool hasLostItsEvents(const SyncState &state, const Listing &listing);
    QHash<QString, QPair<QByteArray, QByteArray>> fetch(const QStringList &hrefs, QString *error);
    QString settledToken(const QString &token, const SyncState &state);
    QString hrefPath(const QString &href) const;
    QUrl urlOf(const QString &href) const;

    DavClient &m_client;
    SyncStateStore &m_store;
    QUrl m_calendar;
    QHash<QString, SyncedEvent> m_pendingPut; // by href
    QStringList m_pendingDrop;
    QString m_pendingToken;
    QString m_pendingCtag;
    bool m_pendingMarks = false;
};

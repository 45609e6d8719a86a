#pragma once

#include "schedule/ScheduleEntry.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

struct sqlite3;

// What the engine knows of one event on the server.
struct SyncedEvent
{
    QString href; // the event's path on the server, its key here
    QString uid;
    QByteArray etag;              // empty while a create is not known to have reached the server
    QByteArray ics;               // the server's text of the event when last synced
    bool held = true;             // false: an event the table cannot hold, left untouched
    QList<ScheduleEntry> entries; // the entries as last synced
};

struct SyncState
{
    QString calendarUrl;
    QString syncToken;
    QString ctag;
    QHash<QString, SyncedEvent> events; // by href
};

// The sync state beside Cal.ini, in SQLite: each change is one transaction,
// written with a rollback journal and full syncs, so that a crash leaves
// either the state before it or the state after it, never a mix.
class SyncStateStore
{
public:
    SyncStateStore() = default;
    ~SyncStateStore();
    SyncStateStore(const SyncStateStore &) = delete;
    SyncStateStore &operator=(const SyncStateStore &) = delete;

    // Opens or creates the store; false with error() set when it cannot.
    bool open(const QString &path);
    QString error() const { return m_error; }

    SyncState load();

    // Each applies in one transaction; false when it could not be written.
    bool putEvent(const SyncedEvent &event);
    bool dropEvent(const QString &href);
    bool setMarks(const QString &calendarUrl, const QString &syncToken, const QString &ctag);
    // Forgets every event and mark and keeps the calendar's address: what
    // is known of one calendar means nothing for another.
    bool startAfresh(const QString &calendarUrl);
    // Several changes as one transaction.
    bool apply(const QList<SyncedEvent> &put, const QStringList &dropped, const QString *syncToken,
               const QString *ctag);

private:
    bool exec(const char *sql);
    bool inTransaction(const std::function<bool()> &steps);
    bool writeEvent(const SyncedEvent &event);
    bool deleteEvent(const QString &href);
    bool writeMeta(const char *key, const QString &value);
    bool fail();

    sqlite3 *m_db = nullptr;
    QString m_error;
};

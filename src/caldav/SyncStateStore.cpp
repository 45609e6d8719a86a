/*
 * Keeps the sync state in three SQLite tables: named marks, one row per event, and the numbered
 * entries of each event. Call open first; load then rebuilds the whole state in memory, and the
 * public writers change the tables. Every public writer runs its steps through inTransaction,
 * while writeEvent, deleteEvent and writeMeta do the row work and rely on that surrounding
 * transaction. Failures travel up as false, with the text of the first one kept in m_error.
 */
#include "caldav/SyncStateStore.h"

#include <sqlite3.h>

#include <memory>

namespace {

struct StatementDeleter
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Gives a null Statement when the SQL does not compile, so callers test it before use. Only the
// first statement of the text is compiled; texts with several go through exec.
Statement prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because bytes is gone when
    // this function returns.
    sqlite3_bind_text(statement, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void bindBlob(sqlite3_stmt *statement, int index, const QByteArray &bytes)
{
    // An empty array is bound as a blob of length zero and not as NULL, since constData still
    // points at a terminator. The NOT NULL etag column depends on this, as an event may have an
    // empty etag.
    sqlite3_bind_blob(statement, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// The pointer from SQLite is good only until the next step or finalize, so the text is copied into
// a QString at once.
QString textAt(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

QByteArray blobAt(sqlite3_stmt *statement, int column)
{
    return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                      sqlite3_column_bytes(statement, column));
}

// No foreign key ties entries to events, so code that removes an event has to clear both tables.
// IF NOT EXISTS leaves a table that is already there untouched: a column added here would not
// appear in an existing store.
constexpr const char *Schema = R"sql(
CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS events(href TEXT PRIMARY KEY, uid TEXT NOT NULL, etag BLOB NOT NULL,
  ics BLOB NOT NULL, held INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS entries(href TEXT NOT NULL, position INTEGER NOT NULL,
  date_key TEXT NOT NULL, week INTEGER NOT NULL, weekday INTEGER NOT NULL,
  every_year INTEGER NOT NULL, every_month INTEGER NOT NULL, text TEXT NOT NULL,
  color INTEGER NOT NULL, alarm TEXT NOT NULL, PRIMARY KEY(href, position));
)sql";

} // namespace

SyncStateStore::~SyncStateStore()
{
    // Closing works only once all statements are finalized; they are locals of the methods, so
    // none is left by now. A null handle is accepted.
    sqlite3_close(m_db);
}

// Call it right after the failing SQLite call, as sqlite3_errmsg tells of the latest call on the
// connection. It returns false so that callers can return its result directly.
bool SyncStateStore::fail()
{
    m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no store");
    return false;
}

// Runs all statements of the text in turn and stops at the first that fails.
bool SyncStateStore::exec(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK || fail();
}

bool SyncStateStore::open(const QString &path)
{
    // SQLite normally sets the handle even when opening fails, which lets fail read the message
    // from it; the destructor closes it in either case.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        return fail();
    // A lock held by another connection is waited for up to 5 seconds before a call fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
    return exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;") && exec(Schema);
}

// Without an open store the state comes back empty. A query that cannot be prepared is passed
// over, leaving its part of the state empty.
SyncState SyncStateStore::load()
{
    SyncState state;
    if (!m_db)
        return state;
    Statement meta = prepare(m_db, "SELECT name, value FROM meta");
    while (meta && sqlite3_step(meta.get()) == SQLITE_ROW) {
        const QString name = textAt(meta.get(), 0);
        const QString value = textAt(meta.get(), 1);
        if (name == QLatin1String("calendar"))
            state.calendarUrl = value;
        else if (name == QLatin1String("token"))
            state.syncToken = value;
        else if (name == QLatin1String("ctag"))
            state.ctag = value;
    }
    // Events are read before entries, because each entry is appended to an event already in the
    // hash.
    Statement events = prepare(m_db, "SELECT href, uid, etag, ics, held FROM events");
    while (events && sqlite3_step(events.get()) == SQLITE_ROW) {
        SyncedEvent event;
        event.href = textAt(events.get(), 0);
        event.uid = textAt(events.get(), 1);
        event.etag = blobAt(events.get(), 2);
        event.ics = blobAt(events.get(), 3);
        event.held = sqlite3_column_int(events.get(), 4) != 0;
        state.events.insert(event.href, event);
    }
    // Ordering by position restores each event's list in the order in which writeEvent stored it.
    Statement entries = prepare(m_db, "SELECT href, date_key, week, weekday, every_year, every_month, "
                                      "text, color, alarm FROM entries ORDER BY href, position");
    while (entries && sqlite3_step(entries.get()) == SQLITE_ROW) {
        const auto it = state.events.find(textAt(entries.get(), 0));
        // A row whose event is not in the hash has nowhere to go and is skipped.
        if (it == state.events.end())
            continue;
        ScheduleEntry entry;
        entry.dateKey = DateKey(textAt(entries.get(), 1));
        entry.weekNumber = sqlite3_column_int(entries.get(), 2);
        entry.weekdayNumber = sqlite3_column_int(entries.get(), 3);
        entry.everyYear = sqlite3_column_int(entries.get(), 4) != 0;
        entry.everyMonth = sqlite3_column_int(entries.get(), 5) != 0;
        entry.text = textAt(entries.get(), 6);
        entry.colorNumber = sqlite3_column_int(entries.get(), 7);
        entry.alarm = textAt(entries.get(), 8);
        it->entries.append(entry);
    }
    return state;
}

// Deleting an href that is not stored succeeds too, since a DELETE matching no row also ends in
// SQLITE_DONE. That is what lets writeEvent call it for new events.
bool SyncStateStore::deleteEvent(const QString &href)
{
    for (const char *sql : {"DELETE FROM events WHERE href = ?1", "DELETE FROM entries WHERE href = ?1"}) {
        Statement statement = prepare(m_db, sql);
        if (!statement)
            return fail();
        bindText(statement.get(), 1, href);
        if (sqlite3_step(statement.get()) != SQLITE_DONE)
            return fail();
    }
    return true;
}

bool SyncStateStore::writeEvent(const SyncedEvent &event)
{
    // The old rows go first, so an event that shrinks from three entries to one leaves no rows
    // behind at positions 1 and 2. This also keeps the plain INSERTs below from meeting an
    // existing key.
    if (!deleteEvent(event.href))
        return false;
    Statement row =
        prepare(m_db, "INSERT INTO events(href, uid, etag, ics, held) VALUES(?1, ?2, ?3, ?4, ?5)");
    if (!row)
        return fail();
    bindText(row.get(), 1, event.href);
    bindText(row.get(), 2, event.uid);
    bindBlob(row.get(), 3, event.etag);
    bindBlob(row.get(), 4, event.ics);
    sqlite3_bind_int(row.get(), 5, event.held ? 1 : 0);
    if (sqlite3_step(row.get()) != SQLITE_DONE)
        return fail();
    Statement entry = prepare(m_db, "INSERT INTO entries(href, position, date_key, week, weekday, "
                                    "every_year, every_month, text, color, alarm) "
                                    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    if (!entry)
        return fail();
    for (int i = 0; i < event.entries.size(); ++i) {
        const ScheduleEntry &e = event.entries.at(i);
        // A statement that has been stepped must be reset before it takes new values. Bindings
        // outlive a reset, so all ten are set again on every pass; a column added to the INSERT
        // needs its own bind here.
        sqlite3_reset(entry.get());
        bindText(entry.get(), 1, event.href);
        sqlite3_bind_int(entry.get(), 2, i);
        bindText(entry.get(), 3, e.dateKey.text());
        sqlite3_bind_int(entry.get(), 4, e.weekNumber);
        sqlite3_bind_int(entry.get(), 5, e.weekdayNumber);
        sqlite3_bind_int(entry.get(), 6, e.everyYear ? 1 : 0);
        sqlite3_bind_int(entry.get(), 7, e.everyMonth ? 1 : 0);
        bindText(entry.get(), 8, e.text);
        sqlite3_bind_int(entry.get(), 9, e.colorNumber);
        bindText(entry.get(), 10, e.alarm);
        if (sqlite3_step(entry.get()) != SQLITE_DONE)
            return fail();
    }
    return true;
}

bool SyncStateStore::writeMeta(const char *key, const QString &value)
{
    Statement statement = prepare(m_db, "INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)");
    if (!statement)
        return fail();
    // SQLITE_STATIC means the key is not copied, so it must outlive the statement; the callers
    // pass string literals.
    sqlite3_bind_text(statement.get(), 1, key, -1, SQLITE_STATIC);
    bindText(statement.get(), 2, value);
    return sqlite3_step(statement.get()) == SQLITE_DONE || fail();
}

// The token and ctag rows are deleted and not written again, so the next load gives both as empty.
bool SyncStateStore::startAfresh(const QString &calendarUrl)
{
    return inTransaction([&] {
        return exec("DELETE FROM entries; DELETE FROM events; DELETE FROM meta;") &&
               writeMeta("calendar", calendarUrl);
    });
}

// Puts run before drops, so an href in both lists ends up removed, and of two puts with one href
// the later stays. A null mark pointer leaves the stored mark alone, while a pointer to an empty
// string overwrites it. As the marks share the transaction with the events, a new token is never
// stored without the changes it covers.
bool SyncStateStore::apply(const QList<SyncedEvent> &put, const QStringList &dropped,
                           const QString *syncToken, const QString *ctag)
{
    return inTransaction([&] {
        bool ok = true;
        for (const SyncedEvent &event : put)
            ok = ok && writeEvent(event);
        for (const QString &href : dropped)
            ok = ok && deleteEvent(href);
        if (syncToken)
            ok = ok && writeMeta("token", *syncToken);
        if (ctag)
            ok = ok && writeMeta("ctag", *ctag);
        return ok;
    });
}

bool SyncStateStore::putEvent(const SyncedEvent &event)
{
    return apply({event}, {}, nullptr, nullptr);
}

bool SyncStateStore::dropEvent(const QString &href)
{
    return apply({}, {href}, nullptr, nullptr);
}

bool SyncStateStore::setMarks(const QString &calendarUrl, const QString &syncToken, const QString &ctag)
{
    return inTransaction([&] {
        return writeMeta("calendar", calendarUrl) && writeMeta("token", syncToken) && writeMeta("ctag", ctag);
    });
}

// All of it or nothing: a failed step rolls back, keeping the step's error
// rather than the rollback's.
bool SyncStateStore::inTransaction(const std::function<bool()> &steps)
{
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
    // halfway through the steps. SQLite refuses a BEGIN inside a transaction, so steps must use
    // the private writers and not putEvent or apply.
    if (!m_db || !exec("BEGIN IMMEDIATE"))
        return false;
    if (!steps()) {
        const QString why = m_error;
        exec("ROLLBACK");
        m_error = why;
        return false;
    }
    return exec("COMMIT");
}

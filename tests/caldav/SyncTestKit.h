#pragma once

#include "caldav/CalDavSync.h"
#include "caldav/DavClient.h"
#include "caldav/SyncStateStore.h"
#include "schedule/ScheduleTable.h"

#include <QDebug>
#include <QProcess>
#include <QStringList>
#include <QUrl>

// What the sync engine's tests share: the other device, and the table and
// a run seen as the program sees them. Each test target gives OTHER_DEVICE
// (the script) and SYSTEM_PYTHON3 (the interpreter that has python3-caldav).
namespace SyncTestKit {

// Runs the other device on a calendar: its standard output, or "FAILED".
inline QByteArray otherDevice(const QUrl &calendar, const QString &user, const QString &password,
                              const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(SYSTEM_PYTHON3), QStringList{QStringLiteral(OTHER_DEVICE), arguments.first(),
                                                              calendar.toString(), user, password} +
                                                      arguments.mid(1));
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        return "FAILED";
    }
    return process.readAllStandardOutput();
}

// "date text" of each entry, sorted.
inline QStringList texts(const ScheduleTable &table)
{
    QStringList list;
    table.forEachUsed(
        [&](int, const ScheduleEntry &e) { list.append(e.dateKey.text() + QLatin1Char(' ') + e.text); });
    list.sort();
    return list;
}

inline ScheduleTable tableOf(const QList<ScheduleEntry> &entries)
{
    ScheduleTable table;
    table.resetToEmpty();
    for (const ScheduleEntry &entry : entries)
        table.append(entry);
    return table;
}

// The slot of the (last) entry with this text, or -1.
inline int indexOf(const ScheduleTable &table, const QString &text)
{
    int found = -1;
    table.forEachUsed([&](int index, const ScheduleEntry &e) {
        if (e.text == text)
            found = index;
    });
    return found;
}

// One sync as the program runs it: the run, then the store told that the
// table was saved.
inline CalDavSync::Report syncOnce(DavClient &client, const QString &storePath, const QUrl &calendar,
                                   ScheduleTable &table)
{
    SyncStateStore store;
    if (!store.open(storePath))
        return {};
    CalDavSync engine(client, store, calendar);
    CalDavSync::Report report = engine.run(table);
    if (report.ok && !engine.commitPulled())
        report.ok = false;
    return report;
}

} // namespace SyncTestKit

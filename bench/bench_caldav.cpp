// Times the CalDAV sync against a Radicale started here on localhost with
// temporary storage, each figure with its number of requests:
//
//   bench_caldav [calendar size, 10000] [upload size, 2000; 0 for none]
//                [--texts N, 10] [--durable]
//
// (a) A calendar of that many events, put on the server in one request
//     (Radicale takes a whole calendar by a PUT on the collection), is
//     pulled into an empty table, and then synced unchanged.
// (b) The first upload of a table of that many entries to an empty
//     calendar, with the time of each thousand PUTs: Radicale checks a new
//     event's UID against every event of the calendar, so each PUT costs
//     more than the one before, whatever the client does.
//
// The server's storage is in memory (where syncing it to disk costs nothing)
// unless --durable, so that the figures are the client's and Radicale's work
// rather than the disk's. Entries share ten texts (or N), so that matching
// entries to events meets many entries of one text.

#include "../tests/caldav/DavServer.h"
#include "caldav/CalDavDiscovery.h"
#include "caldav/CalDavSync.h"
#include "caldav/DavXml.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

QDate dayOf(int i)
{
    return QDate(2000, 1, 1).addDays(i);
}

int textCount = 10;

QString textOf(int i)
{
    return QStringLiteral("定例 %1").arg(i % textCount);
}

QUrl makeCalendar(DavClient &client, const QUrl &root)
{
    const CalDavDiscovery::Result found = CalDavDiscovery::discover(client, root);
    QString error;
    const QUrl calendar =
        CalDavDiscovery::createCalendar(client, found.home, QStringLiteral("Kumomado"), &error);
    if (!calendar.isValid())
        std::fprintf(stderr, "no calendar: %s %s\n", qPrintable(found.error), qPrintable(error));
    return calendar;
}

bool putWholeCalendar(DavClient &client, const QUrl &calendar, int count)
{
    QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n";
    for (int i = 0; i < count; ++i) {
        ics += "BEGIN:VEVENT\r\nUID:seed-" + QByteArray::number(i) +
               "@bench\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:" +
               dayOf(i).toString(QStringLiteral("yyyyMMdd")).toLatin1() +
               "\r\nSUMMARY:" + textOf(i).toUtf8() + "\r\nEND:VEVENT\r\n";
    }
    ics += "END:VCALENDAR\r\n";
    const DavResponse put =
        client.send("PUT", calendar, ics, {{"Content-Type", "text/calendar; charset=utf-8"}});
    if (!put.ok())
        std::fprintf(stderr, "the calendar did not go up: HTTP %d %s\n", put.status, qPrintable(put.error));
    return put.ok();
}

// Processor time of this process alone, the server's not counted.
long long clientCpuMs()
{
    return static_cast<long long>(std::clock()) * 1000 / CLOCKS_PER_SEC;
}

CalDavSync::Report timedRun(CalDavSync &engine, ScheduleTable &table, const char *what, int count)
{
    QElapsedTimer timer;
    timer.start();
    const long long cpuBefore = clientCpuMs();
    CalDavSync::Report report = engine.run(table);
    engine.commitPulled();
    std::printf("%-24s %6d entries: %5d requests, %8lld ms (client's processor %6lld ms), %d pulled, "
                "%d uploaded%s%s\n",
                what, count, report.requests, static_cast<long long>(timer.elapsed()),
                clientCpuMs() - cpuBefore, report.pulled, report.uploaded,
                report.ok ? "" : ", failed: ", qPrintable(report.error));
    std::fflush(stdout);
    return report;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool durable = arguments.removeAll(QStringLiteral("--durable")) > 0;
    if (const int at = arguments.indexOf(QStringLiteral("--texts")); at >= 0) {
        textCount = std::max(1, arguments.value(at + 1).toInt());
        arguments.remove(at, std::min(2, static_cast<int>(arguments.size()) - at));
    }
    const int calendarSize = arguments.value(0, QStringLiteral("10000")).toInt();
    const int uploadSize = arguments.value(1, QStringLiteral("2000")).toInt();

    DavServer server(DavServer::Kind::Radicale,
                     durable ? DavServer::Storage::Durable : DavServer::Storage::Fast);
    if (!server.start()) {
        std::fprintf(stderr, "Radicale did not start: %s\n", qPrintable(server.error()));
        return 1;
    }
    std::printf("Radicale, storage %s; entries of %d texts\n",
                durable ? "on disk, synced" : "in memory (/dev/shm)", textCount);
    DavClient client({server.root(), server.user(), server.password()}, 600000);
    QTemporaryDir home;

    // (a) A large calendar: pulled once, then unchanged.
    {
        const QUrl calendar = makeCalendar(client, server.root());
        QElapsedTimer timer;
        timer.start();
        if (!calendar.isValid() || !putWholeCalendar(client, calendar, calendarSize))
            return 1;
        std::printf("%-24s %6d events: %8lld ms (Radicale alone)\n", "calendar put whole", calendarSize,
                    static_cast<long long>(timer.elapsed()));
        ScheduleTable table;
        table.resetToEmpty();
        table.reserve(calendarSize + 2);
        SyncStateStore store;
        store.open(home.filePath(QStringLiteral("pulled.sqlite")));
        CalDavSync engine(client, store, calendar);
        timedRun(engine, table, "first sync, pulled", calendarSize);
        timedRun(engine, table, "unchanged", calendarSize);
        const CalDavSync::Report unchanged = timedRun(engine, table, "unchanged again", calendarSize);
        // The same request alone, for the share of the server in the
        // figure above.
        const SyncState state = store.load();
        timer.restart();
        const DavResponse alone =
            client.send("REPORT", calendar, DavXml::syncCollection(state.syncToken),
                        {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}});
        std::printf("%-24s %6d events: %5d requests, %8lld ms (HTTP %d), of the %d above\n",
                    "the server alone", calendarSize, 1, static_cast<long long>(timer.elapsed()),
                    alone.status, unchanged.requests);
    }
    if (uploadSize <= 0)
        return 0;

    // (b) The first upload of a table to an empty calendar.
    {
        const QUrl calendar = makeCalendar(client, server.root());
        if (!calendar.isValid())
            return 1;
        ScheduleTable table;
        table.resetToEmpty();
        table.reserve(uploadSize + 2);
        for (int i = 0; i < uploadSize; ++i) {
            ScheduleEntry entry;
            const QDate day = dayOf(i);
            entry.dateKey = DateKey::fromDate(day.year(), day.month(), day.day());
            entry.text = textOf(i);
            entry.colorNumber = i % 16;
            table.append(entry);
        }
        int puts = 0;
        QElapsedTimer sinceLast;
        sinceLast.start();
        client.beforeSend = [&](const QByteArray &verb, const QUrl &) {
            if (verb != "PUT" || ++puts % 1000 != 0)
                return;
            std::printf("  PUTs %5d to %5d: %8lld ms\n", puts - 999, puts,
                        static_cast<long long>(sinceLast.restart()));
            std::fflush(stdout);
        };
        SyncStateStore store;
        store.open(home.filePath(QStringLiteral("uploaded.sqlite")));
        CalDavSync engine(client, store, calendar);
        sinceLast.restart();
        timedRun(engine, table, "first upload", uploadSize);
        client.beforeSend = nullptr;
        timedRun(engine, table, "after the upload", uploadSize);
        timedRun(engine, table, "unchanged", uploadSize);
    }
    return 0;
}

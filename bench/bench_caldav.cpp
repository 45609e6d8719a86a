// Times the CalDAV sync against a Radicale started here on localhost with
// temporary storage: the first upload of a table of N one-date entries
// (10,000 unless given), then a sync of the unchanged calendar, each with
// its number of requests.

#include "../tests/caldav/DavServer.h"
#include "caldav/CalDavDiscovery.h"
#include "caldav/CalDavSync.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;

    DavServer server(DavServer::Kind::Radicale);
    if (!server.start()) {
        std::fprintf(stderr, "Radicale did not start: %s\n", qPrintable(server.error()));
        return 1;
    }
    DavClient client({server.root(), server.user(), server.password()});
    const CalDavDiscovery::Result found = CalDavDiscovery::discover(client, server.root());
    const QUrl calendar = CalDavDiscovery::createCalendar(client, found.home, QStringLiteral("Kumomado"));
    if (!calendar.isValid()) {
        std::fprintf(stderr, "no calendar: %s\n", qPrintable(found.error));
        return 1;
    }

    ScheduleTable table;
    table.resetToEmpty();
    table.reserve(count + 2);
    for (int i = 0; i < count; ++i) {
        ScheduleEntry entry;
        entry.dateKey = DateKey::fromDate(2000 + i % 30, i % 12 + 1, i % 28 + 1);
        entry.text = QStringLiteral("予定 %1").arg(i);
        entry.colorNumber = i % 16;
        table.append(entry);
    }

    QTemporaryDir home;
    SyncStateStore store;
    store.open(home.filePath(QStringLiteral("sync.sqlite")));
    CalDavSync engine(client, store, calendar);
    for (const char *what : {"first upload", "unchanged"}) {
        QElapsedTimer timer;
        timer.start();
        const CalDavSync::Report report = engine.run(table);
        engine.commitPulled();
        std::printf("%-14s %6d entries: %5d requests, %8lld ms, %d uploaded%s%s\n", what, count,
                    report.requests, static_cast<long long>(timer.elapsed()), report.uploaded,
                    report.ok ? "" : ", failed: ", qPrintable(report.error));
    }
    return 0;
}

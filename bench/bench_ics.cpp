// Times the iCalendar export and import of 1,000, 10,000 and 100,000 entries
// of every kind with Japanese texts, the import into an empty table and
// again into the full one (where every entry is found already there); then
// the import of one event whose DESCRIPTION is a single unfolded line of 5,
// 10 and 20 MB, which should take time in proportion to its length.

#include "ical/IcsExport.h"
#include "ical/IcsImport.h"
#include "schedule/KeyForms.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Builds each key in its stored text form and lets KeyForms::fromStored turn it into an entry, so
// the date fields come from the parser and only text, colour and alarm are set here. The kind
// follows i % 5, so each kind makes up a fifth of the table.
ScheduleTable makeTable(int count)
{
    static const QString texts[] = {u"会議, 本社"_s, u"歯医者の予約、午後三時"_s,
                                    u"誕生日\r\nプレゼントを買う"_s, u"給料日"_s, u"燃えないゴミの日"_s};
    ScheduleTable table;
    table.reserve(count + 2);
    for (int i = 0; i < count; ++i) {
        const int month = i % 12 + 1;
        // Days stop at 28 so that every month has them: i = 30 gives month 7, day 3 and the key
        // 2000/7/3.
        const int day = i % 28 + 1;
        QString key;
        switch (i % 5) {
        case 0:
            key = u"%1/%2/%3"_s.arg(2000 + i % 30).arg(month).arg(day);
            break;
        case 1:
            key = u"9999/%1/%2"_s.arg(month).arg(day);
            break;
        case 2:
            // The last part is a week number from 1 to 4 with a weekday, not a day: i = 7 gives
            // 9999/8/4sun.
            key = u"9999/%1/%2sun"_s.arg(month).arg(i % 4 + 1);
            break;
        case 3:
            // 99 in the month's place marks every month, so the month worked out above is not used
            // here or in the default case.
            key = u"9999/99/%1"_s.arg(day);
            break;
        default:
            key = u"9999/99/%1fri"_s.arg(i % 4 + 1);
            break;
        }
        ScheduleEntry e = KeyForms::fromStored(key, {}).entry;
        // The number makes each text unique, so no two entries are alike when the second import
        // looks for them. The text index runs in step with the kind: the two-line text always
        // falls to case 2.
        e.text = texts[i % 5] + QString::number(i);
        e.colorNumber = i % 16;
        e.alarm = i % 5 == 0 ? u"9:30"_s : QString();
        table.append(e);
    }
    return table;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QDateTime stamp(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    for (const int count : {1000, 10000, 100000}) {
        const ScheduleTable table = makeTable(count);
        QElapsedTimer timer;
        timer.start();
        const IcsExport::Result exported = IcsExport::exportTable(table, stamp);
        // restart() returns the time so far and starts again from zero, so each figure covers its
        // own step alone.
        const qint64 exportMs = timer.restart();
        ScheduleTable back;
        const IcsImport::Result first = IcsImport::importInto(back, exported.bytes);
        const qint64 importMs = timer.restart();
        // The same bytes go into the table the first import filled; a count there below the number
        // of entries would mean that some were not recognised.
        const IcsImport::Result again = IcsImport::importInto(back, exported.bytes);
        const qint64 againMs = timer.restart();
        std::printf(
            "%7d entries: %6.1f MB, export %5lld ms, import %5lld ms (%d added), again %5lld ms (%d there)\n",
            count, exported.bytes.size() / 1e6, static_cast<long long>(exportMs),
            static_cast<long long>(importMs), first.added, static_cast<long long>(againMs),
            again.alreadyPresent);
    }
    for (const int megabytes : {5, 10, 20}) {
        QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\nBEGIN:VEVENT\r\nUID:1\r\n"
                         "DTSTART;VALUE=DATE:20240512\r\nSUMMARY:長い説明\r\nDESCRIPTION:";
        const QByteArray chunk = u"長い一行の説明、"_s.toUtf8();
        // Whole chunks of 24 bytes are added, so no UTF-8 character is cut and the size passes the
        // target by less than one chunk. No line break goes in, which keeps it a single line.
        while (ics.size() < qsizetype(megabytes) * 1000 * 1000)
            ics += chunk;
        ics += "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        QElapsedTimer timer;
        timer.start();
        ScheduleTable table;
        const IcsImport::Result result = IcsImport::importInto(table, ics);
        std::printf("one %2d MB line: import %5lld ms (%d added)\n", megabytes,
                    static_cast<long long>(timer.elapsed()), result.added);
    }
    return 0;
}

// Feeds arbitrary bytes to the Cal.ini reader and checks the two properties
// every input must keep: reading what was written gives the same table, and
// writing that again gives the same file. Also after the months a user pages
// through, which rewrite the keys of recurring entries.

#include "schedule/MonthResolver.h"
#include "schedule/ScheduleFile.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

QStringList dump(const ScheduleTable &table)
{
    QStringList lines;
    table.forEachUsed([&lines](int, const ScheduleEntry &e) {
        lines << QStringList{e.dateKey,
                             QString::number(e.everyYear),
                             QString::number(e.everyMonth),
                             QString::number(e.weekNumber),
                             QString::number(e.weekdayNumber),
                             e.text,
                             QString::number(e.colorNumber),
                             e.alarm,
                             QString::number(e.keptAsRead)}
                     .join(QChar(0x1f));
    });
    return lines;
}

void fail(const char *what)
{
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

void checkStable(const QByteArray &written, const char *what)
{
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, written);
    const QStringList read = dump(table);
    const QByteArray again = ScheduleFile::toBytes(table);
    if (again != written)
        fail(what);
    ScheduleTable table2;
    ScheduleFile::loadFromBytes(table2, again);
    if (dump(table2) != read)
        fail(what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    ScheduleTable first;
    ScheduleFile::loadFromBytes(first, bytes);
    const QStringList read1 = dump(first);
    const QByteArray written1 = ScheduleFile::toBytes(first);

    ScheduleTable second;
    ScheduleFile::loadFromBytes(second, written1);
    if (dump(second) != read1)
        fail("read(write(read(x))) != read(x)");
    if (ScheduleFile::toBytes(second) != written1)
        fail("write(read(write(read(x)))) != write(read(x))");

    ScheduleTable shown;
    ScheduleFile::loadFromBytes(shown, bytes);
    for (const char *month : {"2024/5/01", "1999/7/01", "2000/2/01", "9999/12/01"})
        MonthResolver::resolve(shown, QString::fromLatin1(month), {});
    checkStable(ScheduleFile::toBytes(shown), "saves after resolving months");
    return 0;
}

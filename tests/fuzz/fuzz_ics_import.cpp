// Feeds arbitrary bytes to the iCalendar import into a table that already
// holds entries of every kind, and checks what every import must keep: no
// crash, the entries already there unchanged and in their places, and the
// counts adding up to the entries appended.

#include "ical/IcsImport.h"
#include "schedule/ScheduleFile.h"

#include <cstdio>
#include <cstdlib>

namespace {

const QByteArray Existing = "\"2024/5/12\",\"会議, 本社\",12,\"9:30\"\r\n"
                            "\"9999/05/2sun\",\"母の日\",13,\"\"\r\n"
                            "\"9999/99/15\",\"給料日\",9,\"12:0\"\r\n"
                            "\"2024/99/3wed\",\"今年だけ\",2,\"\"\r\n"
                            "\"abc/def\",\"壊れたキー\",7,\"\"\r\n"
                            "\"2024/6/4\",\" \",0,\"\"\r\n";

void fail(const char *what)
{
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, Existing);
    const ScheduleTable before = table;
    const int end = before.walkEnd();

    const IcsImport::Result result = IcsImport::importInto(table, bytes);

    for (int i = 0; i < end; ++i) {
        const ScheduleEntry &was = before.at(i);
        const ScheduleEntry &is = table.at(i);
        if (was.dateKey != is.dateKey || was.text != is.text || was.colorNumber != is.colorNumber ||
            was.alarm != is.alarm || was.everyYear != is.everyYear || was.everyMonth != is.everyMonth ||
            was.weekNumber != is.weekNumber || was.weekdayNumber != is.weekdayNumber ||
            was.keptAsRead != is.keptAsRead)
            fail("an entry already there was changed");
    }
    int appended = 0;
    for (int i = end; i < table.walkEnd(); ++i)
        appended += table.at(i).isFree() ? 0 : 1;
    if (appended != result.added)
        fail("added is not the number of entries appended");
    if (!result.ok && (result.added != 0 || result.error.isEmpty()))
        fail("a refused file changed the table or gave no reason");
    // What is written of the table reads back as the same.
    const QByteArray written = ScheduleFile::toBytes(table);
    ScheduleTable again;
    ScheduleFile::loadFromBytes(again, written);
    if (ScheduleFile::toBytes(again) != written)
        fail("the table after the import does not save and load the same");
    return 0;
}

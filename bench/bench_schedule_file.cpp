// Times loading and saving Cal.ini of 1,000, 10,000 and 100,000 entries of
// mixed kinds with Japanese texts, and prints the peak memory of the run.

#include "schedule/ScheduleFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Sets the entry fields directly instead of parsing keys, then hands the whole list to the table
// at once. The same count gives the same table, so every run saves the same content.
ScheduleTable makeTable(int count)
{
    static const QString texts[] = {u"会議"_s,   u"歯医者の予約、午後三時"_s, u"誕生日\r\nプレゼントを買う"_s,
                                    u"給料日"_s, u"燃えないゴミの日"_s,       u"\"重要\" 書類の提出"_s};
    QVector<ScheduleEntry> entries;
    entries.reserve(count + 1);
    for (int i = 0; i < count; ++i) {
        ScheduleEntry e;
        const int month = i % 12 + 1;
        const int day = i % 28 + 1;
        switch (i % 5) {
        case 0: // one date
            // Years run from 1951 to 2050. For i = 105 the date is 1956/10/22 and the alarm 9:45.
            e.dateKey =
                QString::number(1951 + i % 100) + u'/' + QString::number(month) + u'/' + QString::number(day);
            e.alarm = QString::number(i % 24) + u':' + QString::number(i % 60);
            break;
        case 1: // every year on a date
            e.dateKey = u"9999/"_s + QString::number(month) + u'/' + QString::number(day);
            e.everyYear = true;
            break;
        case 2: // every year, n-th weekday
            // The day stays at 1 because the week and weekday numbers choose the date: i = 7 gives
            // week 4, weekday 1.
            e.dateKey = u"9999/"_s + QString::number(month) + u"/1"_s;
            e.everyYear = true;
            e.weekNumber = i % 4 + 1;
            e.weekdayNumber = i % 7 + 1;
            break;
        case 3: // every month on a day
            e.dateKey = u"9999/1/"_s + QString::number(day);
            // An every-month entry has everyYear set as well, and its key keeps month 1 as a
            // filler.
            e.everyYear = e.everyMonth = true;
            break;
        default: // every month, n-th weekday
            e.dateKey = u"9999/1/1"_s;
            e.everyYear = e.everyMonth = true;
            e.weekNumber = i % 4 + 1;
            e.weekdayNumber = i % 7 + 1;
            break;
        }
        // Six texts against five kinds: over 30 entries each kind meets each text, including those
        // with a line break or quotation marks.
        e.text = texts[i % 6] + u' ' + QString::number(i);
        e.colorNumber = i % 16;
        entries.append(e);
    }
    // One blank entry closes the list. It is left out of the count passed to replaceAll: 1,000
    // entries make a list of 1,001.
    entries.append(ScheduleEntry{});
    ScheduleTable table;
    table.replaceAll(std::move(entries), count);
    return table;
}

// Sorts its own copy, so the caller's list keeps its order. It needs at least one run; with five
// it takes the third smallest, so one slow run does not move the figure.
double medianMs(QList<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs.at(runs.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // The two subfolders do not exist yet in the new temporary folder and are not made here, so
    // the first save has to create them or the run ends with an error.
    const QString path = dir.filePath(u"Sorano/Kumomado/Cal.ini"_s);
    constexpr int runs = 5;

    std::printf("%10s %12s %14s %14s\n", "entries", "file KiB", "load ms", "save ms");
    for (const int count : {1000, 10000, 100000}) {
        QList<double> loadTimes, saveTimes;
        for (int run = 0; run < runs; ++run) {
            // The table is built before the timer starts. The save comes first because the load
            // below reads the file it wrote; from the second run on, the save meets an existing
            // file.
            ScheduleTable table = makeTable(count);
            QElapsedTimer timer;
            timer.start();
            const ScheduleFile::SaveResult saved = ScheduleFile::saveScheduleFile(table, path);
            saveTimes << timer.nsecsElapsed() / 1e6;
            if (!saved.ok) {
                std::fprintf(stderr, "save failed: %s\n", qPrintable(saved.error));
                return 1;
            }

            ScheduleTable loaded;
            timer.restart();
            const ScheduleFile::LoadResult result = ScheduleFile::LoadScheduleFile(loaded, path);
            loadTimes << timer.nsecsElapsed() / 1e6;
            // A load that dropped entries would look faster than it is, so the benchmark stops
            // instead of printing its time.
            if (result.recordsKept != count) {
                std::fprintf(stderr, "loaded %d of %d entries\n", result.recordsKept, count);
                return 1;
            }
        }
        std::printf("%10d %12lld %14.2f %14.2f\n", count,
                    static_cast<long long>(QFileInfo(path).size() / 1024), medianMs(loadTimes),
                    medianMs(saveTimes));
    }

    // ru_maxrss is the high-water mark of the whole process, in KiB on Linux. Read once at the
    // end, it covers all sizes together, and building the tables as well as loading and saving
    // them.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("median of %d runs; peak memory (ru_maxrss): %ld KiB\n", runs, usage.ru_maxrss);
    return 0;
}

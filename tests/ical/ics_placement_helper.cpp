// For the placement check (check_rrule_expansion.py): a table of every
// recurring kind and its awkward days, exported as iCalendar, and the days
// on which the calendar's month rules place each entry in the given months.
//
//   ics_placement_helper OUT.ics OUT.days YYYY-MM [YYYY-MM ...]
//
// OUT.days holds one line per entry, its stored key (as the export's
// X-KUMOMADO-KEY), a tab and the days
// (YYYY-MM-DD, comma separated) of the 36 months from each YYYY-MM.
#include "ical/IcsExport.h"
#include "schedule/DateRules.h"
#include "schedule/KeyForms.h"
#include "schedule/MonthResolver.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <cstdio>

namespace {

QStringList storedKeys()
{
    QStringList keys;
    for (int day = 1; day <= 31; ++day)
        keys << QStringLiteral("9999/99/%1").arg(day);
    for (int week = 1; week <= 4; ++week) {
        for (int weekday = 1; weekday <= 7; ++weekday) {
            const QString nth = QString::number(week) + DateRules::weekdayCode(weekday);
            keys << QStringLiteral("9999/99/") + nth;
            keys << QStringLiteral("9999/%1/").arg((week * 7 + weekday) % 12 + 1) + nth;
            keys << QStringLiteral("2024/99/") + nth << QStringLiteral("2100/99/") + nth;
        }
    }
    for (int month = 1; month <= 12; ++month) {
        for (const int day : {1, 15, 28, 29, 30, 31}) {
            if (day <= DateRules::daysInMonth(2000, month))
                keys << QStringLiteral("9999/%1/%2").arg(month).arg(day);
        }
    }
    keys << QStringLiteral("1950/2/29") << QStringLiteral("9999/02/29");
    for (const int day : {29, 30, 31})
        keys << QStringLiteral("2024/99/%1").arg(day) << QStringLiteral("2025/99/%1").arg(day)
             << QStringLiteral("2100/99/%1").arg(day) << QStringLiteral("1901/99/%1").arg(day);
    keys << QStringLiteral("2024/2/29") << QStringLiteral("2024/5/2sun") << QStringLiteral("1900/1/1")
         << QStringLiteral("2025/07/04");
    return keys;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: ics_placement_helper OUT.ics OUT.days YYYY-MM...\n");
        return 2;
    }

    ScheduleTable table;
    const QStringList keys = storedKeys();
    for (const QString &key : keys) {
        ScheduleEntry entry = KeyForms::fromStored(key, key).entry;
        entry.text = key;
        table.append(entry);
    }

    QFile ics(args[1]);
    const QByteArray bytes =
        IcsExport::exportTable(table, QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC)).bytes;
    if (!ics.open(QIODevice::WriteOnly) || ics.write(bytes) != bytes.size())
        return 1;

    QMap<int, QStringList> days;
    for (int w = 3; w < args.size(); ++w) {
        const QDate from = QDate::fromString(args[w] + QStringLiteral("-01"), Qt::ISODate);
        if (!from.isValid())
            return 2;
        for (int i = 0; i < 36; ++i) {
            const QDate month = from.addMonths(i);
            MonthResolver::resolve(table, DateRules::monthText(month.year(), month.month()),
                                   [&days, &month](int index, const ScheduleEntry &, int day) {
                                       days[index]
                                           << QDate(month.year(), month.month(), day).toString(Qt::ISODate);
                                   });
        }
    }

    QFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    table.forEachUsed([&](int i, const ScheduleEntry &entry) {
        out.write((KeyForms::toStored(entry) + u'\t' + days.value(i).join(u',') + u'\n').toUtf8());
    });
    return 0;
}

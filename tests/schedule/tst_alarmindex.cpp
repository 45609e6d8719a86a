// The table's index of alarms as numbers gives the alarms that reading every
// entry gives, after each kind of edit and as the month's resolving moves
// recurring keys.

#include "schedule/AlarmRules.h"
#include "schedule/MonthResolver.h"
#include "schedule/ScheduleFile.h"
#include "schedule/ScheduleTable.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a local date and time. Seconds default to 0, the very start of a minute, which is when an
// alarm set for that minute is first expected to be due.
QDateTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Today is Sunday 12 May 2024, the second Sunday of the month. Hand-edited
// alarms sit on recurring keys too: the editor writes none there, but a file
// may hold them.
const QByteArray Fixture = "\"2024/5/12\",\"今日九時五分\",0,\"9:05\"\r\n"    // 0
                           "\"2024/5/11\",\"昨日\",0,\"23:59\"\r\n"           // 1
                           "\"2024/5/13\",\"明日零時\",0,\"0:00\"\r\n"        // 2
                           "\"2024/05/12\",\"今日朝\",0,\"8:00\"\r\n"         // 3
                           "\"2024/5/12\",\"読めない\",0,\"25:00\"\r\n"       // 4
                           "\"9999/5/12\",\"毎年\",0,\"7:00\"\r\n"            // 5
                           "\"9999/99/12\",\"毎月\",0,\"7:30\"\r\n"           // 6
                           "\"9999/5/2sun\",\"第二日曜\",0,\"6:00\"\r\n"      // 7
                           "\"9999/99/2sun\",\"毎月第二日曜\",0,\"6:30\"\r\n" // 8
                           "\"2024/5/12\",\"アラームなし\",0,\"\"\r\n"        // 9
                           "\"2025/2/29\",\"ない日\",0,\"9:00\"\r\n"          // 10
                           "\"abc\",\"読めない鍵\",0,\"9:00\"\r\n"            // 11
                           "\"1924/5/13\",\"百年前\",0,\"9:30\"\r\n";         // 12

// Around the day change and the fixture's alarm minutes, and far off.
const QList<QDateTime> Sweep = {
    at(1924, 5, 13, 9, 29, 59),  at(2023, 1, 1, 0, 0),   at(2024, 5, 11, 23, 58, 59), at(2024, 5, 11, 23, 59),
    at(2024, 5, 12, 0, 0),       at(2024, 5, 12, 6, 30), at(2024, 5, 12, 7, 59, 59),  at(2024, 5, 12, 8, 0),
    at(2024, 5, 12, 9, 4, 59),   at(2024, 5, 12, 9, 5),  at(2024, 5, 12, 9, 5, 59),   at(2024, 5, 12, 9, 6),
    at(2024, 5, 12, 23, 59, 59), at(2024, 5, 13, 0, 0),  at(2024, 6, 12, 7, 29, 59),  at(2024, 6, 12, 7, 30),
    at(2099, 12, 31, 23, 59),
};

// Asked of a copy, so that what one question notes again does not help the next.
QList<int> dueByIndex(const ScheduleTable &table, const QDateTime &now)
{
    ScheduleTable probe = table;
    QList<int> due;
    // Asking again from i + 1 steps past the alarm just found, and a negative result ends the
    // loop. Asking from i would find the same alarm again and never finish.
    for (int i = probe.nextDueAlarm(0, now); i >= 0; i = probe.nextDueAlarm(i + 1, now))
        due << i;
    return due;
}

// The yardstick for dueByIndex(): it applies AlarmRules to each used entry directly and doesn't
// ask the index. Both lists are compared in order, so the walk here and the index search must meet
// the slots in the same sequence.
QList<int> dueByEntries(const ScheduleTable &table, const QDateTime &now)
{
    QList<int> due;
    table.forEachUsed([&](int i, const ScheduleEntry &entry) {
        if (AlarmRules::isAlarmDue(entry, now))
            due << i;
    });
    return due;
}

// Texts stand in for slot numbers, so expectations stay readable and hold even if an edit moves
// entries to other slots. Each fixture text is different, so a text still identifies one entry.
QStringList textsOf(const ScheduleTable &table, const QList<int> &slots)
{
    QStringList texts;
    for (const int i : slots)
        texts << table.at(i).text;
    return texts;
}

// Applies the edit a data row names. The slot numbers are those in the comments beside the
// fixture, so reordering its lines means changing them here as well.
void edit(ScheduleTable &table, const QString &how)
{
    if (how == u"append") {
        ScheduleEntry added;
        added.dateKey = u"2024/5/12"_s;
        added.text = u"足した"_s;
        added.alarm = u"9:05"_s;
        table.append(added);
    } else if (how == u"alarm earlier") {
        // A one-digit minute: 9:0 has to be read as 9:00, so the entry is already due at 9:04:59,
        // when 9:05 was not.
        table.setAlarm(0, u"9:0"_s);
    } else if (how == u"alarm later") {
        table.setAlarm(0, u"9:06"_s);
    } else if (how == u"alarm on an entry without one") {
        table.setAlarm(9, u"9:05"_s);
    } else if (how == u"rung and set again") {
        // Slot 2 gets back the alarm it had, slot 1 a different one. A leftover 23:59 for slot 1
        // can't show in this edit's own row, which asks a day later, but does in the sweep at
        // 23:58:59 on 11 May.
        table.setAlarm(2, QString());
        table.setAlarm(2, u"0:00"_s);
        table.setAlarm(1, QString());
        table.setAlarm(1, u"9:06"_s);
    } else if (how == u"remove") {
        table.remove(1);
    } else if (how == u"clear alarm") {
        table.setAlarm(3, QString());
    } else if (how.startsWith(u"resolve ")) {
        // "resolve " is eight characters long, so the rest is the month key, such as 2024/5/01.
        MonthResolver::resolve(table, how.mid(8));
    } else if (how == u"replaced whole") {
        // The alarms change in a copy the table knows nothing of, so only replaceAll() can bring
        // the index up to date. At 9:05 slot 9 must then be due and slot 0, now at 9:06, must not.
        QVector<ScheduleEntry> copy = table.allSlots();
        copy[9].alarm = u"9:05"_s;
        copy[0].alarm = u"9:06"_s;
        table.replaceAll(copy, table.ScheduleCount());
    } else if (how == u"load again") {
        // The load must discard this 23:00. The row expects the 9:05 alarm back and each text
        // once, so an old entry or index value that survived would show.
        table.setAlarm(0, u"23:00"_s);
        ScheduleFile::loadFromBytes(table, Fixture);
    } else {
        // An empty name means no edit. An unknown one fails the test, so a misspelt row can't pass
        // as an unedited table.
        QVERIFY2(how.isEmpty(), qPrintable(how));
    }
}

} // namespace

// One test run over many rows: each row names an edit, a moment and the texts of the alarms due
// then, listed in slot order.
class TestAlarmIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void indexGivesWhatEntriesGive_data();
    void indexGivesWhatEntriesGive();
};

void TestAlarmIndex::indexGivesWhatEntriesGive_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("due");

    // Due whatever the edit at today 9:05: yesterday's, today's 8:00, the
    // unreadable one, a century ago; 9:05 itself unless moved.
    const QStringList past = {u"昨日"_s, u"今日朝"_s, u"読めない"_s, u"百年前"_s};
    // The recurring entries are missing here because their keys still hold the year 9999 until a
    // month is resolved. The entry with the key "abc" is in no expected list, though it has a
    // readable time.
    const QStringList nine05 = {u"今日九時五分"_s, u"昨日"_s, u"今日朝"_s, u"読めない"_s, u"百年前"_s};

    QTest::newRow("loaded, a second before 9:05") << QString() << at(2024, 5, 12, 9, 4, 59) << past;
    QTest::newRow("loaded, at 9:05") << QString() << at(2024, 5, 12, 9, 5) << nine05;
    // The 23:59 alarm is due in its own minute. The entry with the unreadable time is dated the
    // 12th and so isn't due yet: its date still counts.
    QTest::newRow("loaded, the day before at 23:59")
        << QString() << at(2024, 5, 11, 23, 59) << QStringList{u"昨日"_s, u"百年前"_s};
    QTest::newRow("loaded, past midnight")
        << QString() << at(2024, 5, 13, 0, 0)
        << QStringList{u"今日九時五分"_s, u"昨日"_s, u"明日零時"_s, u"今日朝"_s, u"読めない"_s, u"百年前"_s};

    // The new entry takes a slot after the loaded ones, so its text comes last.
    QTest::newRow("added") << u"append"_s << at(2024, 5, 12, 9, 5) << nine05 + QStringList{u"足した"_s};
    QTest::newRow("alarm moved earlier") << u"alarm earlier"_s << at(2024, 5, 12, 9, 4, 59) << nine05;
    QTest::newRow("alarm moved later") << u"alarm later"_s << at(2024, 5, 12, 9, 5, 59) << past;
    QTest::newRow("alarm set on an entry without one")
        << u"alarm on an entry without one"_s << at(2024, 5, 12, 9, 5)
        << QStringList{u"今日九時五分"_s, u"昨日"_s,         u"今日朝"_s,
                       u"読めない"_s,     u"アラームなし"_s, u"百年前"_s};
    QTest::newRow("emptied and set again")
        << u"rung and set again"_s << at(2024, 5, 13, 0, 0)
        << QStringList{u"今日九時五分"_s, u"昨日"_s, u"明日零時"_s, u"今日朝"_s, u"読めない"_s, u"百年前"_s};
    QTest::newRow("deleted") << u"remove"_s << at(2024, 5, 12, 9, 5)
                             << QStringList{u"今日九時五分"_s, u"今日朝"_s, u"読めない"_s, u"百年前"_s};
    const QStringList withoutMorning = {u"今日九時五分"_s, u"昨日"_s, u"読めない"_s, u"百年前"_s};
    QTest::newRow("alarm cleared") << u"clear alarm"_s << at(2024, 5, 12, 9, 5) << withoutMorning;

    // Resolving a month gives recurring keys that month's year (and month,
    // and n-th weekday's day): their alarms ring by the key they hold now.
    QTest::newRow("recurring keys moved to this month")
        << u"resolve 2024/5/01"_s << at(2024, 5, 12, 9, 5)
        << QStringList{u"今日九時五分"_s, u"昨日"_s,     u"今日朝"_s,       u"読めない"_s, u"毎年"_s,
                       u"毎月"_s,         u"第二日曜"_s, u"毎月第二日曜"_s, u"百年前"_s};
    // One second before 6:30: the yearly second Sunday at 6:00 is due, the monthly one at 6:30
    // isn't. The unreadable 25:00 is due already, so it doesn't wait for a time of day.
    QTest::newRow("recurring keys moved to this month, before their minutes")
        << u"resolve 2024/5/01"_s << at(2024, 5, 12, 6, 29, 59)
        << QStringList{u"昨日"_s, u"読めない"_s, u"第二日曜"_s, u"百年前"_s};
    // Yearly keys take only the year and stay in May, so both are due. Monthly ones move to 12
    // June and to the second Sunday, 9 June, and drop out.
    QTest::newRow("recurring keys moved to next month")
        << u"resolve 2024/6/01"_s << at(2024, 5, 12, 9, 5)
        << QStringList{u"今日九時五分"_s, u"昨日"_s,     u"今日朝"_s, u"読めない"_s,
                       u"毎年"_s,         u"第二日曜"_s, u"百年前"_s};
    // The keys become 12 May, 12 April, 14 May and 9 April 2023, all past. The 23:59 alarm of 11
    // May 2024 is still ahead at noon that day.
    QTest::newRow("recurring keys moved a year back")
        << u"resolve 2023/4/01"_s << at(2024, 5, 11, 12, 0)
        << QStringList{u"毎年"_s, u"毎月"_s, u"第二日曜"_s, u"毎月第二日曜"_s, u"百年前"_s};

    QTest::newRow("replaced whole") << u"replaced whole"_s << at(2024, 5, 12, 9, 5)
                                    << QStringList{u"昨日"_s, u"今日朝"_s, u"読めない"_s, u"アラームなし"_s,
                                                   u"百年前"_s};
    QTest::newRow("loaded again after an edit") << u"load again"_s << at(2024, 5, 12, 9, 5) << nine05;
}

void TestAlarmIndex::indexGivesWhatEntriesGive()
{
    // This local hides the helper function of the same name, hence the :: in the call below.
    QFETCH(QString, edit);
    QFETCH(QDateTime, now);
    QFETCH(QStringList, due);

    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, Fixture);
    // Asked once before the edit, as the running program's tick would.
    QCOMPARE(dueByIndex(table, at(2024, 5, 12, 0, 0)), dueByEntries(table, at(2024, 5, 12, 0, 0)));
    ::edit(table, edit);

    // Compared with a list written out by hand, since the sweep below would also pass if the index
    // and the entry rules were wrong in the same way.
    QCOMPARE(textsOf(table, dueByIndex(table, now)), due);
    QStringList byIndex, byEntries;
    // Each moment is asked of a fresh copy, so the sweep may jump back to 1924 after the row's own
    // moment. That first moment is one second before the oldest alarm in the fixture.
    for (const QDateTime &when : Sweep) {
        const QString moment = when.toString(Qt::ISODate) + u": "_s;
        byIndex << moment + textsOf(table, dueByIndex(table, when)).join(u' ');
        byEntries << moment + textsOf(table, dueByEntries(table, when)).join(u' ');
    }
    // Compared once after the whole sweep; the time at the start of each line tells at which
    // moment the two differ.
    QCOMPARE(byIndex, byEntries);
}

QTEST_GUILESS_MAIN(TestAlarmIndex)
#include "tst_alarmindex.moc"

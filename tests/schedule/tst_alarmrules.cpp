/*
 * Checks two functions that work on a ScheduleEntry: isAlarmDue weighs the entry's date key and
 * alarm text against a moment handed in, and alarmTitle turns the same two texts into a Japanese
 * caption. Qt Test pairs the slots by name, so a _data slot fills a table and the slot of the same
 * name runs once per row, fetching the columns by name. Because the moment is an argument, no
 * result depends on when the tests run.
 */
#include "schedule/AlarmRules.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestAlarmRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isAlarmDue_data();
    void isAlarmDue();
    void alarmTitle_data();
    void alarmTitle();
};

void TestAlarmRules::isAlarmDue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("due");

    const QDate today(2025, 5, 3);
    // Seconds default to zero, so at(9, 5) is exactly 09:05:00 on 3 May 2025.
    const auto at = [today](int h, int m, int s = 0, int days = 0) {
        return QDateTime(today.addDays(days), QTime(h, m, s));
    };
    // The alarm falls due at the first second of its minute: 09:04:59 is too early, 09:05:00 is
    // not.
    QTest::newRow("09:05 at 09:04:59") << "2025/5/3"
                                       << "9:05" << at(9, 4, 59) << false;
    QTest::newRow("09:05 at 09:05:00") << "2025/5/3"
                                       << "9:05" << at(9, 5) << true;
    QTest::newRow("09:05 at 09:05:59") << "2025/5/3"
                                       << "9:05" << at(9, 5, 59) << true;
    // Once due, an alarm stays due after its minute has passed.
    QTest::newRow("09:05 at 09:06") << "2025/5/3"
                                    << "9:05" << at(9, 6) << true;
    QTest::newRow("written 9:5") << "2025/5/3"
                                 << "9:5" << at(9, 5) << true;
    QTest::newRow("key with zeros") << "2025/05/03"
                                    << "9:05" << at(9, 5) << true;
    // The date outweighs the time of day. Comparing times alone would find 23:59 later than
    // 00:00:05 and call the alarm not yet due.
    QTest::newRow("yesterday, late alarm, just after midnight") << "2025/5/2"
                                                                << "23:59" << at(0, 0, 5) << true;
    QTest::newRow("last year") << "2024/12/31"
                               << "12:00" << at(8, 0) << true;
    QTest::newRow("tomorrow 00:00 late today") << "2025/5/4"
                                               << "0:00" << at(23, 59, 59) << false;
    // Both years end in 25, so a comparison by two-digit year would see the same day and let 9:00
    // against 8:00 decide wrongly.
    QTest::newRow("a century back, later time of day") << "1925/5/3"
                                                       << "9:00" << at(8, 0) << true;
    QTest::newRow("a century ahead, earlier time of day") << "2125/5/3"
                                                          << "7:00" << at(8, 0) << false;
    // An empty alarm is never due, even on a past date, unlike an unreadable one.
    QTest::newRow("no alarm") << "2025/5/2"
                              << "" << at(8, 0) << false;
    QTest::newRow("free slot") << ""
                               << "9:00" << at(10, 0) << false;
    // 2025 is not a leap year, so this key gives no date to compare.
    QTest::newRow("key names no date") << "2025/2/29"
                                       << "9:00" << at(10, 0) << false;
    // An alarm that cannot be read counts from the start of its day: due at 00:00 today, but not
    // at 23:00 on the day before.
    QTest::newRow("unreadable alarm, today") << "2025/5/3"
                                             << "25:00" << at(0, 0) << true;
    QTest::newRow("unreadable alarm, tomorrow") << "2025/5/4"
                                                << "abc" << at(23, 0) << false;
}

void TestAlarmRules::isAlarmDue()
{
    QFETCH(QString, key);
    QFETCH(QString, alarm);
    QFETCH(QDateTime, now);
    QFETCH(bool, due);

    ScheduleEntry entry;
    entry.dateKey = key;
    entry.alarm = alarm;
    entry.text = u"予定"_s;
    QCOMPARE(AlarmRules::isAlarmDue(entry, now), due);
}

void TestAlarmRules::alarmTitle_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QString>("title");

    // Only the minute is padded to two digits, so 9:5 gives 9時05分. The year is cut to its last
    // two.
    QTest::newRow("9:5 on 1999/5/3") << "1999/5/3"
                                     << "9:5"
                                     << "アラーム - '99年5月3日 9時05分";
    QTest::newRow("two-digit parts") << "2005/12/25"
                                     << "21:30"
                                     << "アラーム - '05年12月25日 21時30分";
    QTest::newRow("zeros in key and alarm") << "2000/01/01"
                                            << "00:0"
                                            << "アラーム - '00年1月1日 0時00分";
    // Without a readable time the stored text itself takes the place of hour and minute.
    QTest::newRow("unreadable alarm as written") << "2000/1/1"
                                                 << "7.5:00"
                                                 << "アラーム - '00年1月1日 7.5:00";
}

void TestAlarmRules::alarmTitle()
{
    QFETCH(QString, key);
    QFETCH(QString, alarm);
    QFETCH(QString, title);

    ScheduleEntry entry;
    entry.dateKey = key;
    entry.alarm = alarm;
    QCOMPARE(AlarmRules::alarmTitle(entry), title);
}

QTEST_GUILESS_MAIN(TestAlarmRules)
#include "tst_alarmrules.moc"

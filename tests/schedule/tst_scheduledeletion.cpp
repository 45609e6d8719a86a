/*
 * Checks the deletion of a day's entries: each entry falling on the day raises its own question, a
 * yes frees that entry, a no keeps it, and the result tells whether an entry matched, not whether
 * one was freed. Each row loads a table from file bytes, resolves it for a month and calls the
 * deletion with a callback that records the questions and replays scripted answers. Recurring
 * entries are asked about with the warning icon, single dates with the question icon.
 */
#include "schedule/MonthResolver.h"
#include "schedule/ScheduleDeletion.h"
#include "schedule/ScheduleFile.h"

#include <QTest>

using namespace Qt::StringLiterals;
using ScheduleDeletion::Question;

class TestScheduleDeletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deleteSchedule_data();
    void deleteSchedule();
    void freedSlotsAreSkipped();
};

// The tail of every question about a recurring entry.
static QString recurring(const QString &firstLine, bool monthly, const QString &text)
{
    // The prefix stands for the icon, so one string comparison covers both icon and wording. The
    // monthly flag picks the line warning about other months instead of other years.
    return u"W|"_s + firstLine + u"\r\n"_s +
           (monthly ? u"削除すると他の月の予定も削除されます。"_s
                    : u"削除すると他の年の予定も削除されます。"_s) +
           u"\r\n予定を削除してもよろしいですか\r\n\r\n『"_s + text + u"』"_s;
}

static QString oneDate(const QString &date, const QString &text)
{
    return u"Q|「"_s + date + u"」の予定を削除してもよろしいですか\r\n\r\n『"_s + text + u"』"_s;
}

static QStringList usedTexts(const ScheduleTable &table)
{
    QStringList texts;
    table.forEachUsed([&texts](int, const ScheduleEntry &e) { texts << e.text; });
    return texts;
}

void TestScheduleDeletion::deleteSchedule_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("questions"); // "W|" warning or "Q|" question icon, then the text
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("left"); // texts of the entries still in the table

    const QByteArray mixed = "\"1999/5/3\",\"受診\",0,\"9:00\"\r\n"
                             "\"9999/6/3\",\"六月三日\",0,\"\"\r\n"
                             "\"9999/5/3\",\"憲法記念日\",12,\"\"\r\n"
                             "\"1999/5/4\",\"翌日\",0,\"\"\r\n";
    // Answers are used up in table order: the yes frees the 1999/5/3 entry, the no keeps the
    // yearly one. The entries of 3 June and 4 May raise no question.
    QTest::newRow("one date and yearly, Yes then No")
        << mixed << "1999/5/01" << 3 << QList<bool>{true, false}
        << QStringList{oneDate("1999/5/3", "受診"),
                       recurring("この予定は「毎年5月3日」のものです。", false, "憲法記念日")}
        << true << QStringList{"六月三日", "憲法記念日", "翌日"};
    QTest::newRow("one date and yearly, No then Yes")
        << mixed << "1999/5/01" << 3 << QList<bool>{false, true}
        << QStringList{oneDate("1999/5/3", "受診"),
                       recurring("この予定は「毎年5月3日」のものです。", false, "憲法記念日")}
        << true << QStringList{"受診", "六月三日", "翌日"};
    // Nothing is freed here, yet the result is true: it reports a match, whatever was answered.
    QTest::newRow("all answered No still found")
        << mixed << "1999/5/01" << 3 << QList<bool>{false, false}
        << QStringList{oneDate("1999/5/3", "受診"),
                       recurring("この予定は「毎年5月3日」のものです。", false, "憲法記念日")}
        << true << QStringList{"受診", "六月三日", "憲法記念日", "翌日"};
    QTest::newRow("month text with leading zero")
        << mixed << "1999/05/01" << 4 << QList<bool>{true} << QStringList{oneDate("1999/5/4", "翌日")} << true
        << QStringList{"受診", "六月三日", "憲法記念日"};
    QTest::newRow("yearly 3 May not on 3 June, other year")
        << mixed << "2000/6/01" << 3 << QList<bool>{true}
        << QStringList{recurring("この予定は「毎年6月3日」のものです。", false, "六月三日")} << true
        << QStringList{"受診", "憲法記念日", "翌日"};
    // The grid shows a key kept with leading zeros on its day, so deleting
    // that day must find it.
    QTest::newRow("one-date key with leading zeros")
        << QByteArray("\"1999/07/04\",\"独立記念日\",0,\"\"\r\n") << "1999/7/01" << 4 << QList<bool>{true}
        << QStringList{oneDate("1999/7/4", "独立記念日")} << true << QStringList{};
    // No entry falls on 5 May, so the callback is not called and the result is false.
    QTest::newRow("day without entries") << mixed << "1999/5/01" << 5 << QList<bool>() << QStringList()
                                         << false << QStringList{"受診", "六月三日", "憲法記念日", "翌日"};

    const QByteArray monthly = "\"9999/99/15\",\"給料日\",10,\"\"\r\n";
    QTest::newRow("monthly 15th in February")
        << monthly << "2024/2/01" << 15 << QList<bool>{true}
        << QStringList{recurring("この予定は「毎月15日」のものです。", true, "給料日")} << true
        << QStringList();
    QTest::newRow("monthly 15th in November of another year")
        << monthly << "1999/11/01" << 15 << QList<bool>{true}
        << QStringList{recurring("この予定は「毎月15日」のものです。", true, "給料日")} << true
        << QStringList();
    QTest::newRow("monthly 15th not on the 16th")
        << monthly << "1999/11/01" << 16 << QList<bool>() << QStringList() << false << QStringList{"給料日"};

    // May 1999 begins on a Saturday: Tuesdays 4, 11, 18, 25.
    const QByteArray tuesday = "\"9999/99/2tue\",\"定例会\",0,\"\"\r\n";
    QTest::newRow("2nd Tuesday on the 2nd Tuesday")
        << tuesday << "1999/5/01" << 11 << QList<bool>{true}
        << QStringList{recurring("この予定は「毎月第2火曜日」のものです。", true, "定例会")} << true
        << QStringList();
    // The 4th is a Tuesday too, so the weekday alone must not match. The next rows vary the week
    // and then the weekday.
    QTest::newRow("2nd Tuesday not on the 1st Tuesday")
        << tuesday << "1999/5/01" << 4 << QList<bool>() << QStringList() << false << QStringList{"定例会"};
    QTest::newRow("2nd Tuesday not on the 3rd Tuesday")
        << tuesday << "1999/5/01" << 18 << QList<bool>() << QStringList() << false << QStringList{"定例会"};
    QTest::newRow("2nd Tuesday not on the 2nd Wednesday")
        << tuesday << "1999/5/01" << 12 << QList<bool>() << QStringList() << false << QStringList{"定例会"};

    const QByteArray mothersDay = "\"9999/5/2sun\",\"母の日\",13,\"\"\r\n";
    // Sundays in May 1999 are the 2nd and the 9th, so the 9th is the second one.
    QTest::newRow("yearly 2nd Sunday of May")
        << mothersDay << "1999/5/01" << 9 << QList<bool>{false}
        << QStringList{recurring("この予定は「毎年5月第2日曜日」のものです。", false, "母の日")} << true
        << QStringList{"母の日"};
    // 13 June 1999 is itself a second Sunday, so only the month keeps this entry from matching.
    QTest::newRow("yearly 2nd Sunday of May not in June") << mothersDay << "1999/6/01" << 13 << QList<bool>()
                                                          << QStringList() << false << QStringList{"母の日"};
}

void TestScheduleDeletion::deleteSchedule()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, month);
    QFETCH(int, day);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, questions);
    QFETCH(bool, found);
    QFETCH(QStringList, left);

    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, file);
    // The recurring entries are resolved for the same month that is passed to the deletion below.
    MonthResolver::resolve(table, month);

    QStringList asked;
    const bool result = ScheduleDeletion::DeleteSchedule(table, day, month, [&](const Question &q) {
        asked << (q.warningIcon ? u"W|"_s : u"Q|"_s) + q.text;
        // QCOMPARE leaves its function with a plain return, which a callback returning bool cannot
        // contain, hence the inner lambda. A wrong title is recorded as a failure while the
        // callback still goes on to answer.
        [&] { QCOMPARE(q.title, u"予定の削除"_s); }();
        // The current question is already in the list, so its answer sits at size - 1. A question
        // beyond the scripted answers gets a no instead of an index past the end, and the
        // comparison of the questions then shows the surplus.
        return asked.size() <= answers.size() && answers.at(asked.size() - 1);
    });
    QCOMPARE(asked, questions);
    QCOMPARE(result, found);
    QCOMPARE(usedTexts(table), left);
    // Freed slots lose their alarms too.
    for (const ScheduleEntry &e : table.allSlots()) {
        if (e.isFree())
            QVERIFY(e.alarm.isEmpty());
    }
}

void TestScheduleDeletion::freedSlotsAreSkipped()
{
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table,
                                "\"9999/99/15\",\"消した\",0,\"\"\r\n\"9999/99/15\",\"残り\",0,\"\"\r\n");
    table.remove(0); // its flags stay set
    MonthResolver::resolve(table, "2024/3/01");
    QStringList asked;
    // Answering no keeps the remaining entry in the table, so the result is true because of the
    // match alone.
    QVERIFY(ScheduleDeletion::DeleteSchedule(table, 15, "2024/3/01", [&](const Question &q) {
        asked << q.text;
        return false;
    }));
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().endsWith(u"『残り』"_s));

    table.remove(1);
    // With both entries freed nothing can match, so even a callback that agrees to everything gets
    // false.
    QVERIFY(!ScheduleDeletion::DeleteSchedule(table, 15, "2024/3/01", [](const Question &) { return true; }));
}

QTEST_GUILESS_MAIN(TestScheduleDeletion)
#include "tst_scheduledeletion.moc"

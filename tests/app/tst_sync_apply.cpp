// What a sync run changed in its copy of the table is carried over to the
// live table, keeping the edits made while it ran.

#include "../support/Entries.h"
#include "app/SyncApply.h"
#include "schedule/KeyForms.h"
#include "schedule/ScheduleTable.h"

#include <QTest>

using namespace TestEntries;

namespace {

// A change to a table: "-2" removes slot 2, "+text" appends a one-date entry,
// "2=text" gives slot 2 a new text, "2@2001/3/01" resolves slot 2's key for
// another month as the calendar's draw does.
void change(ScheduleTable &table, const QStringList &steps)
{
    for (const QString &step : steps) {
        if (step.startsWith(u'-')) {
            table.remove(step.mid(1).toInt());
        } else if (step.startsWith(u'+')) {
            table.append(oneOff(QStringLiteral("2000/1/20"), step.mid(1)));
        } else if (step.contains(u'=')) {
            const int index = step.section(u'=', 0, 0).toInt();
            table.setTextAndColor(index, step.section(u'=', 1), table.at(index).colorNumber);
        } else {
            const int index = step.section(u'@', 0, 0).toInt();
            table.resolvingAt(index).dateKey = step.section(u'@', 1);
        }
    }
}

QStringList texts(const ScheduleTable &table)
{
    QStringList out;
    table.forEachUsed([&out](int, const ScheduleEntry &e) { out << e.text; });
    return out;
}

} // namespace

class TestSyncApply : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void carriesTheRunOver_data();
    void carriesTheRunOver();
    void copyHoldsStoredKeys();
};

void TestSyncApply::carriesTheRunOver_data()
{
    QTest::addColumn<QStringList>("byRun");
    QTest::addColumn<QStringList>("meanwhile");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("keptEdited");

    // The table: 1 "A", 2 "B", 3 "C" (monthly), as loaded.
    QTest::newRow("nothing moved") << QStringList{} << QStringList{} << QStringList{"A", "B", "C"} << 0;
    QTest::newRow("added") << QStringList{"+X", "+Y"} << QStringList{} << QStringList{"A", "B", "C", "X", "Y"}
                           << 0;
    QTest::newRow("removed") << QStringList{"-2"} << QStringList{} << QStringList{"A", "C"} << 0;
    QTest::newRow("removed, edited meanwhile")
        << QStringList{"-2"} << QStringList{"2=B edited"} << QStringList{"A", "B edited", "C"} << 1;
    QTest::newRow("removed, removed meanwhile too")
        << QStringList{"-2"} << QStringList{"-2"} << QStringList{"A", "C"} << 0;
    QTest::newRow("changed there, edited here")
        << QStringList{"-1", "+A from there"} << QStringList{"1=A here"}
        << QStringList{"A here", "B", "C", "A from there"} << 1;
    QTest::newRow("added on both sides")
        << QStringList{"+X"} << QStringList{"+mine"} << QStringList{"A", "B", "C", "mine", "X"} << 0;
    QTest::newRow("edited there in place")
        << QStringList{"2=B there"} << QStringList{} << QStringList{"A", "C", "B there"} << 0;
    // The calendar resolves recurring keys for the month it shows: no edit.
    QTest::newRow("recurring, shown in another month meanwhile")
        << QStringList{"-3"} << QStringList{"3@2001/3/15"} << QStringList{"A", "B"} << 0;
    QTest::newRow("both ways at once")
        << QStringList{"-1", "-3", "+X"} << QStringList{"3=C edited", "-2", "+mine"}
        << QStringList{"C edited", "mine", "X"} << 1;
}

void TestSyncApply::carriesTheRunOver()
{
    QFETCH(QStringList, byRun);
    QFETCH(QStringList, meanwhile);
    QFETCH(QStringList, expected);
    QFETCH(int, keptEdited);

    ScheduleTable live;
    live.resetToEmpty();
    live.append(oneOff(QStringLiteral("2000/1/1"), QStringLiteral("A")));
    live.append(oneOff(QStringLiteral("2000/1/2"), QStringLiteral("B"), 3, QStringLiteral("9:30")));
    live.append(monthly(QStringLiteral("2000/1/15"), QStringLiteral("C")));

    const ScheduleTable before = SyncApply::copyForRun(live);
    ScheduleTable after = before;
    change(after, byRun);
    change(live, meanwhile);

    const SyncApply::Applied applied = SyncApply::apply(before, after, live);
    QCOMPARE(texts(live), expected);
    QCOMPARE(applied.keptEdited, keptEdited);
    // The alarm of an entry the run left alone stays with it.
    live.forEachUsed([](int, const ScheduleEntry &e) {
        if (e.text == u"B")
            QCOMPARE(e.alarm, QStringLiteral("9:30"));
    });
}

void TestSyncApply::copyHoldsStoredKeys()
{
    ScheduleTable live;
    live.resetToEmpty();
    live.append(monthly(QStringLiteral("2000/1/15"), QStringLiteral("monthly")));
    live.append(oneOff(QStringLiteral("2000/01/05"), QStringLiteral("one")));
    // Resolved for March 2001 by the calendar's draw.
    live.resolvingAt(1).dateKey = QStringLiteral("2001/3/15");

    const ScheduleTable copy = SyncApply::copyForRun(live);
    const ScheduleEntry fromFile =
        KeyForms::fromStored(KeyForms::toStored(live.at(1)), QStringLiteral("monthly")).entry;
    QCOMPARE(copy.at(1).dateKey.text(), fromFile.dateKey.text());
    // A one-date key keeps its very text, leading zeros and all.
    QCOMPARE(copy.at(2).dateKey.text(), QStringLiteral("2000/01/05"));
    // The copy is its own: changing it leaves the live table.
    ScheduleTable changed = copy;
    changed.remove(2);
    QCOMPARE(live.at(2).text, QStringLiteral("one"));
    QVERIFY(SyncApply::sameStored(copy.at(1), live.at(1)));
}

QTEST_GUILESS_MAIN(TestSyncApply)
#include "tst_sync_apply.moc"

/*
 * Pins down how ScheduleTable numbers its slots: where append() puts an entry, how far a walk
 * reaches, what remove() leaves behind and which slots are found by their alarm. The small helpers
 * build entries and collect slot numbers through the table's own walks, so the tests compare lists
 * of indices. Tables are filled by append(), by replaceAll() or by loading bytes through
 * ScheduleFile, because the way of filling decides whether slot 0 is used.
 */
#include "TableDump.h"

#include "schedule/ScheduleFile.h"
#include "schedule/ScheduleTable.h"

#include <QTest>

class TestScheduleTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutFileFirstEntryGoesToIndexOne();
    void afterLoadingAppendSkipsTheFreeSlot();
    void removeFreesWithoutMoving();
    void walkStaysInsideTheArray();
    void manyEntries();
    void slotsWithAlarmsAreKnown();
};

// Flags, colour and alarm keep the defaults of ScheduleEntry. The key is what makes the slot count
// as used.
static ScheduleEntry entry(const QString &key, const QString &text)
{
    ScheduleEntry e;
    e.dateKey = key;
    e.text = text;
    return e;
}

static ScheduleEntry alarmed(const QString &key, const QString &alarm)
{
    ScheduleEntry e = entry(key, "x");
    e.alarm = alarm;
    return e;
}

// The slots whose alarm the tick would ring at some time, dated or not.
static QList<int> alarmSlots(ScheduleTable &table)
{
    // Late enough that all the 1999 and 2000 entries used here count as due.
    const QDateTime lastMinute(QDate(9999, 12, 31), QTime(23, 59));
    QList<int> slots;
    // The search resumes just past the slot found, and a negative result ends it.
    for (int i = table.nextDueAlarm(0, lastMinute); i >= 0; i = table.nextDueAlarm(i + 1, lastMinute))
        slots << i;
    return slots;
}

static QList<int> usedIndices(const ScheduleTable &table)
{
    QList<int> indices;
    table.forEachUsed([&indices](int i, const ScheduleEntry &) { indices << i; });
    return indices;
}

void TestScheduleTable::withoutFileFirstEntryGoesToIndexOne()
{
    ScheduleTable table;
    QCOMPARE(table.ScheduleCount(), 0);
    QCOMPARE(table.slotCount(), 2);
    QVERIFY(table.at(0).isFree());
    QVERIFY(table.at(1).isFree());
    QCOMPARE(usedIndices(table), QList<int>());

    // append() writes to slot count + 1, so 0 + 1 gives slot 1 and the next call slot 2. Slot 0
    // stays free in a table that was not loaded.
    QCOMPARE(table.append(entry("1999/7/4", "a")), 1);
    QCOMPARE(table.append(entry("1999/7/5", "b")), 2);
    QCOMPARE(table.ScheduleCount(), 2);
    QVERIFY(table.at(0).isFree());
    QCOMPARE(usedIndices(table), QList<int>({1, 2}));
}

void TestScheduleTable::afterLoadingAppendSkipsTheFreeSlot()
{
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, "\"1999/7/1\",\"a\",0,\"\"\r\n"
                                       "\"1999/7/2\",\"b\",0,\"\"\r\n"
                                       "\"1999/7/3\",\"c\",0,\"\"\r\n");
    QCOMPARE(table.ScheduleCount(), 3);
    QVERIFY(table.slotCount() >= 4);
    QVERIFY(table.at(3).isFree());
    // The walk ends at count + 1 and so includes the spare slot 3, which it passes over because it
    // has no key.
    QCOMPARE(table.walkEnd(), 4);

    QCOMPARE(table.append(entry("1999/7/4", "d")), 4);
    QCOMPARE(table.walkEnd(), 5);
    // The gap at 3 remains. Code that goes through the table must test for free slots instead of
    // expecting entries in a row.
    QCOMPARE(usedIndices(table), QList<int>({0, 1, 2, 4}));
}

void TestScheduleTable::removeFreesWithoutMoving()
{
    ScheduleTable table;
    ScheduleEntry alarmed = entry("1999/7/4", "a");
    alarmed.alarm = "9:30";
    alarmed.colorNumber = 12;
    alarmed.everyYear = true;
    table.append(alarmed);
    table.append(entry("1999/7/5", "b"));

    // Clears the key and the alarm only; the other entry keeps its index, so indices held
    // elsewhere stay valid.
    table.remove(1);
    const ScheduleEntry &freed = table.at(1);
    QVERIFY(freed.isFree());
    QVERIFY(freed.alarm.isEmpty());
    // The rest stays in memory but no walk sees it.
    QCOMPARE(freed.text, QString("a"));
    QCOMPARE(freed.colorNumber, 12);
    QCOMPARE(usedIndices(table), QList<int>({2}));
    QCOMPARE(table.at(2).text, QString("b"));

    // A freed slot is not used again.
    QCOMPARE(table.append(entry("1999/7/6", "c")), 3);

    // Indices outside the table are ignored, below zero as well as past the end.
    table.remove(-1);
    table.remove(100);
    QCOMPARE(usedIndices(table), QList<int>({2, 3}));
}

void TestScheduleTable::walkStaysInsideTheArray()
{
    ScheduleTable table;
    table.replaceAll(QVector<ScheduleEntry>(2), 10); // a count ahead of the array must not read past it
    // Count + 1 would be 11, but the end is limited to the two slots that exist.
    QCOMPARE(table.walkEnd(), 2);
    QCOMPARE(usedIndices(table), QList<int>());
}

void TestScheduleTable::manyEntries()
{
    // Far beyond a 16-bit count.
    ScheduleTable table;
    for (int i = 0; i < 100000; ++i)
        table.append(entry("2024/1/1", QString()));
    QCOMPARE(table.ScheduleCount(), 100000);
    // One more than the number of entries, because slot 0 was left free.
    QCOMPARE(table.walkEnd(), 100001);
    QCOMPARE(usedIndices(table).size(), 100000);
}

void TestScheduleTable::slotsWithAlarmsAreKnown()
{
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, "\"1999/7/1\",\"a\",0,\"9:00\"\r\n"
                                       "\"1999/7/2\",\"b\",0,\"\"\r\n"
                                       "\"1999/7/3\",\"c\",0,\"10:00\"\r\n");
    QCOMPARE(alarmSlots(table), QList<int>({0, 2}));

    table.setAlarm(1, "8:00"); // set on an entry that had none
    // The load left slot 3 free, so the two appended entries take slots 4 and 5, and only the
    // first has an alarm.
    QCOMPARE(table.append(alarmed("1999/7/4", "7:00")), 4);
    QCOMPARE(table.append(entry("1999/7/5", "e")), 5);
    QCOMPARE(alarmSlots(table), QList<int>({0, 1, 2, 4}));

    // Freed, emptied: no longer found.
    table.remove(0);
    table.setAlarm(4, QString());
    QCOMPARE(alarmSlots(table), QList<int>({1, 2}));

    // A table replaced whole is looked at as a whole; a slot without a key
    // is no entry, whatever its alarm text.
    const QVector<ScheduleEntry> replaced = {
        alarmed("2000/1/1", "6:00"), alarmed("", "7:00"), alarmed("2000/1/3", "6:30"), {}};
    // Count 2 lets the walk reach slots 0 to 2, where slot 1 drops out for its empty key. With
    // count 1 below it ends after slot 1, although the array still holds slot 2 with its alarm.
    table.replaceAll(replaced, 2);
    QCOMPARE(alarmSlots(table), QList<int>({0, 2}));
    table.replaceAll(replaced, 1); // slot 2 lies beyond the walk now
    QCOMPARE(alarmSlots(table), QList<int>({0}));
}

QTEST_GUILESS_MAIN(TestScheduleTable)
#include "tst_scheduletable.moc"

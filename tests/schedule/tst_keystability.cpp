#include "schedule/MonthResolver.h"
#include "schedule/ScheduleFile.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Whatever Cal.ini holds, reading what was written gives the same table, and
// writing that again gives the same file: a key edited by hand or damaged
// never changes its meaning over successive saves.
class TestKeyStability : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savesAreStable_data();
    void savesAreStable();
    void unrecognisedKeyNamesNoDay();
};

namespace {

// Every field, the kept-as-read mark included.
QStringList fullDump(const ScheduleTable &table)
{
    QStringList lines;
    table.forEachUsed([&lines](int, const ScheduleEntry &e) {
        lines << QStringList{e.dateKey,
                             e.everyYear ? u"Y"_s : QString(),
                             e.everyMonth ? u"M"_s : QString(),
                             QString::number(e.weekNumber),
                             QString::number(e.weekdayNumber),
                             e.text,
                             QString::number(e.colorNumber),
                             e.alarm,
                             e.keptAsRead ? u"kept"_s : QString()}
                     .join(u'|');
    });
    return lines;
}

} // namespace

void TestKeyStability::savesAreStable_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("firstSave"); // the key item as the first save writes it

    // Found by fuzzing: each changed meaning on the first or second save.
    QTest::newRow("signed old yearly year")
        << QByteArray::fromHex("222b313935302f372f37222c2274222c302c22220d0a") << QByteArray("\"+1950/7/7\"");
    QTest::newRow("NUL in the year") << QByteArray::fromHex("3100 2f302f316b6569")
                                     << QByteArray("\"1\0/0/1kei\"", 11);
    QTest::newRow("five-digit year, fifth-week look")
        << QByteArray::fromHex("30313939382f39392f3938756e75") << QByteArray("\"01998/99/98unu\"");
    QTest::newRow("six-digit year") << QByteArray::fromHex("3039393939392f322f39")
                                    << QByteArray("\"099999/2/9\"");
    QTest::newRow("four-digit month, weekday")
        << QByteArray::fromHex("393939392f303939392f32747565") << QByteArray("\"9999/0999/2tue\"");
    QTest::newRow("year 0000, every month")
        << QByteArray("\"0000/99/18\",\"x\",1,\"\"") << QByteArray("\"0000/99/18\"");
    QTest::newRow("capitalised weekday code")
        << QByteArray("\"9999/5/2Sun\",\"x\",1,\"\"") << QByteArray("\"9999/5/2Sun\"");

    // Other hand edits: none is recognised, each is written back as read.
    QTest::newRow("blank inside") << QByteArray("\"1999/ 7/4\",\"x\",0,\"\"") << QByteArray("\"1999/ 7/4\"");
    QTest::newRow("three-digit month")
        << QByteArray("\"1999/007/4\",\"x\",0,\"\"") << QByteArray("\"1999/007/4\"");
    QTest::newRow("three-digit day") << QByteArray("\"9999/99/015\",\"x\",0,\"\"")
                                     << QByteArray("\"9999/99/015\"");
    QTest::newRow("minus in the day")
        << QByteArray("\"1999/7/-4\",\"x\",0,\"\"") << QByteArray("\"1999/7/-4\"");
    QTest::newRow("full-width digits")
        << QByteArray("\"１９９９/7/4\",\"x\",0,\"\"") << QByteArray("\"１９９９/7/4\"");
    QTest::newRow("week 0") << QByteArray("\"9999/5/0tue\",\"x\",0,\"\"") << QByteArray("\"9999/5/0tue\"");
    QTest::newRow("quote in a key") << QByteArray("\"19\"\"99/7/4\",\"x\",0,\"\"")
                                    << QByteArray("\"19\"\"99/7/4\"");

    // Recognised keys keep their text.
    QTest::newRow("leading zeros") << QByteArray("\"1999/07/04\",\"x\",0,\"\"")
                                   << QByteArray("\"1999/07/04\"");
    QTest::newRow("yearly with zeros, n-th weekday")
        << QByteArray("\"9999/05/2sun\",\"x\",0,\"\"") << QByteArray("\"9999/05/2sun\"");
    QTest::newRow("one year, every month, weekday")
        << QByteArray("\"0999/99/3fri\",\"x\",0,\"\"") << QByteArray("\"0999/99/3fri\"");
    QTest::newRow("old yearly form") << QByteArray("\"1950/07/07\",\"x\",0,\"\"")
                                     << QByteArray("\"9999/7/7\"");
}

void TestKeyStability::savesAreStable()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, firstSave);

    ScheduleTable first;
    ScheduleFile::loadFromBytes(first, file);
    const QStringList read1 = fullDump(first);
    const QByteArray written1 = ScheduleFile::toBytes(first);
    QVERIFY2(written1.startsWith(firstSave), written1.constData());

    ScheduleTable second;
    ScheduleFile::loadFromBytes(second, written1);
    QCOMPARE(fullDump(second), read1);
    const QByteArray written2 = ScheduleFile::toBytes(second);
    QCOMPARE(written2, written1);

    // The same after the months a user pages through between start and exit.
    ScheduleTable shown;
    ScheduleFile::loadFromBytes(shown, file);
    for (const QString &month : {u"2024/5/01"_s, u"1999/7/01"_s, u"0999/3/01"_s, u"2000/2/01"_s})
        MonthResolver::resolve(shown, month, {});
    const QByteArray writtenShown = ScheduleFile::toBytes(shown);
    ScheduleTable again;
    ScheduleFile::loadFromBytes(again, writtenShown);
    QCOMPARE(ScheduleFile::toBytes(again), writtenShown);
}

void TestKeyStability::unrecognisedKeyNamesNoDay()
{
    // Read as numbers the key would be 1999/7/4; kept as read it is never
    // placed, so the calendar does not show what the save cannot keep.
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, "\"01999/7/4\",\"x\",12,\"9:00\"\r\n");
    QVERIFY(table.at(0).keptAsRead);
    int placed = 0;
    MonthResolver::resolve(table, u"1999/7/01"_s, [&placed](int, const ScheduleEntry &, int) { ++placed; });
    QCOMPARE(placed, 0);
    QCOMPARE(table.at(0).dateKey, u"01999/7/4"_s);
}

QTEST_GUILESS_MAIN(TestKeyStability)
#include "tst_keystability.moc"

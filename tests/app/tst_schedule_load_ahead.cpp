// Cal.ini read ahead on a thread of its own gives the start-up exactly what
// reading it there and then gives: the table, the outcome and the fifth-week
// messages in their order.
#include "../schedule/TableDump.h"
#include "app/ScheduleLoadAhead.h"
#include "schedule/ScheduleFile.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTest>

using namespace Qt::StringLiterals;

class TestScheduleLoadAhead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsReadingThen_data();
    void sameAsReadingThen();
    void progressRisesBelowAQuarter();
    void savedByAnotherCopySinceIsReadAgain_data();
    void savedByAnotherCopySinceIsReadAgain();
    void neverTakenIsWaitedFor();
};

void TestScheduleLoadAhead::sameAsReadingThen_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no Cal.ini
    QTest::addColumn<bool>("folderInstead");

    QTest::newRow("every key form, two fifth-week entries among them")
        << QByteArray("\"2024/5/12\",\"会議, 本社\",12,\"9:30\"\r\n"
                      "\"9999/99/5fri\",\"第五金曜\",0,\"\"\r\n"
                      "\"9999/1/1\",\"元日\",12,\"\"\r\n"
                      "\"9999/5/2sun\",\"母の日\",13,\"\"\r\n"
                      "\"9999/99/15\",\"給料日\",9,\"\"\r\n"
                      "\"9999/6/5mon\",\"第五月曜\",0,\"\"\r\n"
                      "\"9999/99/2tue\",\"定例\r\n二行目\",0,\"\"\r\n"
                      "\"+1950/7/7\",\"手で直した\",0,\"\"\r\n")
        << false;
    QTest::newRow("Shift_JIS") << QByteArray("\"2024/5/12\",\"\x89\xef\x8b\x63\",0,\"\"\r\n") << false;
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("a folder where Cal.ini should be") << QByteArray() << true;
}

void TestScheduleLoadAhead::sameAsReadingThen()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, folderInstead);
    const TestWorld world;
    if (folderInstead)
        QVERIFY(QDir().mkpath(world.scheduleFile()));
    else if (!file.isEmpty())
        QVERIFY(world.writeScheduleFile(file));

    ScheduleTable direct;
    QStringList directMessages;
    ScheduleFile::LoadCallbacks callbacks;
    callbacks.fifthWeekDropped = [&](const QString &message) { directMessages << message; };
    const ScheduleFile::LoadResult expected =
        ScheduleFile::LoadScheduleFile(direct, world.scheduleFile(), callbacks);

    ScheduleLoadAhead ahead(world.scheduleFile());
    QVERIFY(ahead.canTake());
    const ScheduleLoadAhead::Outcome outcome = ahead.take();
    QVERIFY(!ahead.canTake());

    QCOMPARE(dumpTable(outcome.table), dumpTable(direct));
    QCOMPARE(outcome.table.ScheduleCount(), direct.ScheduleCount());
    QCOMPARE(outcome.fifthWeekMessages, directMessages);
    QCOMPARE(outcome.result.fileMissing, expected.fileMissing);
    QCOMPARE(outcome.result.readFailed, expected.readFailed);
    QCOMPARE(outcome.result.error, expected.error);
    QCOMPARE(outcome.result.recordsRead, expected.recordsRead);
    QCOMPARE(outcome.result.recordsKept, expected.recordsKept);
}

void TestScheduleLoadAhead::progressRisesBelowAQuarter()
{
    // Large enough that the reading is still going on when it is taken.
    const TestWorld world;
    QByteArray file;
    for (int i = 0; i < 200000; ++i)
        file += "\"9999/99/" + QByteArray::number(i % 28 + 1) + "\",\"毎月の予定 " + QByteArray::number(i) +
                "\",0,\"\"\r\n";
    QVERIFY(world.writeScheduleFile(file));

    ScheduleLoadAhead ahead(world.scheduleFile());
    QList<int> seen;
    const ScheduleLoadAhead::Outcome outcome = ahead.take([&](int percent) { seen << percent; });
    QCOMPARE(outcome.result.recordsKept, 200000);
    for (qsizetype i = 0; i < seen.size(); ++i) {
        QVERIFY2(seen[i] >= 0 && seen[i] < 25, qPrintable(QString::number(seen[i])));
        if (i > 0)
            QVERIFY(seen[i] > seen[i - 1]);
    }
}

void TestScheduleLoadAhead::savedByAnotherCopySinceIsReadAgain_data()
{
    QTest::addColumn<bool>("existedBefore");
    QTest::newRow("replaced") << true;
    QTest::newRow("written where there was none") << false;
}

void TestScheduleLoadAhead::savedByAnotherCopySinceIsReadAgain()
{
    // A copy that was ending as this one started saves after this one read
    // the file and before this one holds the lock: its last entry must not
    // be lost by this copy's working on the table as it was.
    QFETCH(bool, existedBefore);
    const TestWorld world;
    if (existedBefore)
        QVERIFY(world.writeScheduleFile("\"9999/99/15\",\"給料日\",9,\"\"\r\n"));
    ScheduleLoadAhead ahead(world.scheduleFile());
    QTRY_VERIFY(ahead.isRead());

    const QByteArray saved = "\"9999/99/15\",\"給料日\",9,\"\"\r\n\"2024/5/12\",\"最後の予定\",0,\"\"\r\n";
    // As the program saves: a new file put in the old one's place.
    QDir().mkpath(QFileInfo(world.scheduleFile()).path());
    QSaveFile file(world.scheduleFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(saved);
    QVERIFY(file.commit());

    const ScheduleLoadAhead::Outcome outcome = ahead.take();
    QVERIFY(!outcome.result.fileMissing);
    QCOMPARE(outcome.result.recordsKept, 2);
    QCOMPARE(dumpTable(outcome.table).last(), u"2024/5/12|||0|0|最後の予定|0|"_s);
}

void TestScheduleLoadAhead::neverTakenIsWaitedFor()
{
    // A refused second copy never takes what it read: going out of scope
    // waits for the reader instead of leaving it to run past the end.
    const TestWorld world;
    QVERIFY(world.writeScheduleFile("\"9999/99/15\",\"給料日\",9,\"\"\r\n"));
    {
        const ScheduleLoadAhead ahead(world.scheduleFile());
    }
    QVERIFY(QFile::exists(world.scheduleFile()));
}

QTEST_GUILESS_MAIN(TestScheduleLoadAhead)
#include "tst_schedule_load_ahead.moc"

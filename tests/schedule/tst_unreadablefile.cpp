/*
 * Checks what loading and saving a schedule do when the path holds something that can't be read as
 * one. The load tests put a pipe, a link to an endless device, a folder or an oversized file at
 * the path and expect readFailed with an empty table. The save tests then look at the folder
 * afterwards: KeepExistingAside has to move the old item to the name returned in keptAside, while
 * the default mode leaves only the new file. Tests work in temporary folders of their own, so they
 * share no state.
 */
#include "schedule/ScheduleFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Only a regular file is read as Cal.ini: anything else is an unreadable
// file, told to the caller at once (never a hang or a runaway read), and kept
// aside whole by the save at exit.
class TestUnreadableFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notARegularFile_data();
    void notARegularFile();
    void tooLarge();
    void keptAsideBeforeTheSave();
    void keptAsideNeverOverAnother_data();
    void keptAsideNeverOverAnother();
    void linkKeptAsideNotItsTarget();
    void replaceLeavesNothingAside();
};

void TestUnreadableFile::notARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << u"fifo"_s;
    QTest::newRow("link to an endless device") << u"zero"_s;
    QTest::newRow("folder") << u"folder"_s;
}

void TestUnreadableFile::notARegularFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Cal.ini"_s);
    // Opening a pipe for reading blocks until a writer comes, and /dev/zero never reaches an end.
    // A load that opened the path before looking at its type would hang or read on without limit
    // here.
    if (kind == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"zero")
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    else
        QVERIFY(QDir().mkdir(path));

    ScheduleTable table;
    const ScheduleFile::LoadResult result = ScheduleFile::LoadScheduleFile(table, path);
    QVERIFY(result.readFailed);
    // Missing and unreadable are separate outcomes: something does stand at the path, and the save
    // mode below follows from that.
    QVERIFY(!result.fileMissing);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(result.saveMode(), ScheduleFile::SaveMode::KeepExistingAside);
    QCOMPARE(table.ScheduleCount(), 0);
}

void TestUnreadableFile::tooLarge()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Cal.ini"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Starts with a line in schedule form, so a count of 0 shows that the file was refused whole
    // and not read up to the limit. One byte over MaxFileBytes is the smallest size to refuse.
    file.write("\"1999/7/4\",\"x\",0,\"\"\r\n");
    // Sparse: costs no disk.
    QVERIFY(file.resize(ScheduleFile::MaxFileBytes + 1));
    file.close();

    ScheduleTable table;
    const ScheduleFile::LoadResult result = ScheduleFile::LoadScheduleFile(table, path);
    QVERIFY(result.readFailed);
    QCOMPARE(table.ScheduleCount(), 0);
}

void TestUnreadableFile::keptAsideBeforeTheSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Cal.ini"_s);
    QVERIFY(QDir().mkdir(path));
    // The temporary QFile creates an empty file and closes it at the end of the statement. It lets
    // the test see that the folder's content moved along with it.
    QFile(path + u"/inside"_s).open(QIODevice::WriteOnly);

    ScheduleTable table;
    table.append(ScheduleEntry{u"2024/5/12"_s, 0, 0, false, false, u"新しい"_s, 0, {}});
    // The name carries the given time with zeros filled in: 9:03:07 becomes 090307.
    const QString aside = ScheduleFile::keptAsidePath(path, QDateTime(QDate(2024, 5, 12), QTime(9, 3, 7)));
    QCOMPARE(aside, path + u".unreadable-20240512-090307"_s);
    const ScheduleFile::SaveResult saved =
        ScheduleFile::saveScheduleFile(table, path, ScheduleFile::SaveMode::KeepExistingAside, aside);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(saved.keptAside, aside);
    QVERIFY(QFileInfo(saved.keptAside + u"/inside"_s).exists());
    QVERIFY(QFileInfo(path).isFile());
}

void TestUnreadableFile::keptAsideNeverOverAnother_data()
{
    QTest::addColumn<QString>("taken"); // what already stands at the name
    // True: the item is there before keptAsidePath() picks a name. False: it turns up afterwards,
    // so the save itself has to notice it.
    QTest::addColumn<bool>("takenWhenNamed");
    QTest::newRow("a file kept aside at start") << u"file"_s << true;
    QTest::newRow("a folder kept aside at start") << u"folder"_s << true;
    // QFile::exists() follows links and says false for a dangling one, so it alone would take this
    // name as free.
    QTest::newRow("a dangling link made at start") << u"link"_s << true;
    // Another copy kept its own file aside under the name between this
    // one's start and its save.
    QTest::newRow("a file kept aside meanwhile") << u"file"_s << false;
    QTest::newRow("a folder kept aside meanwhile") << u"folder"_s << false;
}

void TestUnreadableFile::keptAsideNeverOverAnother()
{
    QFETCH(QString, taken);
    QFETCH(bool, takenWhenNamed);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Cal.ini"_s);
    const QDateTime when(QDate(2024, 5, 12), QTime(9, 0));
    const QString first = ScheduleFile::keptAsidePath(path, when);
    const auto make = [&] {
        if (taken == u"file") {
            QFile file(first);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\"1999/7/4\",\"earlier\",0,\"\"\r\n");
        } else if (taken == u"folder") {
            // Left empty on purpose of the case: rename() lets a folder replace an empty folder
            // without an error.
            QVERIFY(QDir().mkdir(first));
        } else {
            QVERIFY(QFile::link(dir.filePath(u"nowhere"_s), first));
        }
    };
    if (takenWhenNamed)
        make();
    // Same time as for first, so the answer differs only if the name is taken by now.
    const QString aside = ScheduleFile::keptAsidePath(path, when);
    QCOMPARE(aside, takenWhenNamed ? first + u"-2"_s : first);
    if (!takenWhenNamed)
        make();
    // The legacy single name is no one's to take either.
    QVERIFY(QDir().mkdir(path + u".unreadable"_s));
    QVERIFY(QDir().mkdir(path));

    const ScheduleFile::SaveResult saved = ScheduleFile::saveScheduleFile(
        ScheduleTable(), path, ScheduleFile::SaveMode::KeepExistingAside, aside);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    // Both orders end at the same name: either it was picked at the start, or the save moved on
    // from the taken one.
    QCOMPARE(saved.keptAside, first + u"-2"_s);
    QVERIFY(QFileInfo(saved.keptAside).isDir());
    QVERIFY(QFileInfo(path + u".unreadable"_s).isDir());
    if (taken == u"file") {
        QFile file(first);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\"1999/7/4\",\"earlier\",0,\"\"\r\n"));
    } else if (taken == u"folder") {
        QVERIFY(QFileInfo(first).isDir());
    } else {
        QVERIFY(QFileInfo(first).isSymLink());
    }
}

void TestUnreadableFile::linkKeptAsideNotItsTarget()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Cal.ini"_s);
    const QString target = dir.filePath(u"elsewhere.txt"_s);
    {
        // The block closes the file, so its text is on disk before the save runs.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not ours");
    }
    QVERIFY(QFile::link(target, path));

    ScheduleTable table;
    const ScheduleFile::SaveResult saved =
        ScheduleFile::saveScheduleFile(table, path, ScheduleFile::SaveMode::KeepExistingAside);
    QVERIFY(saved.ok);
    // The link itself has to be moved. Writing through it would change the target, which is read
    // back below.
    QVERIFY(QFileInfo(saved.keptAside).isSymLink());
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("not ours"));
}

void TestUnreadableFile::replaceLeavesNothingAside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Cal.ini"_s);
    QFile(path).open(QIODevice::WriteOnly);
    ScheduleTable table;
    const ScheduleFile::SaveResult saved = ScheduleFile::saveScheduleFile(table, path);
    QVERIFY(saved.ok);
    QVERIFY(saved.keptAside.isEmpty());
    // Hidden entries are listed too, so a temporary file left under a dot name would also fail
    // this.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"Cal.ini"_s});
}

QTEST_GUILESS_MAIN(TestUnreadableFile)
#include "tst_unreadablefile.moc"

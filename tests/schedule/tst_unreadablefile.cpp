#include "schedule/ScheduleFile.h"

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
    if (kind == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"zero")
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    else
        QVERIFY(QDir().mkdir(path));

    ScheduleTable table;
    const ScheduleFile::LoadResult result = ScheduleFile::LoadScheduleFile(table, path);
    QVERIFY(result.readFailed);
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
    QFile(path + u"/inside"_s).open(QIODevice::WriteOnly);

    ScheduleTable table;
    table.append(ScheduleEntry{u"2024/5/12"_s, 0, 0, false, false, u"新しい"_s, 0, {}});
    const ScheduleFile::SaveResult saved =
        ScheduleFile::saveScheduleFile(table, path, ScheduleFile::SaveMode::KeepExistingAside);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(saved.keptAside, ScheduleFile::keptAsidePath(path));
    QVERIFY(QFileInfo(saved.keptAside + u"/inside"_s).exists());
    QVERIFY(QFileInfo(path).isFile());
}

void TestUnreadableFile::linkKeptAsideNotItsTarget()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Cal.ini"_s);
    const QString target = dir.filePath(u"elsewhere.txt"_s);
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not ours");
    }
    QVERIFY(QFile::link(target, path));

    ScheduleTable table;
    const ScheduleFile::SaveResult saved =
        ScheduleFile::saveScheduleFile(table, path, ScheduleFile::SaveMode::KeepExistingAside);
    QVERIFY(saved.ok);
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
    QVERIFY(!QFileInfo::exists(ScheduleFile::keptAsidePath(path)));
}

QTEST_GUILESS_MAIN(TestUnreadableFile)
#include "tst_unreadablefile.moc"

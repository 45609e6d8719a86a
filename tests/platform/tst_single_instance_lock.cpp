#include "platform/SingleInstanceLock.h"
#include "support/TestWorld.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstring>

// One running copy per user. The lock is held by another process here, as
// it is by another copy of the program: this test program run as
// "tst_single_instance_lock --hold PATH" takes the lock, says "held" and
// keeps it until its input closes.
class TestSingleInstanceLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void takenUnlessARunningCopyHoldsIt_data();
    void takenUnlessARunningCopyHoldsIt();
    void folderIsMadeAsNeeded();
    void defaultIsInTheRuntimeFolder();
};

namespace {

enum Holder { Running, Ended, Killed, RunningWithoutSystemLock };

// Another process holding the lock at path.
class LockHolder
{
public:
    explicit LockHolder(const QString &path)
    {
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), path});
        m_held = m_process.waitForStarted(5000) && m_process.waitForReadyRead(5000) &&
                 m_process.readLine().trimmed() == "held";
    }
    ~LockHolder()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool isHolding() const { return m_held; }
    // Lets the holder end as a copy that is closed does.
    bool end()
    {
        m_process.closeWriteChannel();
        return m_process.waitForFinished(5000) && m_process.exitCode() == 0;
    }
    // Ends the holder without a chance to remove its lock, as a crash would.
    bool kill()
    {
        m_process.kill();
        return m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
    bool m_held = false;
};

int holdLock(const char *path)
{
    SingleInstanceLock lock(QString::fromLocal8Bit(path));
    if (!lock.tryLock())
        return 1;
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

} // namespace

void TestSingleInstanceLock::takenUnlessARunningCopyHoldsIt_data()
{
    QTest::addColumn<int>("holder");  // a Holder
    QTest::addColumn<int>("ageDays"); // how long ago the lock was taken
    QTest::addColumn<bool>("taken");

    QTest::newRow("a running copy holds it") << int(Running) << 0 << false;
    QTest::newRow("a running copy holds it for a year") << int(Running) << 365 << false;
    // Where the folder keeps no lock of the system's (some network file
    // systems), only the process named in the file tells: age must not.
    QTest::newRow("a running copy's year-old lock, no system lock")
        << int(RunningWithoutSystemLock) << 365 << false;
    QTest::newRow("the holder ended") << int(Ended) << 0 << true;
    QTest::newRow("the holder was killed") << int(Killed) << 0 << true;
    QTest::newRow("the holder was killed a year ago") << int(Killed) << 365 << true;
}

void TestSingleInstanceLock::takenUnlessARunningCopyHoldsIt()
{
    QFETCH(int, holder);
    QFETCH(int, ageDays);
    QFETCH(bool, taken);

    const TestWorld world;
    QVERIFY(world.isValid());
    LockHolder other(world.lockFile());
    QVERIFY(other.isHolding());
    if (holder == Ended) {
        QVERIFY(other.end());
        QVERIFY2(!QFile::exists(world.lockFile()), "the holder did not remove its lock");
    } else if (holder != Running) {
        QVERIFY(other.kill());
        QVERIFY2(QFile::exists(world.lockFile()), "the killed holder left no lock behind");
    }
    if (holder == RunningWithoutSystemLock) {
        // The lock the holder wrote, now naming this running process.
        QFile file(world.lockFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArrayList lines = file.readAll().split('\n');
        file.close();
        lines[0] = QByteArray::number(QCoreApplication::applicationPid());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join('\n'));
        file.close();
    }
    if (ageDays > 0) {
        QFile file(world.lockFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-ageDays),
                                 QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(QFileInfo(world.lockFile()).lastModified() <
                QDateTime::currentDateTime().addDays(1 - ageDays));
    }

    SingleInstanceLock lock(world.lockFile());
    QCOMPARE(lock.tryLock(), taken);
    QCOMPARE(lock.outcome(),
             taken ? SingleInstanceLock::Outcome::Locked : SingleInstanceLock::Outcome::HeldByAnother);
}

void TestSingleInstanceLock::folderIsMadeAsNeeded()
{
    const TestWorld world;
    QVERIFY(world.isValid());
    const QString path = world.folder() + QStringLiteral("/not/yet/kumomado.lock");
    SingleInstanceLock lock(path);
    QVERIFY(lock.tryLock());
    QCOMPARE(lock.outcome(), SingleInstanceLock::Outcome::Locked);
    QCOMPARE(lock.lockedPath(), path);
    QVERIFY(QFile::exists(path));
}

void TestSingleInstanceLock::defaultIsInTheRuntimeFolder()
{
    const TestWorld world;
    QVERIFY(world.isValid());
    QCOMPARE(SingleInstanceLock::defaultCandidates(),
             QStringList({world.lockFile(), world.configHome() + QStringLiteral("/Sorano/kumomado.lock")}));
    SingleInstanceLock lock;
    QVERIFY(lock.tryLock());
    QCOMPARE(lock.lockedPath(), world.lockFile());
    QVERIFY(QFile::exists(world.lockFile()));
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) {
        QCoreApplication app(argc, argv);
        return holdLock(argv[2]);
    }
    QCoreApplication app(argc, argv);
    TestSingleInstanceLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_single_instance_lock.moc"

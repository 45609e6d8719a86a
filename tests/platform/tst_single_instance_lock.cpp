#include "platform/SingleInstanceLock.h"
#include "support/TestWorld.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include <cstdio>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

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
    void placesOthersCanReachAreNeverTrusted_data();
    void placesOthersCanReachAreNeverTrusted();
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
             QStringList({world.lockFile(),
                          world.configHome() + QStringLiteral("/Sorano/kumomado-runtime/kumomado.lock")}));
    SingleInstanceLock lock;
    QVERIFY(lock.tryLock());
    QCOMPARE(lock.lockedPath(), world.lockFile());
    QVERIFY(QFile::exists(world.lockFile()));
}

namespace {

// Sets an environment variable (or unsets it, with a null value) for one
// test and puts it back.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_saved(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_saved;
};

// A user other than this one, for files "another user" made.
constexpr uid_t OtherUser = 65534;

bool ownedByOther(const QString &path)
{
    return ::lchown(QFile::encodeName(path).constData(), OtherUser, OtherUser) == 0;
}

// A lock file as a running copy of the program writes it: this live
// process, under its own name, on this machine.
bool writeLiveLock(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
               QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLocal8Bit() + '\n' +
               QSysInfo::machineHostName().toLocal8Bit() + '\n');
    return true;
}

} // namespace

void TestSingleInstanceLock::placesOthersCanReachAreNeverTrusted_data()
{
    QTest::addColumn<QString>("runtime");  // unset, shared, link, others', own
    QTest::addColumn<QString>("intruder"); // what stands at the lock's place: link, folder, lock
    QTest::addColumn<bool>("inRuntime");   // the lock is then taken in the runtime folder

    // No runtime folder (su, cron, some ssh logins): the shared temporary
    // folder, where another user may have made the toolkit's runtime folder
    // and the lock first, is never used.
    QTest::newRow("no runtime folder, a link in the shared folder") << u"unset"_s << u"link"_s << false;
    QTest::newRow("no runtime folder, another user's folder there") << u"unset"_s << u"folder"_s << false;
    QTest::newRow("no runtime folder, another user's live lock there") << u"unset"_s << u"lock"_s << false;
    QTest::newRow("runtime folder is the shared folder") << u"shared"_s << u"link"_s << false;
    QTest::newRow("runtime folder is a link") << u"link"_s << u"lock"_s << false;
    QTest::newRow("runtime folder is another user's") << u"others"_s << u"lock"_s << false;
    // Only the administrator could have put it there: it goes.
    QTest::newRow("another user's live lock in the own runtime folder") << u"own"_s << u"lock"_s << true;
}

void TestSingleInstanceLock::placesOthersCanReachAreNeverTrusted()
{
    QFETCH(QString, runtime);
    QFETCH(QString, intruder);
    QFETCH(bool, inRuntime);
    if (::geteuid() != 0)
        QSKIP("making files of another user needs root");

    const TestWorld world;
    QVERIFY(world.isValid());
    // The shared temporary folder: open to all, as /tmp is.
    const QString shared = world.folder() + u"/tmp"_s;
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    const ScopedVariable tmpdir("TMPDIR", QFile::encodeName(shared));

    // The toolkit's own stand-in for a missing runtime folder, made first
    // by another user.
    const QString tookRuntime =
        shared + u"/runtime-"_s + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    QVERIFY(QDir().mkpath(tookRuntime) && ownedByOther(tookRuntime));

    QString runtimeDir;
    if (runtime == u"shared") {
        runtimeDir = shared;
    } else if (runtime == u"link") {
        runtimeDir = world.folder() + u"/runtime-link"_s;
        QVERIFY(QFile::link(world.runtimeDir(), runtimeDir));
    } else if (runtime == u"others") {
        runtimeDir = world.folder() + u"/others-runtime"_s;
        QVERIFY(QDir().mkpath(runtimeDir) && ::chmod(QFile::encodeName(runtimeDir).constData(), 0700) == 0);
        QVERIFY(ownedByOther(runtimeDir));
    } else if (runtime == u"own") {
        runtimeDir = world.runtimeDir();
    }
    const ScopedVariable xdgRuntime("XDG_RUNTIME_DIR",
                                    runtime == u"unset" ? QByteArray() : QFile::encodeName(runtimeDir));

    // The intruder at each place another user could have reached.
    const QString sharedLock = shared + u"/kumomado.lock"_s;
    QStringList intruded{sharedLock, tookRuntime + u"/kumomado.lock"_s};
    if (!runtimeDir.isEmpty() && runtime != u"link")
        intruded << runtimeDir + u"/kumomado.lock"_s;
    for (const QString &place : std::as_const(intruded)) {
        if (QFileInfo::exists(place) || QFileInfo(place).isSymLink())
            continue;
        if (intruder == u"link")
            QVERIFY(QFile::link(world.folder() + u"/nowhere"_s, place));
        else if (intruder == u"folder")
            QVERIFY(QDir().mkdir(place));
        else
            QVERIFY(writeLiveLock(place));
        QVERIFY(ownedByOther(place));
    }

    SingleInstanceLock lock;
    QVERIFY2(lock.tryLock(), "refused as if another copy were running");
    QCOMPARE(lock.outcome(), SingleInstanceLock::Outcome::Locked);
    const QString own = inRuntime ? world.runtimeDir() + u"/kumomado.lock"_s
                                  : world.configHome() + u"/Sorano/kumomado-runtime/kumomado.lock"_s;
    QCOMPARE(lock.lockedPath(), own);
    // The lock is this user's own plain file, in a folder no one else may
    // write in.
    struct stat file = {};
    QCOMPARE(::lstat(QFile::encodeName(own).constData(), &file), 0);
    QVERIFY(S_ISREG(file.st_mode));
    QCOMPARE(file.st_uid, ::geteuid());
    struct stat folder = {};
    QCOMPARE(::lstat(QFile::encodeName(QFileInfo(own).absolutePath()).constData(), &folder), 0);
    QVERIFY(S_ISDIR(folder.st_mode));
    QCOMPARE(folder.st_uid, ::geteuid());
    if (!inRuntime)
        QCOMPARE(folder.st_mode & 0777, mode_t(0700));
    // What others made in their places is left alone.
    QVERIFY(QFileInfo(sharedLock).isSymLink() || QFileInfo::exists(sharedLock));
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

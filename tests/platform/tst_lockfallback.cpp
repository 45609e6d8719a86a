#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Only a lock that another live copy holds means "already running": a place
// that cannot hold a lock is passed over for the next, and with none the
// program starts without one and says why.
class TestLockFallback : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fallsBackWhenFirstPlaceCannotHoldALock();
    void heldLockFoundInTheFallbackPlace();
    void noPlaceAtAllStartsWithoutALock();
    void heldLockInTheFirstPlaceMeansRunning();

private:
    // A place where no lock can be made, whoever runs the test: its folder
    // would have to be made under a plain file.
    QString impossiblePlace(const QTemporaryDir &dir)
    {
        QFile blocker(dir.filePath(u"not-a-folder"_s));
        blocker.open(QIODevice::WriteOnly);
        return dir.filePath(u"not-a-folder/runtime/kumomado.lock"_s);
    }
};

void TestLockFallback::fallsBackWhenFirstPlaceCannotHoldALock()
{
    QTemporaryDir dir;
    const QString fallback = dir.filePath(u"config/Sorano/kumomado.lock"_s);
    SingleInstanceLock lock(QStringList{impossiblePlace(dir), fallback});
    QVERIFY(lock.tryLock());
    QCOMPARE(lock.outcome(), SingleInstanceLock::Outcome::Locked);
    QCOMPARE(lock.lockedPath(), fallback);
    QVERIFY(lock.problem().isEmpty());
}

void TestLockFallback::heldLockFoundInTheFallbackPlace()
{
    QTemporaryDir dir;
    const QStringList places{impossiblePlace(dir), dir.filePath(u"config/kumomado.lock"_s)};
    SingleInstanceLock first(places);
    QVERIFY(first.tryLock());
    // A second copy in another process sees the first one's lock; in one
    // process QLockFile reports the same for a lock it holds.
    SingleInstanceLock second(places);
    QVERIFY(!second.tryLock());
    QCOMPARE(second.outcome(), SingleInstanceLock::Outcome::HeldByAnother);
}

void TestLockFallback::noPlaceAtAllStartsWithoutALock()
{
    QTemporaryDir dir;
    SingleInstanceLock lock(QStringList{impossiblePlace(dir)});
    QVERIFY(lock.tryLock());
    QCOMPARE(lock.outcome(), SingleInstanceLock::Outcome::Unavailable);
    QVERIFY(lock.problem().contains(u"not-a-folder"_s));
}

void TestLockFallback::heldLockInTheFirstPlaceMeansRunning()
{
    QTemporaryDir dir;
    const QStringList places{dir.filePath(u"runtime/kumomado.lock"_s),
                             dir.filePath(u"config/kumomado.lock"_s)};
    SingleInstanceLock first(places);
    QVERIFY(first.tryLock());
    QCOMPARE(first.lockedPath(), places.first());
    SingleInstanceLock second(places);
    QVERIFY(!second.tryLock());
    QCOMPARE(second.outcome(), SingleInstanceLock::Outcome::HeldByAnother);
}

QTEST_GUILESS_MAIN(TestLockFallback)
#include "tst_lockfallback.moc"

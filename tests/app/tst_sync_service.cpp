// The sync service's behaviour when runs fail, without a CalDAV server: a
// port that refuses, a keyring without the password, a server that never
// answers at the exit.
#include "../support/Entries.h"
#include "app/SyncService.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A port on this machine nothing listens on.
int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

struct ServiceWorld
{
    QTemporaryDir dir;
    ScheduleTable table;
    QStringList told;
    int saves = 0;
    Keyring::Result keyring{true, u"pw"_s, {}};
    std::unique_ptr<SyncService> service;

    explicit ServiceWorld(const QUrl &calendar)
    {
        table.resetToEmpty();
        table.append(TestEntries::oneOff(u"2030/1/5"_s, u"a"_s));
        SyncService::Hooks hooks;
        hooks.readPassword = [this](const QString &, const QUrl &) { return keyring; };
        hooks.saveSchedule = [this] {
            ++saves;
            return true;
        };
        hooks.tell = [this](const QString &, const QString &text) { told << text; };
        service = std::make_unique<SyncService>(table, dir.filePath(u"sync.sqlite"_s), std::move(hooks));
        SyncSetup setup;
        setup.server = calendar;
        setup.user = u"hana"_s;
        setup.calendar = calendar;
        setup.enabled = true;
        service->setSetup(setup);
        service->setAfterEditDelay(10);
    }
    bool waitForRun(const std::function<void()> &start)
    {
        QSignalSpy finished(service.get(), &SyncService::runFinished);
        start();
        return finished.wait(20000);
    }
};

} // namespace

class TestSyncService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failureToldOnceUntilASuccess();
    void passwordMissingFromTheKeyring();
    void nothingRunsBeforeTheStart();
    void exitWaitsNoLongerThanItsBound();
};

void TestSyncService::failureToldOnceUntilASuccess()
{
    ServiceWorld w(QUrl(u"http://127.0.0.1:%1/hana/cal/"_s.arg(closedPort())));
    QVERIFY(w.waitForRun([&] { w.service->start(); }));
    QVERIFY(!w.service->lastReport().ok);
    QCOMPARE(w.told.size(), 1);
    QVERIFY(!w.told.first().contains(u"pw"_s));
    // The same failure after an edit: not told again, and the table and
    // Cal.ini are left as they were.
    QVERIFY(w.waitForRun([&] { w.service->noteEdited(); }));
    QCOMPARE(w.told.size(), 1);
    QCOMPARE(w.saves, 0);
    QCOMPARE(w.table.at(1).text, u"a"_s);
    // The user's own ask is answered.
    QVERIFY(w.waitForRun([&] { w.service->syncNow(); }));
    QCOMPARE(w.told.size(), 2);
    QVERIFY(!w.service->isRunning());
}

void TestSyncService::passwordMissingFromTheKeyring()
{
    ServiceWorld w(QUrl(u"http://127.0.0.1:%1/hana/cal/"_s.arg(closedPort())));
    w.keyring = Keyring::Result{false, {}, u"キーリングにこのアカウントのパスワードがありません"_s};
    QVERIFY(w.waitForRun([&] { w.service->start(); }));
    QCOMPARE(w.told.size(), 1);
    QVERIFY2(w.told.first().contains(u"キーリング"_s), qPrintable(w.told.first()));
}

void TestSyncService::nothingRunsBeforeTheStart()
{
    ServiceWorld w(QUrl(u"http://127.0.0.1:%1/hana/cal/"_s.arg(closedPort())));
    QSignalSpy finished(w.service.get(), &SyncService::runFinished);
    // Before the first paint an edit, a changed setup or an ask start nothing.
    w.service->noteEdited();
    w.service->syncNow();
    QTest::qWait(200);
    QVERIFY(finished.isEmpty());
    QVERIFY(!w.service->isRunning());
    // Switched off: the start starts nothing either.
    SyncSetup off = w.service->setup();
    off.enabled = false;
    w.service->setSetup(off);
    w.service->start();
    QTest::qWait(200);
    QVERIFY(finished.isEmpty());
    QVERIFY(!w.service->isSetUp());
}

void TestSyncService::exitWaitsNoLongerThanItsBound()
{
    // A server that takes the connection and never answers.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    connect(&silent, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            held << socket;
    });
    ServiceWorld w(QUrl(u"http://127.0.0.1:%1/hana/cal/"_s.arg(silent.serverPort())));
    w.service->start();
    QElapsedTimer clock;
    clock.start();
    w.service->finishAtExit(1000);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(w.service->isRunning());
    // Nothing is told at the exit, the tray going away.
    QVERIFY(w.told.isEmpty());
    // The connection closes: the run ends, and the service can go.
    qDeleteAll(held);
    silent.close();
    QTRY_VERIFY_WITH_TIMEOUT(!w.service->isRunning(), 20000);
}

QTEST_GUILESS_MAIN(TestSyncService)
#include "tst_sync_service.moc"

// The rules of the calendar's draw queue, without a window: work asked for
// while a draw or a desktop copy runs waits until it has ended.
#include "calendar/DrawQueue.h"

#include <QStringList>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A queue whose draws and refreshes are logged as they begin and end, and
// that runs a test's action from inside the first piece of work.
struct LoggedQueue
{
    // The log and the hook are declared before the queue, whose callbacks use them, so they are
    // built first and destroyed last.
    QStringList log;
    std::function<void()> duringFirst;
    int started = 0;
    // Both callbacks capture this, so a copy of the struct would go on logging into the original.
    DrawQueue queue{[this](const QString &month) { run(u"draw "_s + month); }, [this] { run(u"refresh"_s); }};

    void run(const QString &what)
    {
        log << what;
        // The post-increment lets the hook run in the first piece of work alone; the work it asks
        // for does not ask again. The hook runs between the two log lines, so nested work would
        // show as a second start before the first "end".
        if (started++ == 0 && duringFirst)
            duringFirst();
        log << u"end"_s;
    }
};

} // namespace

class TestDrawQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestsWhileBusy_data();
    void requestsWhileBusy();
    void idleRequestsRunAtOnce();
    void requestsDuringPendingWorkWaitToo();
};

// "asked" holds either a month or the word "refresh", in the order of the requests. Only one piece
// of pending work survives in these rows, so no log has more than two starts.
void TestDrawQueue::requestsWhileBusy_data()
{
    QTest::addColumn<bool>("firstIsDraw");
    QTest::addColumn<QStringList>("asked"); // in the middle of the first
    QTest::addColumn<QStringList>("log");

    QTest::newRow("a draw during a draw runs after it")
        << true << QStringList{u"June"_s} << QStringList{u"draw May"_s, u"end"_s, u"draw June"_s, u"end"_s};
    QTest::newRow("the latest month wins")
        << true << QStringList{u"June"_s, u"July"_s, u"August"_s}
        << QStringList{u"draw May"_s, u"end"_s, u"draw August"_s, u"end"_s};
    QTest::newRow("a refresh during a draw runs after it")
        << true << QStringList{u"refresh"_s} << QStringList{u"draw May"_s, u"end"_s, u"refresh"_s, u"end"_s};
    QTest::newRow("refreshes asked twice run once")
        << true << QStringList{u"refresh"_s, u"refresh"_s}
        << QStringList{u"draw May"_s, u"end"_s, u"refresh"_s, u"end"_s};
    QTest::newRow("a pending draw takes the place of a pending refresh")
        << true << QStringList{u"refresh"_s, u"June"_s}
        << QStringList{u"draw May"_s, u"end"_s, u"draw June"_s, u"end"_s};
    QTest::newRow("also when the refresh is asked after the draw")
        << true << QStringList{u"June"_s, u"refresh"_s}
        << QStringList{u"draw May"_s, u"end"_s, u"draw June"_s, u"end"_s};
    QTest::newRow("a draw during a refresh runs after it")
        << false << QStringList{u"June"_s} << QStringList{u"refresh"_s, u"end"_s, u"draw June"_s, u"end"_s};
    QTest::newRow("a refresh during a refresh runs after it")
        << false << QStringList{u"refresh"_s} << QStringList{u"refresh"_s, u"end"_s, u"refresh"_s, u"end"_s};
}

void TestDrawQueue::requestsWhileBusy()
{
    QFETCH(bool, firstIsDraw);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, log);

    LoggedQueue q;
    q.duringFirst = [&] {
        // A failing check here leaves only the lambda, and the comparison of the logs below still
        // runs.
        QVERIFY(q.queue.isBusy());
        for (const QString &what : asked) {
            if (what == u"refresh"_s)
                q.queue.requestRefresh();
            else
                q.queue.requestDraw(what);
        }
    };
    if (firstIsDraw)
        q.queue.requestDraw(u"May"_s);
    else
        q.queue.requestRefresh();
    // No event loop runs between the request and this check, so the pending work must be finished
    // by the time the first request returns.
    QCOMPARE(q.log, log);
    QVERIFY(!q.queue.isBusy());
}

// The second draw names the month already drawn and still runs: an idle queue drops nothing as a
// duplicate.
void TestDrawQueue::idleRequestsRunAtOnce()
{
    LoggedQueue q;
    QVERIFY(!q.queue.isBusy());
    q.queue.requestDraw(u"May"_s);
    QCOMPARE(q.log, QStringList({u"draw May"_s, u"end"_s}));
    q.queue.requestRefresh();
    q.queue.requestDraw(u"May"_s);
    QCOMPARE(q.log, QStringList({u"draw May"_s, u"end"_s, u"refresh"_s, u"end"_s, u"draw May"_s, u"end"_s}));
}

void TestDrawQueue::requestsDuringPendingWorkWaitToo()
{
    // The remembered draw asks for a refresh in turn: it runs after that
    // draw, not inside it.
    QStringList log;
    // The callbacks reach the queue through this pointer, so it has to be set before the first
    // request.
    DrawQueue *self = nullptr;
    DrawQueue queue(
        [&](const QString &month) {
            log << u"draw "_s + month;
            // May asks for June and June for a refresh, which asks for nothing, so the chain ends
            // after three runs.
            if (month == u"May"_s)
                self->requestDraw(u"June"_s);
            else
                self->requestRefresh();
            log << u"end"_s;
        },
        [&] { log << u"refresh"_s << u"end"_s; });
    self = &queue;
    queue.requestDraw(u"May"_s);
    QCOMPARE(log, QStringList({u"draw May"_s, u"end"_s, u"draw June"_s, u"end"_s, u"refresh"_s, u"end"_s}));
}

QTEST_GUILESS_MAIN(TestDrawQueue)
#include "tst_draw_queue.moc"

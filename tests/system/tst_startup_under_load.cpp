// Many starts of the real program on a loaded machine, several at once: the
// threads the start-up runs beside the toolkit's own start (Cal.ini read
// ahead, the font configuration) must never leave the toolkit taking one of
// them for the main thread, however the threads are scheduled.
#include "support/SystemFixture.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

class TestStartupUnderLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void manyStartsKeepTheMainThread();
};

namespace {

// Keeps every processor busy while it lives.
class Load
{
public:
    Load()
    {
        for (int i = 0; i < QThread::idealThreadCount(); ++i)
            m_threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~Load()
    {
        m_stop = true;
        for (std::thread &thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

QByteArray schedule(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "\"2001/" + QByteArray::number(i % 12 + 1) + '/' + QByteArray::number(i % 28 + 1) +
                 "\",\"予定 " + QByteArray::number(i) + "\",9,\"\"\r\n";
    return bytes;
}

constexpr int Rounds = 16;
constexpr int AtOnce = 6;

} // namespace

void TestStartupUnderLoad::manyStartsKeepTheMainThread()
{
    // Large enough that the reading thread still runs while the toolkit
    // starts.
    const QByteArray entries = schedule(20000);
    SystemFixture fixture({.schedule = entries, .settings = PlacedCalendarSettings});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    // A world each, so that the copies started together do not refuse one
    // another.
    std::vector<std::unique_ptr<TestWorld>> worlds;
    for (int i = 0; i < AtOnce; ++i) {
        worlds.push_back(std::make_unique<TestWorld>());
        QVERIFY(worlds.back()->writeScheduleFile(entries));
        QVERIFY(worlds.back()->writeSettings(PlacedCalendarSettings));
    }

    const Load load;
    int starts = 0;
    for (int round = 0; round < Rounds; ++round) {
        std::vector<std::unique_ptr<KumomadoProcess>> copies;
        for (const auto &world : worlds) {
            copies.push_back(std::make_unique<KumomadoProcess>(fixture.session(), *world));
            QVERIFY(copies.back()->start());
        }
        for (const auto &copy : copies) {
            QVERIFY2(!copy->waitForCalendar().isEmpty(), qPrintable(copy->describe()));
            QVERIFY2(copy->endWith(SIGTERM), qPrintable(copy->describe()));
            const QString errors = copy->standardError();
            QVERIFY2(!errors.contains(u"main() thread"_s), qPrintable(errors));
            ++starts;
        }
    }
    qInfo("%d starts, %d at a time, beside %d busy threads", starts, AtOnce, QThread::idealThreadCount());
    for (const auto &world : worlds)
        QCOMPARE(world->readScheduleFile(), entries);
}

QTEST_GUILESS_MAIN(TestStartupUnderLoad)
#include "tst_startup_under_load.moc"

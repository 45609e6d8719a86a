#include "app/SyncService.h"

#include "app/SyncApply.h"
#include "app/SyncMessages.h"
#include "caldav/DavAccount.h"
#include "caldav/DavClient.h"
#include "caldav/SyncStateStore.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMutex>
#include <QPointer>
#include <QThread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstdio>
#include <future>

namespace {

// How long a run's thread waits for the main thread to save Cal.ini before
// it records what it took in; without the save it records nothing, and the
// next run takes the same events again.
constexpr std::chrono::seconds SaveWait{60};

} // namespace

// The password as the keyring gave it, kept in memory between runs: the
// keyring is asked once, not at every run.
struct SyncService::Password
{
    QMutex mutex;
    bool known = false;
    QString text;
};

struct SyncService::Run
{
    SyncSetup setup;
    ScheduleTable before; // the copy as handed to the engine
    ScheduleTable table;  // the engine's copy, changed by the run
    CalDavSync::Report report;
    bool askedByUser = false;
    std::promise<bool> saved; // the main thread has written Cal.ini with the run's changes
    bool delivered = false;
    QThread *thread = nullptr;
};

SyncService::SyncService(ScheduleTable &table, const QString &statePath, Hooks hooks, QObject *parent)
    : QObject(parent), m_table(table), m_statePath(statePath), m_hooks(std::move(hooks)),
      m_password(std::make_shared<Password>())
{
    m_timer.setSingleShot(true);
    // The wake-up may come a little late; the idle program wakes no more.
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { startRun(false); });
}

SyncService::~SyncService()
{
    if (!m_run || !m_run->thread)
        return;
    // Nothing is saved any more: the run records nothing of what it took in.
    if (!m_run->delivered) {
        m_run->delivered = true;
        m_run->saved.set_value(false);
    }
    disconnect(m_run->thread, nullptr, this, nullptr);
    // A thread still waiting for the network is left to the end of the
    // process rather than destroyed while it runs.
    if (m_run->thread->wait(QDeadlineTimer(SaveWait)))
        delete m_run->thread;
}

void SyncService::setSetup(const SyncSetup &setup)
{
    m_setup = setup;
    m_failureTold.clear();
    forgetPassword();
    if (!m_started)
        return;
    if (isSetUp())
        startRun(true);
    else
        m_timer.stop();
}

bool SyncService::isSetUp() const
{
    return m_setup.enabled && m_setup.isComplete();
}

void SyncService::start()
{
    if (m_started)
        return;
    m_started = true;
    armTimer(AfterFirstPaintMs);
}

void SyncService::syncNow()
{
    startRun(true);
}

void SyncService::noteEdited()
{
    if (!m_started || !isSetUp() || m_exiting)
        return;
    if (m_run) {
        m_again = true;
        return;
    }
    // Coalesced: a run already due sooner stays as it is.
    if (!m_timer.isActive() || m_timer.remainingTime() > m_afterEditMs)
        armTimer(m_afterEditMs);
}

void SyncService::armTimer(int ms)
{
    if (m_exiting || !isSetUp())
        return;
    m_timer.start(ms);
}

void SyncService::startRun(bool askedByUser)
{
    if (!isSetUp() || !m_started)
        return;
    if (m_exiting && m_run)
        return;
    if (m_run) {
        m_again = true;
        m_againByUser = m_againByUser || askedByUser;
        return;
    }
    m_timer.stop();
    auto run = std::make_shared<Run>();
    run->setup = m_setup;
    run->askedByUser = askedByUser;
    run->before = SyncApply::copyForRun(m_table);
    run->table = run->before;
    m_run = run;

    QPointer<SyncService> self(this);
    const QString statePath = m_statePath;
    const auto readPassword = m_hooks.readPassword;
    const std::shared_ptr<Password> kept = m_password;
    run->thread = QThread::create([run, self, statePath, readPassword, kept] {
        std::future<bool> saved = run->saved.get_future();
        auto deliver = [&] {
            if (self)
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, run] {
                        if (self)
                            self->takeResult(run);
                    },
                    Qt::QueuedConnection);
        };
        Keyring::Result password;
        {
            QMutexLocker lock(&kept->mutex);
            if (kept->known)
                password = Keyring::Result{true, kept->text, {}};
        }
        if (!password.ok && readPassword) {
            password = readPassword(run->setup.user, run->setup.server);
            QMutexLocker lock(&kept->mutex);
            kept->known = password.ok;
            kept->text = password.password;
        }
        if (!password.ok) {
            run->report.error =
                password.error.isEmpty()
                    ? QStringLiteral("キーリングにパスワードがありません")
                    : QStringLiteral("キーリングからパスワードを読めません: %1").arg(password.error);
            deliver();
            return;
        }
        DavAccount account;
        account.url = run->setup.calendar;
        account.user = run->setup.user;
        account.password = password.password;
        account.trustedCertificate = run->setup.trustedCertificate;
        DavClient client(account);
        SyncStateStore store;
        if (!store.open(statePath)) {
            run->report.error = QStringLiteral("同期の記録を開けません: %1").arg(store.error());
            deliver();
            return;
        }
        CalDavSync sync(client, store, run->setup.calendar);
        run->report = sync.run(run->table);
        deliver();
        if (run->report.ok && saved.wait_for(SaveWait) == std::future_status::ready && saved.get())
            sync.commitPulled();
    });
    connect(run->thread, &QThread::finished, this, [this, run] { runEnded(run); });
    run->thread->start();
}

void SyncService::takeResult(const std::shared_ptr<Run> &run)
{
    if (run->delivered)
        return;
    run->delivered = true;
    const CalDavSync::Report &report = run->report;
    if (!report.ok) {
        run->saved.set_value(false);
        return;
    }
    const SyncApply::Applied applied = SyncApply::apply(run->before, run->table, m_table);
    const bool moved = applied.added || applied.removed || report.uploaded || report.updatedThere ||
                       report.deletedThere || report.pulled || report.removedHere;
    // Cal.ini holds what the store now says was synced: otherwise a crash
    // before the next save would take an entry sent up as removed here.
    const bool saved = !moved || (m_hooks.saveSchedule && m_hooks.saveSchedule());
    run->saved.set_value(saved);
    if ((applied.added || applied.removed) && m_hooks.redraw && !m_exiting)
        m_hooks.redraw();
}

void SyncService::runEnded(const std::shared_ptr<Run> &run)
{
    run->thread->deleteLater();
    run->thread = nullptr;
#if defined(__GLIBC__)
    // The run's thread had an allocation arena of its own, whose free pages
    // the allocator would otherwise keep for the rest of the session.
    malloc_trim(0);
#endif
    if (!run->delivered)
        takeResult(run);
    m_lastReport = run->report;
    // A failure may be a changed password: the next run asks the keyring.
    if (!run->report.ok)
        forgetPassword();
    m_run.reset();
    tellOutcome(*run);
    Q_EMIT runFinished();
    if (m_exiting)
        return;
    if (m_again) {
        const bool byUser = m_againByUser;
        m_again = m_againByUser = false;
        startRun(byUser);
        return;
    }
    armTimer(qBound(1, m_setup.intervalMinutes, 1440) * 60 * 1000);
}

void SyncService::forgetPassword()
{
    QMutexLocker lock(&m_password->mutex);
    m_password->known = false;
    m_password->text.clear();
}

void SyncService::tellOutcome(const Run &run)
{
    if (!m_hooks.tell || m_exiting)
        return;
    const QString failure = SyncMessages::failure(run.report);
    if (!failure.isEmpty()) {
        // Told once until a run succeeds; the user's own ask is answered.
        if (failure != m_failureTold || run.askedByUser)
            m_hooks.tell(SyncMessages::Title, failure);
        m_failureTold = failure;
        return;
    }
    m_failureTold.clear();
    const QString notice = SyncMessages::notice(run.report);
    if (!notice.isEmpty())
        m_hooks.tell(SyncMessages::Title, notice);
}

void SyncService::finishAtExit(int timeoutMs)
{
    if (m_exiting)
        return;
    m_timer.stop();
    const bool wanted = m_started && isSetUp();
    // From now on nothing is told (the tray icon goes) and nothing re-armed.
    m_exiting = true;
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    connect(this, &SyncService::runFinished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The run going on first, then the last one with every edit in.
    if (m_run) {
        m_again = false;
        limit.start(int(qMax<qint64>(0, deadline.remainingTime())));
        loop.exec();
    }
    if (wanted && !m_run && !deadline.hasExpired()) {
        m_again = false;
        startRun(false);
        if (m_run) {
            limit.start(int(qMax<qint64>(0, deadline.remainingTime())));
            loop.exec();
        }
    }
    const QString failure = SyncMessages::failure(m_lastReport);
    if (wanted && !failure.isEmpty())
        std::fprintf(stderr, "kumomado: %s\n",
                     QString(failure).replace(u'\n', u' ').toLocal8Bit().constData());
    if (m_run)
        std::fprintf(stderr, "kumomado: 同期が時間内に終わりませんでした。次の起動時に同期します。\n");
}

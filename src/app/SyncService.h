#pragma once

#include "caldav/CalDavSync.h"
#include "caldav/SyncSetup.h"
#include "platform/Keyring.h"
#include "schedule/ScheduleTable.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

// Runs the sync for the program: each run on a thread of its own (with its
// own network access, as the engine waits for each answer) over a copy of
// the table; the main thread then carries what the run changed over to the
// live table (SyncApply), saves Cal.ini and lets the engine record what it
// took in. One run at a time.
//
// When: once after the calendar's first paint, every N minutes, a short
// while after an edit (several edits, one run), when asked, and once more at
// the exit, bounded in time. One timer serves all of them, so the idle
// program wakes no more often than every N minutes. A failure is told once
// until a run succeeds again, and retried at the next time.
class SyncService : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // Called on the run's thread; blocking is fine there.
        std::function<Keyring::Result(const QString &user, const QUrl &server)> readPassword;
        // Writes Cal.ini the normal way; false when it could not.
        std::function<bool()> saveSchedule;
        // Entries came in or left: the calendar and an open month list redraw.
        std::function<void()> redraw;
        // One message to the user (the tray's balloon).
        std::function<void(const QString &title, const QString &text)> tell;
    };

    // A short while after an edit, so that several edits go up in one run.
    static constexpr int AfterEditMs = 5000;
    // The first run waits this long after the first paint, so that the
    // frame is on the screen and the start-up's own work done before it.
    static constexpr int AfterFirstPaintMs = 2000;
    // Tests shorten the wait after an edit.
    void setAfterEditDelay(int ms) { m_afterEditMs = ms; }

    SyncService(ScheduleTable &table, const QString &statePath, Hooks hooks, QObject *parent = nullptr);
    ~SyncService() override;

    // The account as stored; a change re-arms the timer.
    void setSetup(const SyncSetup &setup);
    const SyncSetup &setup() const { return m_setup; }
    // A calendar is chosen and sync is switched on.
    bool isSetUp() const;

    // After the first paint: the first run a little later, and the timer
    // from then on.
    void start();
    // "今すぐ同期(&S)": a run now, or right after the one running.
    void syncNow();
    // The table was edited: a run a short while from now.
    void noteEdited();
    // Once Cal.ini is saved at the exit: a last run, waited for at most this
    // long; then the exit goes on, and what did not finish runs next time.
    void finishAtExit(int timeoutMs);

    bool isRunning() const { return bool(m_run); }
    // What the last finished run reported.
    const CalDavSync::Report &lastReport() const { return m_lastReport; }

Q_SIGNALS:
    // A run has ended, whatever its outcome.
    void runFinished();

private:
    struct Run;
    struct Password;
    void forgetPassword();
    void startRun(bool askedByUser);
    void takeResult(const std::shared_ptr<Run> &run);
    void runEnded(const std::shared_ptr<Run> &run);
    void tellOutcome(const Run &run);
    void armTimer(int ms);

    ScheduleTable &m_table;
    QString m_statePath;
    Hooks m_hooks;
    SyncSetup m_setup;
    QTimer m_timer;
    int m_afterEditMs = AfterEditMs;
    bool m_started = false;
    bool m_again = false;       // asked for while a run went on
    bool m_againByUser = false; // that ask came from the user
    bool m_exiting = false;
    QString m_failureTold;      // the failure last told; empty after a success
    std::shared_ptr<Run> m_run; // the run going on
    std::shared_ptr<Password> m_password;
    CalDavSync::Report m_lastReport;
};

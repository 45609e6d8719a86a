#pragma once

#include "support/TestWorld.h"
#include "support/XSession.h"

#include <QMap>
#include <QProcess>
#include <QSize>

// The calendar window's size in pixels: fixed, whatever the settings.
inline const QSize CalendarSize(111, 118);

// The real program under a test's X session, in a test world of its own (and
// so with its own settings, Cal.ini and lock). A world can be shared between
// two runs to test a second start or a restart.
class KumomadoProcess
{
public:
    KumomadoProcess(const XSession &session, const TestWorld &world);
    ~KumomadoProcess();

    // Added to the environment of the next start.
    void addEnvironment(const QMap<QString, QString> &variables) { m_extra.insert(variables); }
    bool start();
    qint64 pid() const;
    QProcess &process() { return m_process; }

    // Waits for a viewable window of the program matching the size (any size
    // when empty); returns its id or an empty text.
    QString waitForWindow(const QSize &size = {}, int timeoutMs = 30000) const;
    QString waitForCalendar(int timeoutMs = 30000) const { return waitForWindow(CalendarSize, timeoutMs); }
    // Waits for a message box of the program: a dialog titled like the
    // program (the splash window is titled so too, but is no dialog).
    QString waitForMessageBox(int timeoutMs = 30000) const;
    // Waits for the program's tray icon: its small window in the tray.
    QString waitForTrayIcon(int timeoutMs = 30000) const;
    // Ends the program with a signal and waits; true when it exited by itself
    // with code 0 within the time.
    bool endWith(int signalNumber, int timeoutMs = 10000);
    bool waitForExit(int timeoutMs = 10000);
    QString standardError();
    // What a failed wait reports: whether the program still runs (or how it
    // ended) and each of its windows with its place and map state.
    QString describe() const;

private:
    const XSession &m_session;
    const TestWorld &m_world;
    QProcess m_process;
    QMap<QString, QString> m_extra;
};

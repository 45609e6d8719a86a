#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>

struct AppState;
class CalendarControl;
class Clock;
class MessageBox;
class QTimer;

// The calendar's ten-second timer `Timer1`: it rings the alarms that are due
// and, when the day of month has changed, shows the current month again with
// the mark on the new day. Each tick is the one place that reads the clock:
// once as it begins and again after each alarm message (the time moves on
// while one is open); it hands today on to the windows.
//
// Alarm messages let events run, timer ticks among them; a tick that comes
// while a message is open does nothing, so no alarm shows twice and no second
// pass starts. The same holds for a tick that comes in the middle of the
// redraw at a change of day.
class AlarmTimer : public QObject
{
    Q_OBJECT

public:
    static constexpr int IntervalMs = 10000;

    AlarmTimer(AppState &state, CalendarControl &calendar, MessageBox &messages, const Clock &clock,
               QObject *parent = nullptr);

    // Holds the calendar's panel while an alarm covers it, so that its
    // repaints do not start a desktop refresh: called with true as a message
    // opens and with false once it has closed, always in pairs, so it maps
    // onto a hold scope that gives the panel back its mode as it was.
    // Without it nothing is held.
    void setPanelHold(std::function<void(bool held)> hold) { m_holdPanel = std::move(hold); }

    // Told today's date on every tick, before a change of day is drawn.
    void setTodayReceiver(std::function<void(const QDate &today)> receiver)
    {
        m_handToday = std::move(receiver);
    }

    void start();
    void stop();
    // The program is ending: no further tick, and a pass that is showing a
    // message rings nothing more after it.
    void stopForGood();
    QTimer *timer() const { return m_timer; }

    // One tick (`Timer1` Timer).
    void tick();

private:
    void ringDueAlarms(QDateTime &now);
    void noticeDayChange(const QDate &today);

    AppState &m_state;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    const Clock &m_clock;
    QTimer *m_timer;
    std::function<void(bool)> m_holdPanel;
    std::function<void(const QDate &)> m_handToday;
    bool m_ticking = false;
    bool m_stopped = false;
};

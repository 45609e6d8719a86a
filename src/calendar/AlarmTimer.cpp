#include "calendar/AlarmTimer.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "schedule/AlarmRules.h"
#include "schedule/DateRules.h"

#include <QScopeGuard>
#include <QTimer>

AlarmTimer::AlarmTimer(AppState &state, CalendarControl &calendar, MessageBox &messages, const Clock &clock,
                       QObject *parent)
    : QObject(parent), m_state(state), m_calendar(calendar), m_messages(messages), m_clock(clock),
      m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(IntervalMs);
    connect(m_timer, &QTimer::timeout, this, &AlarmTimer::tick);
}

void AlarmTimer::start()
{
    m_timer->start();
}

void AlarmTimer::stop()
{
    m_timer->stop();
}

void AlarmTimer::stopForGood()
{
    m_stopped = true;
    m_timer->stop();
}

void AlarmTimer::tick()
{
    if (m_ticking || m_stopped)
        return;
    m_ticking = true;
    const auto done = qScopeGuard([this] { m_ticking = false; });
    QDateTime now = m_clock.now();
    ringDueAlarms(now);
    if (m_stopped)
        return;
    const QDate today = now.date();
    if (m_handToday)
        m_handToday(today);
    noticeDayChange(today);
}

void AlarmTimer::ringDueAlarms(QDateTime &now)
{
    ScheduleTable &table = m_state.table;
    // In index order, and the next one looked up afresh after each message:
    // the table may change while a message is open, and the time moves on.
    for (int i = table.nextDueAlarm(0, now); i >= 0 && !m_stopped; i = table.nextDueAlarm(i + 1, now)) {
        // Copied: the table may move while the message is open.
        const ScheduleEntry entry = table.at(i);

        if (m_holdPanel)
            m_holdPanel(true);
        // On its own rather than over the calendar: a window manager may keep
        // a box that belongs to a window at the bottom down there with it.
        m_messages.show(nullptr, MessageBox::Icon::Information, AlarmRules::alarmTitle(entry), entry.text);
        if (m_holdPanel)
            m_holdPanel(false);
        // The time has moved on while the message was open.
        now = m_clock.now();
        // Rung only if the program did not end meanwhile: the save has kept
        // the alarm, and it rings at the next start.
        if (i < table.walkEnd() && !m_stopped) {
            table.setAlarm(i, QString());
            m_state.noteTableEdited();
        }
    }
}

void AlarmTimer::noticeDayChange(const QDate &today)
{
    if (today.day() == m_state.CurrentDay)
        return;
    const WaitCursor wait;
    m_state.DisplayedMonth = DateRules::monthText(today.year(), today.month());
    m_calendar.DrawCalendarMonth(m_state.DisplayedMonth);
    m_state.CurrentDay = today.day();
}

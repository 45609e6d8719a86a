#pragma once

#include "app/AppState.h"
#include "app/CalendarControl.h"

#include <QStringList>
#include <QWidget>

#include <functional>

// Stands in for the calendar window: records what the editor and the timer
// ask of it, in order, in one log shared with the month list double.
class FakeCalendarControl : public CalendarControl
{
public:
    explicit FakeCalendarControl(AppState &state, QStringList &log) : m_state(state), m_log(log) {}

    void DrawCalendarMonth(const QString &monthText) override
    {
        m_log << QStringLiteral("draw ") + monthText;
        m_state.DisplayedMonth = monthText;
        if (duringDraw)
            duringDraw(); // a draw lets pending events run
    }
    void UpdateCalendarZOrder() override
    {
        m_log << QStringLiteral("zorder");
        m_window.setEnabled(!m_state.anyDialogOpen());
    }
    void disableCalendar() override { m_window.setEnabled(false); }
    QWidget *calendarWindow() override { return &m_window; }

    bool isEnabled() const { return m_window.isEnabled(); }
    QStringList draws() const { return m_log.filter(QStringLiteral("draw ")); }

    std::function<void()> duringDraw;

private:
    AppState &m_state;
    QStringList &m_log;
    QWidget m_window;
};

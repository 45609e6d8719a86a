#pragma once

#include "app/FormHolder.h"

#include <QObject>

struct AppState;
class CalendarControl;
class Clock;
class DesktopWindowing;
class JumpFrm;
class MessageBox;
class MonthListControl;

// What the calendar's menu and the month list's menu call to show the jump
// dialog. It loads a new form when none is open and destroys it when the
// form unloads; opened again while open, the form is only brought forward.
class JumpDialog : public QObject
{
    Q_OBJECT

public:
    JumpDialog(AppState &state, CalendarControl &calendar, MessageBox &messages, const Clock &clock,
               DesktopWindowing &desktop, QObject *parent = nullptr);
    ~JumpDialog() override;

    void show();

    // The month list, once it exists (null again when it goes away).
    void setMonthList(MonthListControl *monthList);

    // The open form, or null.
    JumpFrm *form() const { return m_forms.form(); }

private:
    AppState &m_state;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    const Clock &m_clock;
    DesktopWindowing &m_desktop;
    FormHolder<JumpFrm> m_forms;
};

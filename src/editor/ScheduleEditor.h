#pragma once

#include "app/FormHolder.h"

#include <QObject>

struct AppState;
class CalendarControl;
class DesktopWindowing;
class InputBoxFrm;
class MessageBox;
class MonthListControl;

// The one stable object the calendar and the month list call to edit a
// date. It loads the editor form on first use and keeps it while it is only
// hidden (Save, Cancel); the close box destroys the form, and the next
// opening loads a new one.
class ScheduleEditor : public QObject
{
    Q_OBJECT

public:
    ScheduleEditor(AppState &state, CalendarControl &calendar, MessageBox &messages,
                   DesktopWindowing &desktop, QObject *parent = nullptr);
    ~ScheduleEditor() override;

    void OpenScheduleEditor(int year, int month, int day);

    // The month list, once it exists (null again when it goes away).
    void setMonthList(MonthListControl *monthList);

    // The loaded form, or null before the first opening and after the
    // close box.
    InputBoxFrm *form() const { return m_forms.form(); }

private:
    AppState &m_state;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    DesktopWindowing &m_desktop;
    FormHolder<InputBoxFrm> m_forms;
};

#pragma once

#include "app/FormHolder.h"
#include "syncsetup/SyncSetupFrm.h"
#include "syncsetup/SyncSetupSeams.h"

#include <QObject>

struct AppState;
class CalendarControl;
class DesktopWindowing;
class MessageBox;

// What the calendar's menu calls to show "同期の設定": it marks the dialog
// open, disables the calendar and loads a fresh form from what is stored;
// opened again while open, the form is only brought forward.
class SyncSetupDialog : public QObject
{
    Q_OBJECT

public:
    SyncSetupDialog(AppState &state, CalendarControl &calendar, MessageBox &messages,
                    DesktopWindowing &desktop, SyncSetupSeams seams, QObject *parent = nullptr);
    ~SyncSetupDialog() override;

    void show();
    // The open form, or null.
    SyncSetupFrm *form() const { return m_forms.form(); }

private:
    AppState &m_state;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    DesktopWindowing &m_desktop;
    SyncSetupSeams m_seams;
    FormHolder<SyncSetupFrm> m_forms;
};

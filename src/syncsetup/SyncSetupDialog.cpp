/*
 * Opens the sync settings form for the calendar's menu, with the open flag set and the calendar
 * disabled before the form is built or raised.
 */
#include "syncsetup/SyncSetupDialog.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"

SyncSetupDialog::SyncSetupDialog(AppState &state, CalendarControl &calendar, MessageBox &messages,
                                 DesktopWindowing &desktop, SyncSetupSeams seams, QObject *parent)
    : QObject(parent), m_state(state), m_calendar(calendar), m_messages(messages), m_desktop(desktop),
      m_seams(std::move(seams))
{}

SyncSetupDialog::~SyncSetupDialog() = default;

void SyncSetupDialog::show()
{
    m_state.SyncSetupOpen = true;
    m_calendar.disableCalendar();
    // The lambda makes a form only when none is open. It passes a copy of the seams, so they
    // remain for the next form.
    SyncSetupFrm &form = m_forms.loaded(this, [this](MonthListControl *) {
        return std::make_unique<SyncSetupFrm>(m_state, m_calendar, m_messages, m_desktop, m_seams);
    });
    FormHolder<SyncSetupFrm>::bringForward(form);
}

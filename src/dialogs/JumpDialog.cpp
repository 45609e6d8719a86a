/*
 * Opens the jump form through a FormHolder: show() supplies the function that builds one, then
 * brings the form forward, whether new or already open.
 */
#include "dialogs/JumpDialog.h"

#include "dialogs/JumpFrm.h"

JumpDialog::JumpDialog(AppState &state, CalendarControl &calendar, MessageBox &messages, const Clock &clock,
                       DesktopWindowing &desktop, QObject *parent)
    : QObject(parent), m_state(state), m_calendar(calendar), m_messages(messages), m_clock(clock),
      m_desktop(desktop)
{}

JumpDialog::~JumpDialog() = default;

void JumpDialog::show()
{
    // The month list is the holder's, as last given to setMonthList().
    JumpFrm &form = m_forms.loaded(this, [this](MonthListControl *monthList) {
        return std::make_unique<JumpFrm>(m_state, m_calendar, m_messages, m_clock, m_desktop, monthList);
    });
    FormHolder<JumpFrm>::bringForward(form);
}

void JumpDialog::setMonthList(MonthListControl *monthList)
{
    m_forms.setMonthList(monthList);
}

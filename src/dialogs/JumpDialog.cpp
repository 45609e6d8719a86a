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
    if (!m_form) {
        m_form = std::make_unique<JumpFrm>(m_state, m_calendar, m_messages, m_clock, m_desktop, m_monthList);
        connect(m_form.get(), &JumpFrm::unloaded, this, &JumpDialog::unload);
    }
    m_form->show();
    m_form->raise();
    m_form->activateWindow();
}

void JumpDialog::setMonthList(MonthListControl *monthList)
{
    m_monthList = monthList;
    if (m_form)
        m_form->setMonthList(monthList);
}

void JumpDialog::unload()
{
    // Called from the form's own close event: it goes once that has returned.
    if (m_form)
        m_form.release()->deleteLater();
}

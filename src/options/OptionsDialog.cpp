#include "options/OptionsDialog.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "platform/WaitCursor.h"

OptionsDialog::OptionsDialog(AppState &state, CalendarControl &calendar, CalendarAppearance &appearance,
                             ColorChooser &colors, DesktopWindowing &desktop, MessageBox &messages,
                             EnvironmentFn environment, QObject *parent)
    : QObject(parent), m_state(state), m_calendar(calendar), m_appearance(appearance), m_colors(colors),
      m_desktop(desktop), m_messages(messages), m_environment(std::move(environment))
{}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::show()
{
    m_state.OptionsOpen = true;
    m_calendar.disableCalendar();
    WaitCursor wait;
    if (!m_form) {
        m_form = std::make_unique<OptionFrm>(m_state, m_calendar, m_appearance, m_colors, m_desktop,
                                             m_messages, m_environment());
        connect(m_form.get(), &OptionFrm::unloaded, this, &OptionsDialog::unload);
        m_form->setMonthList(m_monthList);
    } else {
        m_form->readAutostart();
    }
    m_form->show();
    m_form->raise();
    m_form->activateWindow();
}

void OptionsDialog::setMonthList(MonthListControl *list)
{
    m_monthList = list;
    if (m_form)
        m_form->setMonthList(list);
}

void OptionsDialog::unload()
{
    // Called from the form's own close event: it goes once that has returned.
    if (m_form)
        m_form.release()->deleteLater();
}

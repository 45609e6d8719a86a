/*
 * Opens the options form on request, with m_forms holding it between openings and the lambda in
 * show() building one when needed.
 */
#include "options/OptionsDialog.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "platform/WaitCursor.h"

// All but the environment function and the parent are kept as references, so those objects must
// outlive this one.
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
    // The lambda asks m_environment() as it builds, so a new form gets current values, and passes
    // on the month list it is handed before the form is used.
    OptionFrm &form = m_forms.loaded(this, [this](MonthListControl *monthList) {
        auto form = std::make_unique<OptionFrm>(m_state, m_calendar, m_appearance, m_colors, m_desktop,
                                                m_messages, m_environment());
        form->setMonthList(monthList);
        return form;
    });
    // A form kept from an earlier opening shows the switch as it was left.
    form.readAutostart();
    FormHolder<OptionFrm>::bringForward(form);
}

void OptionsDialog::setMonthList(MonthListControl *list)
{
    m_forms.setMonthList(list);
}

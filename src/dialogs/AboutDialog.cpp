/*
 * Shows the about form by asking m_forms for it and bringing the result forward.
 */
#include "dialogs/AboutDialog.h"

#include "dialogs/AboutFrm.h"

AboutDialog::AboutDialog(AppState &state, CalendarControl &calendar, MessageBox &messages, LinkOpener &links,
                         DesktopWindowing &desktop, QObject *parent)
    : QObject(parent), m_state(state), m_calendar(calendar), m_messages(messages), m_links(links),
      m_desktop(desktop)
{}

AboutDialog::~AboutDialog() = default;

void AboutDialog::show()
{
    // The factory ignores the list control it is passed: AboutFrm needs only the five references
    // kept here.
    AboutFrm &form = m_forms.loaded(this, [this](MonthListControl *) {
        return std::make_unique<AboutFrm>(m_state, m_calendar, m_messages, m_links, m_desktop);
    });
    FormHolder<AboutFrm>::bringForward(form);
}

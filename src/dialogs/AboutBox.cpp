/*
 * Keeps at most one about form, built by the first show() and brought forward by later ones until
 * its unloaded signal makes unload() give it up.
 */
#include "dialogs/AboutBox.h"

#include "dialogs/AboutFrm.h"

AboutBox::AboutBox(AppState &state, CalendarControl &calendar, MessageBox &messages, LinkOpener &links,
                   DesktopWindowing &desktop, QObject *parent)
    : QObject(parent), m_state(state), m_calendar(calendar), m_messages(messages), m_links(links),
      m_desktop(desktop)
{}

AboutBox::~AboutBox() = default;

void AboutBox::show()
{
    if (!m_form) {
        m_form = std::make_unique<AboutFrm>(m_state, m_calendar, m_messages, m_links, m_desktop);
        connect(m_form.get(), &AboutFrm::unloaded, this, &AboutBox::unload);
    }
    m_form->show();
    m_form->raise();
    m_form->activateWindow();
}

// Releasing empties m_form at once, so a show() before the deferred deletion builds a new form.
void AboutBox::unload()
{
    // Called from the form's own close event: it goes once that has returned.
    if (m_form)
        m_form.release()->deleteLater();
}

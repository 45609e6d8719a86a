#include "editor/ScheduleEditor.h"

#include "editor/InputBoxFrm.h"

ScheduleEditor::ScheduleEditor(AppState &state, CalendarControl &calendar, MessageBox &messages,
                               DesktopWindowing &desktop, QObject *parent)
    : QObject(parent), m_state(state), m_calendar(calendar), m_messages(messages), m_desktop(desktop)
{}

ScheduleEditor::~ScheduleEditor() = default;

void ScheduleEditor::OpenScheduleEditor(int year, int month, int day)
{
    if (!m_form) {
        m_form = std::make_unique<InputBoxFrm>(m_state, m_calendar, m_messages, m_desktop);
        m_form->setMonthList(m_monthList);
        connect(m_form.get(), &InputBoxFrm::unloaded, this, &ScheduleEditor::unload);
    }
    m_form->OpenScheduleEditor(year, month, day);
}

void ScheduleEditor::setMonthList(MonthListControl *monthList)
{
    m_monthList = monthList;
    if (m_form)
        m_form->setMonthList(monthList);
}

void ScheduleEditor::unload()
{
    // Called from the form's own close event: it goes once that has returned.
    if (m_form)
        m_form.release()->deleteLater();
}

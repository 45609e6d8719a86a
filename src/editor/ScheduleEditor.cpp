/*
 * Passes each request to edit a date to the form in the holder, and gives the holder the recipe
 * for building that form.
 */
#include "editor/ScheduleEditor.h"

#include "editor/InputBoxFrm.h"

ScheduleEditor::ScheduleEditor(AppState &state, CalendarControl &calendar, MessageBox &messages,
                               DesktopWindowing &desktop, QObject *parent)
    : QObject(parent), m_state(state), m_calendar(calendar), m_messages(messages), m_desktop(desktop)
{}

// Defined here, where InputBoxFrm is a complete type; the header only forward-declares it.
ScheduleEditor::~ScheduleEditor() = default;

void ScheduleEditor::OpenScheduleEditor(int year, int month, int day)
{
    InputBoxFrm &form = m_forms.loaded(this, [this](MonthListControl *monthList) {
        auto form = std::make_unique<InputBoxFrm>(m_state, m_calendar, m_messages, m_desktop);
        form->setMonthList(monthList);
        return form;
    });
    form.OpenScheduleEditor(year, month, day);
}

void ScheduleEditor::setMonthList(MonthListControl *monthList)
{
    m_forms.setMonthList(monthList);
}

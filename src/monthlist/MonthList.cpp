#include "monthlist/MonthList.h"

#include "app/AppState.h"
#include "monthlist/IcsFileCommands.h"
#include "monthlist/ListCommands.h"
#include "monthlist/ListFrm.h"
#include "platform/DesktopWindowing.h"
#include "platform/QtFileChooser.h"
#include "schedule/Rounding.h"

#include <QScrollBar>

MonthList::MonthList(AppState &state, CalendarControl &calendar, MessageBox &messages,
                     const DesktopWindowing &desktop, const Clock &clock, QObject *parent)
    : QObject(parent), m_state(state), m_calendar(calendar), m_messages(messages), m_desktop(desktop),
      m_clock(clock), m_systemFiles(std::make_unique<QtFileChooser>()), m_files(m_systemFiles.get())
{}

MonthList::~MonthList() = default;

void MonthList::load(const QDate &today)
{
    m_form = std::make_unique<ListFrm>(m_state, m_calendar, today);
    new ListCommands(*m_form, m_state, m_calendar, m_messages, m_openers, [this] {
        m_form->hide();
        Q_EMIT exitRequested();
    });
    new IcsFileCommands(*m_form, m_state, m_calendar, m_messages, *m_files, m_clock);
    connect(m_form.get(), &ListFrm::unloaded, this, &MonthList::unload);

    m_desktop.centre(m_form.get());
}

void MonthList::open(const QString &calendarTitle, const QDate &today)
{
    m_state.ListMonth = m_state.DisplayedMonth;
    m_state.SetDaysInMonth(m_state.ListMonth);
    if (!m_form) {
        load(today);
    } else {
        // Reached again from the tray while open: the same window, filled
        // for the calendar's month, the highlighted day kept when it has it.
        m_form->setToday(today);
        m_form->refill();
        m_form->reselectRow();
    }
    m_form->setCaption(calendarTitle);
    if (m_form->captionYear() == today.year() && m_form->captionMonth() == today.month()) {
        m_form->SelectListRow(today.day());
        const double perDay = double(m_form->scrollBar()->maximum()) / std::max(1, m_state.DaysInMonth);
        m_form->scrollBar()->setValue(int(Rounding::halfToEven(today.day() * perDay)));
    }
    // Opened again, the list is brought back if minimised and in front of
    // the windows over it.
    const bool shownBefore = m_form->isVisible();
    m_form->show();
    if (m_form->isMinimized())
        m_form->setWindowState(m_form->windowState() & ~Qt::WindowMinimized);
    if (shownBefore)
        m_form->raise();
    m_form->activateWindow();
}

void MonthList::setToday(const QDate &today)
{
    if (m_form)
        m_form->setToday(today);
}

void MonthList::unload()
{
    // Called from the window's own close event: it goes once that has returned.
    if (m_form)
        m_form.release()->deleteLater();
}

void MonthList::FillMonthList()
{
    if (m_form)
        m_form->FillMonthList();
}

void MonthList::SelectListRow(int row)
{
    if (m_form)
        m_form->SelectListRow(row);
}

void MonthList::showListMonth(const QString &monthText)
{
    if (m_form)
        m_form->showListMonth(monthText);
}

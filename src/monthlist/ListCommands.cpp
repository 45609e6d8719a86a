/*
 * Turns menu items, tool bar buttons and double clicked rows into operations on the month list.
 * Menu items are connected to the methods by name, tool buttons pass through runToolButton by key,
 * and both routes end in the same methods. The day comes from ListSelectedRow in the shared state,
 * or from the double clicked row. The editor takes year and month from the form's caption, while
 * deletion and paging work from ListMonth.
 */
#include "monthlist/ListCommands.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "monthlist/ListFrm.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "schedule/MonthPaging.h"
#include "schedule/MonthResolver.h"
#include "schedule/ScheduleDeletion.h"

#include <QAction>
#include <QToolBar>

using namespace Qt::StringLiterals;

// The form is the QObject parent and so destroys this object with itself. The form's menus and
// tool bar must already be built, because their actions are looked up here. The openers are copied
// and tested once, so an opener set later in the caller's structure enables nothing.
ListCommands::ListCommands(ListFrm &form, AppState &state, CalendarControl &calendar, MessageBox &messages,
                           const WindowOpeners &openers, std::function<void()> exitProgram)
    : QObject(&form), m_form(form), m_state(state), m_calendar(calendar), m_messages(messages),
      m_openers(openers), m_exitProgram(std::move(exitProgram))
{
    connectItem("MNU_F_C", &ListCommands::close);
    connectItem("MNU_F_X", &ListCommands::exit);
    connectItem("MNU_E_M", &ListCommands::newEntry);
    connectItem("MNU_E_D", &ListCommands::deleteDay);
    connectItem("MNU_V_B", &ListCommands::previousMonth);
    connectItem("MNU_V_N", &ListCommands::nextMonth);
    connectItem("MNU_V_J", &ListCommands::jump);
    connectItem("MNU_V_O", &ListCommands::options);
    connectItem("MNU_H_A", &ListCommands::about);
    connect(m_form.toolbar(), &QToolBar::actionTriggered, this, &ListCommands::runToolButton);
    connect(&m_form, &ListFrm::rowDoubleClicked, this, &ListCommands::openEditor);
    enableOpenerItems();
}

// name must be the object name of an action below the form, as action() finds it by that name.
void ListCommands::connectItem(const char *name, void (ListCommands::*command)())
{
    connect(m_form.action(QLatin1String(name)), &QAction::triggered, this, command);
}

void ListCommands::enableOpenerItems()
{
    const bool editor = bool(m_openers.openScheduleEditor);
    m_form.action(u"MNU_E_M"_s)->setEnabled(editor);
    m_form.action(u"make"_s)->setEnabled(editor);
    m_form.action(u"MNU_F_X"_s)->setEnabled(bool(m_exitProgram));
    m_form.action(u"MNU_V_J"_s)->setEnabled(bool(m_openers.showJump));
    m_form.action(u"MNU_V_O"_s)->setEnabled(bool(m_openers.showOptions));
    m_form.action(u"MNU_H_A"_s)->setEnabled(bool(m_openers.showAbout));
}

// The key is in the action's data; a button with another key does nothing here.
void ListCommands::runToolButton(QAction *button)
{
    const QString key = button->data().toString();
    if (key == u"make"_s)
        newEntry();
    else if (key == u"delete"_s)
        deleteDay();
    else if (key == u"back"_s)
        previousMonth();
    else if (key == u"next"_s)
        nextMonth();
}

// The day < 1 test also catches the 0 that newEntry passes when no row is highlighted.
void ListCommands::openEditor(int day)
{
    if (!m_openers.openScheduleEditor || day < 1)
        return;
    WaitCursor wait;
    m_openers.openScheduleEditor(m_form.captionYear(), m_form.captionMonth(), day);
}

void ListCommands::newEntry()
{
    // The editor needs a date: without a highlighted row there is none.
    openEditor(m_state.ListSelectedRow);
}

void ListCommands::deleteDay()
{
    WaitCursor wait;
    const int day = m_state.ListSelectedRow;
    // The calendar may have resolved the recurring keys for its own month
    // since the last fill; the deletion finds a day's entries by their keys.
    MonthResolver::resolve(m_state.table, m_state.ListMonth);
    const bool hadEntries = ScheduleDeletion::DeleteSchedule(
        m_state.table, day, m_state.ListMonth, [this](const ScheduleDeletion::Question &question) {
            // Any answer other than Yes counts as a refusal of the entry asked about.
            return m_messages.show(
                       &m_form, question.warningIcon ? MessageBox::Icon::Warning : MessageBox::Icon::Question,
                       question.title, question.text, MessageBox::Buttons::YesNo) == MessageBox::Answer::Yes;
        });
    if (hadEntries) {
        // The refill paints the rows in their plain tints again, so the highlight has to be put
        // back after it, not before.
        m_state.noteTableEdited();
        m_form.refill();
        m_form.reselectRow();
    } else {
        m_messages.show(&m_form, MessageBox::Icon::Information, u"予定の削除"_s,
                        QString::number(day) + u"日の予定がありません。"_s);
    }
}

void ListCommands::previousMonth()
{
    // showListMonth stores the new text in ListMonth, so the next call steps on from there.
    m_form.showListMonth(MonthPaging::previousListMonth(m_state.ListMonth));
}

void ListCommands::nextMonth()
{
    m_form.showListMonth(MonthPaging::nextListMonth(m_state.ListMonth));
}

void ListCommands::jump()
{
    // The menu item is disabled without an opener, but this method is public, and calling an empty
    // std::function would throw.
    if (m_openers.showJump)
        m_openers.showJump();
}

void ListCommands::options()
{
    if (m_openers.showOptions)
        m_openers.showOptions();
}

void ListCommands::about()
{
    if (m_openers.showAbout)
        m_openers.showAbout();
}

void ListCommands::close()
{
    // Runs the form's closeEvent, which marks the list closed and emits unloaded.
    m_form.close();
}

void ListCommands::exit()
{
    if (m_exitProgram)
        m_exitProgram();
}

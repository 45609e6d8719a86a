/*
 * Connects the calendar's popup menu to its commands and brings the menu up to date before it is
 * shown. The commands work from two values in the shared state, the displayed month and the
 * selected cell, which together give the day to edit or delete. Paging and deleting end with a
 * redraw through the calendar control, while other windows are reached through openers that may be
 * absent. Whether the day commands are allowed is remembered between popups.
 */
#include "calendar/CalendarCommands.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "app/WindowOpeners.h"
#include "calendar/CalendarMenuFrm.h"
#include "platform/DesktopWindowing.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "schedule/DateRules.h"
#include "schedule/MonthCells.h"
#include "schedule/MonthPaging.h"
#include "schedule/MonthTitle.h"
#include "schedule/ScheduleDeletion.h"

#include <QAction>
#include <QWidget>

CalendarCommands::CalendarCommands(AppState &state, CalendarMenuFrm &menu, CalendarControl &calendar,
                                   MessageBox &messages, const WindowOpeners &openers,
                                   const DesktopWindowing &desktop, QObject *parent)
    : QObject(parent), m_state(state), m_menu(menu), m_calendar(calendar), m_messages(messages),
      m_openers(openers), m_desktop(desktop)
{
    connect(m_menu.editItem(), &QAction::triggered, this, &CalendarCommands::editSelectedDay);
    connect(m_menu.deleteItem(), &QAction::triggered, this, &CalendarCommands::deleteSelectedDay);
    connect(m_menu.listItem(), &QAction::triggered, this, [this] {
        // Openers may be empty, so this and the similar handlers test theirs at the moment of the
        // click.
        if (m_openers.openMonthList)
            m_openers.openMonthList();
    });
    connect(m_menu.previousItem(), &QAction::triggered, this, &CalendarCommands::previousMonth);
    connect(m_menu.nextItem(), &QAction::triggered, this, &CalendarCommands::nextMonth);
    connect(m_menu.jumpItem(), &QAction::triggered, this, [this] {
        if (m_openers.showJump)
            m_openers.showJump();
    });
    connect(m_menu.optionsItem(), &QAction::triggered, this, [this] {
        if (m_openers.showOptions)
            m_openers.showOptions();
    });
    connect(m_menu.bottomItem(), &QAction::triggered, this, &CalendarCommands::toggleBottomView);
    connect(m_menu.syncNowItem(), &QAction::triggered, this, [this] {
        if (m_openers.syncNow)
            m_openers.syncNow();
    });
    connect(m_menu.syncSetupItem(), &QAction::triggered, this, [this] {
        if (m_openers.showSyncSetup)
            m_openers.showSyncSetup();
    });
    connect(m_menu.aboutItem(), &QAction::triggered, this, [this] {
        if (m_openers.showAbout)
            m_openers.showAbout();
    });
    connect(&m_menu, &CalendarMenuFrm::trayMenuRequested, this, &CalendarCommands::popupFromTray);
    // The day items start disabled and stay so until setDayCommandsEnabled(true) is called.
    setDayCommandsEnabled(false);
}

// Remembers the request itself, not the resulting item states, so PopupMenuShowAt can apply it
// again later. With true but no editor opener, deleting is enabled and editing is not.
void CalendarCommands::setDayCommandsEnabled(bool enabled)
{
    m_dayCommandsEnabled = enabled;
    m_menu.editItem()->setEnabled(enabled && bool(m_openers.openScheduleEditor));
    m_menu.deleteItem()->setEnabled(enabled);
}

void CalendarCommands::updateOpenerItems()
{
    m_menu.listItem()->setEnabled(bool(m_openers.openMonthList));
    m_menu.jumpItem()->setEnabled(bool(m_openers.showJump));
    m_menu.optionsItem()->setEnabled(bool(m_openers.showOptions));
    m_menu.aboutItem()->setEnabled(bool(m_openers.showAbout));
    m_menu.syncSetupItem()->setEnabled(bool(m_openers.showSyncSetup));
    // The order matters: syncIsSetUp is called only once it is known to be there. Sync now needs
    // both openers and a setup that reports itself ready.
    m_menu.syncNowItem()->setEnabled(m_openers.syncNow && m_openers.syncIsSetUp && m_openers.syncIsSetUp());
}

void CalendarCommands::PopupMenuShow()
{
    PopupMenuShowAt(m_desktop.pointerPosition());
}

void CalendarCommands::PopupMenuShowAt(const QPoint &globalPos)
{
    // Cell 0 stands for no selection.
    if (m_state.SelectedCell != 0) {
        const int shown = MonthCells::dayInCell(m_state.DisplayedMonth, m_state.SelectedCell);
        // A selected cell can lie outside the month's days; the label then carries no number. For
        // day 15 the edit item reads "15日の予定編集(&E)".
        const QString day = shown > 0 ? QString::number(shown) : QString();
        m_menu.editItem()->setText(day + QStringLiteral("日の予定編集(&E)"));
        m_menu.deleteItem()->setText(day + QStringLiteral("日の予定削除(&D)"));
        // Passing the remembered value back changes no permission, but works out the edit item
        // again from the opener as it is now.
        setDayCommandsEnabled(m_dayCommandsEnabled);
    } else {
        m_menu.editItem()->setText(QStringLiteral("日の予定編集(&E)"));
        m_menu.deleteItem()->setText(QStringLiteral("日の予定削除(&D)"));
        // This overwrites the remembered flag as well, so selecting a cell later does not enable
        // the items until setDayCommandsEnabled(true) is called.
        setDayCommandsEnabled(false);
    }
    const DateRules::KeyParts month = DateRules::readParts(m_state.DisplayedMonth);
    m_menu.listItem()->setText(MonthTitle::text(month.year, month.month) + QStringLiteral("の一覧(&M)"));
    // Runs at every popup, so the items follow the openers and the sync setup as they stand at
    // that time.
    updateOpenerItems();
    m_menu.popupAt(globalPos, m_state.settings.BottomView);
}

void CalendarCommands::popupFromTray()
{
    PopupMenuShow();
    // Clears the remembered flag too, which keeps the day items off in later popups until they are
    // enabled again.
    setDayCommandsEnabled(false);
}

// Callers take 0 as no day and do nothing.
int CalendarCommands::selectedDay() const
{
    return MonthCells::dayInCell(m_state.DisplayedMonth, m_state.SelectedCell);
}

void CalendarCommands::previousMonth()
{
    // The shared month is replaced before drawing, because the menu labels and selectedDay work
    // from it; drawing another month without storing it would make commands act on the wrong one.
    m_state.DisplayedMonth = MonthPaging::previousMonth(m_state.DisplayedMonth);
    m_calendar.DrawCalendarMonth(m_state.DisplayedMonth);
}

void CalendarCommands::nextMonth()
{
    m_state.DisplayedMonth = MonthPaging::nextMonth(m_state.DisplayedMonth);
    m_calendar.DrawCalendarMonth(m_state.DisplayedMonth);
}

void CalendarCommands::editSelectedDay()
{
    const int day = selectedDay();
    // Checked here as well as in the item's enabled state, since the selection can change after
    // the menu was last brought up to date.
    if (day == 0 || !m_openers.openScheduleEditor)
        return;
    const DateRules::KeyParts month = DateRules::readParts(m_state.DisplayedMonth);
    m_openers.openScheduleEditor(month.year, month.month, day);
}

void CalendarCommands::deleteSelectedDay()
{
    const int day = selectedDay();
    if (day == 0)
        return;
    WaitCursor wait;
    QWidget *parent = m_calendar.calendarWindow();
    const bool hadEntries = ScheduleDeletion::DeleteSchedule(
        m_state.table, day, m_state.DisplayedMonth,
        [this, parent](const ScheduleDeletion::Question &question) {
            // Only an explicit Yes lets the deletion go on; every other answer counts as a
            // refusal.
            return m_messages.show(
                       parent, question.warningIcon ? MessageBox::Icon::Warning : MessageBox::Icon::Question,
                       question.title, question.text, MessageBox::Buttons::YesNo) == MessageBox::Answer::Yes;
        });
    if (hadEntries) {
        // Noted as an edit before the redraw; the branch for a day without entries does neither
        // and only tells the user.
        m_state.noteTableEdited();
        const DateRules::KeyParts month = DateRules::readParts(m_state.DisplayedMonth);
        // The redraw gets the month text rebuilt in padded form from its parts, while
        // DisplayedMonth itself stays as it was.
        m_calendar.DrawCalendarMonth(MonthTitle::paddedMonthText(month.year, month.month));
    } else {
        m_messages.show(parent, MessageBox::Icon::Information, QStringLiteral("予定の削除"),
                        QString::number(day) + QStringLiteral("日の予定がありません。"));
    }
}

// Copies the menu item's check and does not flip the setting itself, so calling it twice without a
// click changes nothing. The setting is written before the window order is updated, as that call
// is given no argument.
void CalendarCommands::toggleBottomView()
{
    // The item's check has been reversed by the menu already.
    m_state.settings.BottomView = m_menu.bottomItem()->isChecked();
    m_calendar.UpdateCalendarZOrder();
}

#pragma once

#include <QObject>
#include <QPoint>

struct AppState;
struct WindowOpeners;
class CalendarControl;
class CalendarMenuFrm;
class DesktopWindowing;
class MessageBox;

// The popup menu's commands and its preparation (PopupMenuShow); the exit
// item belongs to the start-up and shut-down, which saves. Windows that are
// built elsewhere are reached through the owner's openers; an item whose
// window is not there is shown disabled rather than doing nothing.
class CalendarCommands : public QObject
{
    Q_OBJECT

public:
    // openers and desktop belong to the owner and must outlive the commands;
    // openers may be filled in later.
    CalendarCommands(AppState &state, CalendarMenuFrm &menu, CalendarControl &calendar, MessageBox &messages,
                     const WindowOpeners &openers, const DesktopWindowing &desktop,
                     QObject *parent = nullptr);

    const WindowOpeners &openers() const { return m_openers; }

    // Prepares the captions and shows the menu at the mouse pointer; returns
    // when it has closed (a chosen command has run by then).
    void PopupMenuShow();
    void PopupMenuShowAt(const QPoint &globalPos);

    // A right-button release on the tray icon: the same menu, keeping the
    // day commands' state, which is disabled once the menu has closed.
    void popupFromTray();

    // The Enabled state of MNU_E and MNU_D, kept between popups.
    void setDayCommandsEnabled(bool enabled);

    void previousMonth();
    void nextMonth();
    void editSelectedDay();
    void deleteSelectedDay();
    void toggleBottomView();

private:
    int selectedDay() const;
    void updateOpenerItems();

    AppState &m_state;
    CalendarMenuFrm &m_menu;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    const WindowOpeners &m_openers;
    const DesktopWindowing &m_desktop;
    bool m_dayCommandsEnabled = false;
};

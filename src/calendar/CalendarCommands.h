#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

struct AppState;
class CalendarControl;
class CalendarGridView;
class CalendarMenuFrm;
class MessageBox;

// The popup menu's commands and its preparation (PopupMenuShow); the exit
// item belongs to the start-up and shut-down, which saves. Windows
// that are built elsewhere are reached through the opener functions; an item
// whose window is not there is shown disabled rather than doing nothing.
class CalendarCommands : public QObject
{
    Q_OBJECT

public:
    CalendarCommands(AppState &state, CalendarMenuFrm &menu, CalendarControl &calendar,
                     const CalendarGridView &grid, MessageBox &messages, QObject *parent = nullptr);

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

    // Openers of windows built elsewhere (year, month, day for the editor).
    std::function<void(int, int, int)> openScheduleEditor;
    std::function<void()> openMonthList;
    std::function<void()> showJump;
    std::function<void()> showOptions;
    std::function<void()> showAbout;

    // Where tests put the menu; the mouse pointer when empty.
    std::function<QPoint()> menuPosition;

private:
    int selectedDay() const;
    void updateOpenerItems();

    AppState &m_state;
    CalendarMenuFrm &m_menu;
    CalendarControl &m_calendar;
    const CalendarGridView &m_grid;
    MessageBox &m_messages;
    bool m_dayCommandsEnabled = false;
};

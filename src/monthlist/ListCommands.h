#pragma once

#include "app/WindowOpeners.h"

#include <QObject>

#include <functional>

struct AppState;
class CalendarControl;
class ListFrm;
class MessageBox;
class QAction;

// What the month list's menus, tool bar and rows do: new entry, delete,
// the previous and next month, the jump, options and about windows, close
// and exit. Windows built elsewhere are reached through the openers; an
// item whose opener is empty is disabled.
class ListCommands : public QObject
{
    Q_OBJECT

public:
    ListCommands(ListFrm &form, AppState &state, CalendarControl &calendar, MessageBox &messages,
                 const WindowOpeners &openers, std::function<void()> exitProgram);

    // The editor for a day of the caption's month (the hourglass meanwhile).
    void openEditor(int day);
    // The editor for the highlighted day; nothing when no row is highlighted.
    void newEntry();
    // Asks about each entry of the highlighted day and lists the month again.
    void deleteDay();
    void previousMonth();
    void nextMonth();
    void jump();
    void options();
    void about();
    void close();
    void exit();

private:
    void connectItem(const char *name, void (ListCommands::*command)());
    void enableOpenerItems();
    void runToolButton(QAction *button);

    ListFrm &m_form;
    AppState &m_state;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    WindowOpeners m_openers;
    std::function<void()> m_exitProgram;
};

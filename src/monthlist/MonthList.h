#pragma once

#include "app/MonthListControl.h"
#include "app/WindowOpeners.h"

#include <QDate>
#include <QObject>
#include <memory>

struct AppState;
class CalendarControl;
class Clock;
class DesktopWindowing;
class FileChooser;
class ListCommands;
class ListFrm;
class MessageBox;

// The one stable object through which the program opens the month list and
// the other windows reach it. It loads the window at an opening and lets it
// go when it is closed, so the next opening loads it afresh.
class MonthList : public QObject, public MonthListControl
{
    Q_OBJECT

public:
    // The desktop gives the usable area a new window is centred on; it must
    // outlive the list.
    MonthList(AppState &state, CalendarControl &calendar, MessageBox &messages,
              const DesktopWindowing &desktop, const Clock &clock, QObject *parent = nullptr);
    ~MonthList() override;

    // The windows the list's commands open; set before the first opening.
    // Of the openers, openMonthList is not used here.
    void setOpeners(const WindowOpeners &openers) { m_openers = openers; }
    // The file dialogs of the iCalendar items: the system's unless a test
    // hands its own, which must outlive the list.
    void setFileChooser(FileChooser &files) { m_files = &files; }

    // Opens the list for the calendar's month: ListMonth := DisplayedMonth,
    // the window loaded (or, when it is open already, filled again), the
    // caption taken from the calendar's title, and in today's month today's
    // row highlighted and scrolled to. Shown, not modal; an open list is
    // restored when minimised and raised.
    void open(const QString &calendarTitle, const QDate &today);

    // A new day: the status bar of an open list shows it.
    void setToday(const QDate &today);

    // The loaded window, or null while the list is closed.
    ListFrm *form() const { return m_form.get(); }

    // While the list is open; nothing otherwise.
    void FillMonthList() override;
    void SelectListRow(int row) override;
    void showListMonth(const QString &monthText) override;

Q_SIGNALS:
    // "Kumomadoの終了(&X)": the list has hidden itself; the program is to
    // save once and end.
    void exitRequested();

private:
    void load(const QDate &today);
    void unload();

    AppState &m_state;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    WindowOpeners m_openers;
    const DesktopWindowing &m_desktop;
    const Clock &m_clock;
    std::unique_ptr<ListFrm> m_form;
    std::unique_ptr<FileChooser> m_systemFiles;
    FileChooser *m_files = nullptr;
};

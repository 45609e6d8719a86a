#pragma once

#include <QObject>

struct AppState;
class CalendarControl;
class Clock;
class FileChooser;
class ListFrm;
class MessageBox;

// The month list's two iCalendar items at the top of its File menu:
// "iCalendarの取り込み(&I)..." reads a file chosen in the file dialog into
// the table, then the calendar and the list are drawn again, and what the
// table cannot hold is listed with its count; "iCalendarへの書き出し(&E)..."
// writes every entry to a chosen file.
class IcsFileCommands : public QObject
{
    Q_OBJECT

public:
    // Lives as long as the form (its child).
    IcsFileCommands(ListFrm &form, AppState &state, CalendarControl &calendar, MessageBox &messages,
                    FileChooser &files, const Clock &clock);

    void importFile();
    void exportFile();

private:
    ListFrm &m_form;
    AppState &m_state;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    FileChooser &m_files;
    const Clock &m_clock; // the export's DTSTAMP
};

#pragma once

#include "editor/EditorLayout.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "schedule/EditNotice.h"
#include "schedule/EditedDate.h"
#include "schedule/EntryKind.h"

#include <QWidget>

#include <optional>

struct AppState;
class AlarmBoxChecks;
class CalendarControl;
class DesktopWindowing;
class FocusReturnWatch;
class MonthListControl;

// The schedule editor "予定編集": the five kinds of entry of one date, one
// tab each, with a text, a colour and, on the first tab, an alarm time.
//
// Not modal. While it is open (EditorOpen) the calendar stays disabled; Save,
// Cancel and the close box end the editing and hand the calendar back through
// UpdateCalendarZOrder. Save and Cancel only hide the form; the close box
// emits unloaded() so that its owner destroys it.
//
// The form gathers what the user typed and hands it to ScheduleEdits, which
// changes the table; it shows what that reports.
class InputBoxFrm : public QWidget
{
    Q_OBJECT

public:
    // Building the form is its load: it disables the calendar.
    InputBoxFrm(AppState &state, CalendarControl &calendar, MessageBox &messages, DesktopWindowing &desktop,
                QWidget *parent = nullptr);
    ~InputBoxFrm() override;

    // The month list to refill after a change while ListOpen; may be null
    // while the program has no month list.
    void setMonthList(MonthListControl *monthList) { m_monthList = monthList; }

    // Fills the form for a date from the schedule table and shows it.
    void OpenScheduleEditor(int year, int month, int day);
    // Chooses the colour item of the selected tab's colour number.
    void ChangeAppointmentColor();

    const EditedDate &editedDate() const { return m_date; }
    // 1 to 5.
    int selectedTab() const;
    // Whether tab 1..5 carries the mark of a tab with text.
    bool isTabHighlighted(int tab) const;

Q_SIGNALS:
    // The close box was used: the form is to be destroyed.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void connectControls();
    // The kind of the selected tab; nothing while no tab is selected.
    std::optional<EntryKind> selectedKind() const;

    void StoreCurrentTab();
    // Selecting a tab from the program runs the tab switch even when the tab
    // is selected already, as a user's choice would.
    void selectTab(EntryKind kind);
    void switchTab();
    // Every press, key and accessibility choice on the tab strip comes here
    // first; false drops it.
    bool beforeTabInput();
    void setTabHighlighted(EntryKind kind, bool on);
    void setTextEnabled(bool enabled);
    void showEditor();
    void activate();

    void onTextChanged();
    void onColorChosen();
    void onHourChosen();
    void onMinuteChosen();
    void save();
    void cancel();
    void deleteEntries();
    void clearAlarm();
    void redrawAfterChange(const EditedDate &date, bool drawCalendar);

    MessageBox::Answer showMessage(MessageBox::Icon icon, const QString &title, const QString &text);
    void showNotice(const EditNotice &notice);
    // The buttons and the colour list a press had reached when a message
    // took its release.
    void letGoOfPresses();

    AppState &m_state;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    DesktopWindowing &m_desktop;
    MonthListControl *m_monthList = nullptr;

    EditedDate m_date;
    std::optional<WaitCursor> m_wait;

    EditorControls m_controls;
    AlarmBoxChecks *m_alarmChecks = nullptr;
    FocusReturnWatch *m_focusReturn = nullptr;
};

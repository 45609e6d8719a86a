#pragma once

#include "editor/EditedDate.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

#include <optional>

struct AppState;
class CalendarControl;
class MonthListControl;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QWindow;

// The schedule editor "予定編集": the five kinds of entry of one date, one
// tab each, with a text, a colour and, on the first tab, an alarm time.
//
// Not modal. While it is open (EditorOpen) the calendar stays disabled; Save,
// Cancel and the close box end the editing and hand the calendar back through
// UpdateCalendarZOrder. Save and Cancel only hide the form; the close box
// emits unloaded() so that its owner destroys it.
class InputBoxFrm : public QWidget
{
    Q_OBJECT

public:
    // Building the form is its load: it disables the calendar.
    InputBoxFrm(AppState &state, CalendarControl &calendar, MessageBox &messages, QWidget *parent = nullptr);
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
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void load();

    void StoreCurrentTab();
    // Selecting a tab from the program runs the tab switch even when the tab
    // is selected already, as a user's choice would.
    void selectTab(int tab);
    void switchTab();
    void setTabHighlighted(int tab, bool on);
    void setTextEnabled(bool enabled);
    void collectEntries();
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

    // The check of an alarm box as it loses the focus; false when its value
    // is out of range (the message has been shown and the focus put back).
    bool checkAlarmBox(QComboBox *box);
    // Runs a check still owed to a box the focus has left, or checks the box
    // that holds the focus, before a button or a tab acts. False when the
    // focus is to stay in a box.
    bool settleAlarmBoxes();
    bool runPendingCheck();
    // The box reports its typed text as chosen from the list just now.
    void markTyping(QComboBox *box);
    bool boxHasFocus(const QComboBox *box) const;

    MessageBox::Answer showMessage(MessageBox::Icon icon, const QString &title, const QString &text);
    void onFocusWindowChanged(QWindow *window);
    bool isMessageWindow(QWindow *window) const;

    AppState &m_state;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    MonthListControl *m_monthList = nullptr;

    EditedDate m_date;
    std::optional<WaitCursor> m_wait;
    bool m_filling = false; // the program fills the form: no box checks
    bool m_checkingBox = false;
    QPointer<QComboBox> m_pendingCheck; // a box the user has left, not yet checked
    QComboBox *m_typedBox = nullptr;
    bool m_skipNextActivation = false;
    QPointer<QWindow> m_userWindow; // the window the user was last in, message boxes aside
    bool m_inMessage = false;       // the focus is in a message box

    QTabBar *m_tabStrip = nullptr;
    QFrame *m_tabPage = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QWidget *m_colorPanel = nullptr;
    QLabel *m_colorLabel = nullptr;
    QComboBox *m_colors = nullptr;
    QWidget *m_alarmRow = nullptr;
    QLabel *m_alarmLabel = nullptr;
    QComboBox *m_hour = nullptr;
    QLabel *m_colonLabel = nullptr;
    QComboBox *m_minute = nullptr;
    QPushButton *m_clearAlarmButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLabel *m_dateLabel = nullptr;
};

#pragma once

#include <QWidget>

struct AppState;
class CalendarControl;
class Clock;
class DesktopWindowing;
class MessageBox;
class MonthListControl;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The jump dialog "ジャンプ指定": a year from 1951 to 2050 and a month, each
// in a box with a spin beside it. OK shows that month in the month list when
// the list is open, otherwise in the calendar.
//
// Not modal. Building the form is its load (JumpOpen, the calendar
// disabled); OK after a jump, Cancel and the close box unload it: the flag is
// cleared, the calendar handed back through UpdateCalendarZOrder, and
// unloaded() tells the owner to destroy it. Every opening starts afresh.
class JumpFrm : public QWidget
{
    Q_OBJECT

public:
    // monthList may be null while the program has no month list.
    JumpFrm(AppState &state, CalendarControl &calendar, MessageBox &messages, const Clock &clock,
            DesktopWindowing &desktop, MonthListControl *monthList, QWidget *parent = nullptr);
    ~JumpFrm() override;

    void setMonthList(MonthListControl *monthList) { m_monthList = monthList; }

    // The jump of the OK button; the dialog stays open when a box is wrong.
    void jump();

Q_SIGNALS:
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void load(const Clock &clock);
    void unload();

    AppState &m_state;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    MonthListControl *m_monthList = nullptr;
    bool m_unloaded = false;

    QLineEdit *m_year = nullptr;
    QScrollBar *m_yearSpin = nullptr;
    QLineEdit *m_month = nullptr;
    QScrollBar *m_monthSpin = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

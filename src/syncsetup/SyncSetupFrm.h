#pragma once

#include "caldav/SyncSetup.h"
#include "syncsetup/SyncSetupSeams.h"

#include <QUrl>
#include <QWidget>

#include <functional>

struct AppState;
class CalendarControl;
class DesktopWindowing;
class MessageBox;
class MonthListControl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The dialog "同期の設定": the server's address, the user name and password,
// the calendar (one the server lists, or "新しいカレンダー"), how often to
// sync and whether to. "接続を確認" asks the server on a thread of its own,
// so the dialog stays live, and says what it found; a certificate that does
// not verify is shown by its SHA-256 and used only once the user trusts it.
//
// The password is never shown: a stored one leaves the box empty, marked
// unchanged, and is read from the keyring only where it is needed, off the
// window's thread. Modal like the other dialogs: the calendar is disabled
// while it is open. "&OK" stores the setup (a new password in the keyring,
// a new calendar made on the server first); "&OK", "キャンセル" and the close
// box unload the form, and the next opening loads it from what is stored.
class SyncSetupFrm : public QWidget
{
    Q_OBJECT

public:
    SyncSetupFrm(AppState &state, CalendarControl &calendar, MessageBox &messages, DesktopWindowing &desktop,
                 SyncSetupSeams seams, QWidget *parent = nullptr);
    ~SyncSetupFrm() override;

    // The form is handed no month list; kept for its holder.
    void setMonthList(MonthListControl *) {}

    // Work is going on on the form's thread (a check, or the OK's).
    bool isBusy() const { return m_busy; }

    // The display name a calendar made from here gets.
    static inline const QString NewCalendarName = QStringLiteral("Kumomado");

Q_SIGNALS:
    void unloaded();
    // The work of a check or of the OK has come back (tests wait for it).
    void workDone();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void load();
    void checkConnection();
    void showDiscovery(const CalDavDiscovery::Result &result);
    void ok();
    void finishOk(const QString &error, const QUrl &madeCalendar);
    void setBusy(bool busy);
    void showStatus(const QString &text);
    // The typed address as a URL, https:// where no scheme is given; empty
    // with the reason told when it is none.
    QUrl serverUrl();
    bool newCalendarChosen() const;
    // Runs work on a thread of its own, then done on this one (not at all
    // when the form has gone meanwhile).
    template <typename Result>
    void inBackground(std::function<Result()> work, std::function<void(const Result &)> done);

    AppState &m_state;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    SyncSetupSeams m_seams;
    SyncSetup m_stored;
    bool m_passwordStored = false; // the keyring holds one for the stored account
    QByteArray m_trusted;          // the certificate the user trusts
    QUrl m_home;                   // where a new calendar goes, from the last check
    bool m_busy = false;
    bool m_closing = false;

    QLineEdit *m_server = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QComboBox *m_calendarBox = nullptr;
    QSpinBox *m_interval = nullptr;
    QCheckBox *m_enabled = nullptr;
    QPushButton *m_check = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

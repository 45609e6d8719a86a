/*
 * Lets the user enter a CalDAV server, an account and a calendar, tries them out and stores them.
 * The constructor builds the widgets, then fills them from the stored setup. A check and an OK
 * validate the input on the form's thread, copy what they need and leave the keyring and network
 * calls to inBackground, whose results come back through showDiscovery and finishOk. m_home and
 * m_trusted carry what a check learned over to a later OK, and m_busy keeps two jobs from
 * overlapping. Closing does not stop a running job; its result is dropped.
 */
#include "syncsetup/SyncSetupFrm.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "platform/DesktopWindowing.h"
#include "platform/MessageBox.h"
#include "platform/ProgramIcon.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString Caption = u"同期の設定"_s;
const QString NewCalendar = u"新しいカレンダー"_s;
const QString Unchanged = u"(保存済み・変更なし)"_s;

template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// What a check or an OK needs of the keyring: the typed password, or the
// stored one read there.
struct PasswordRead
{
    // When this is false, password is empty and error holds a text meant for the user.
    bool ok = false;
    QString password;
    QString error;
};

// Called from the background jobs, since reading the keyring can take time; it therefore works on
// its arguments alone and touches no widget. A typed password wins over the stored one, which is
// then not read at all.
PasswordRead passwordFor(const SyncSetupSeams &seams, const QString &typed, const QString &user,
                         const QUrl &server)
{
    if (!typed.isEmpty())
        return {true, typed, {}};
    if (!seams.readPassword)
        return {false, {}, u"パスワードを入力してください。"_s};
    const Keyring::Result read = seams.readPassword(user, server);
    // The keyring's own reason goes on a second line, and is left out when it gives none.
    if (!read.ok)
        return {false,
                {},
                u"保存されたパスワードを読めません。パスワードを入力してください。"_s +
                    (read.error.isEmpty() ? QString() : u"\n"_s + read.error)};
    return {true, read.password, {}};
}

} // namespace

SyncSetupFrm::SyncSetupFrm(AppState &state, CalendarControl &calendar, MessageBox &messages,
                           DesktopWindowing &desktop, SyncSetupSeams seams, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_calendar(calendar), m_messages(messages), m_seams(std::move(seams))
{
    setObjectName(u"SyncSetupFrm"_s);
    setWindowTitle(Caption);
    setWindowIcon(ProgramIcon::icon());
    // The order matters: load fills widgets that build makes, and the form must have its final
    // size before it is centred.
    build();
    load();
    adjustSize();
    desktop.centre(this);
}

SyncSetupFrm::~SyncSetupFrm() = default;

void SyncSetupFrm::build()
{
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_server = named(new QLineEdit(this), u"ServerBox"_s);
    m_server->setPlaceholderText(u"https://example.com/dav/"_s);
    m_server->setMinimumWidth(m_server->fontMetrics().horizontalAdvance(u'0') * 40);
    m_user = named(new QLineEdit(this), u"UserBox"_s);
    m_password = named(new QLineEdit(this), u"PasswordBox"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_calendarBox = named(new QComboBox(this), u"CalendarBox"_s);
    m_interval = named(new QSpinBox(this), u"IntervalBox"_s);
    // One minute to one day. The box clamps what load sets, so a stored 0 would show as 1.
    m_interval->setRange(1, 1440);
    m_interval->setSuffix(u" 分ごと"_s);
    m_enabled = named(new QCheckBox(u"同期する(&E)"_s, this), u"EnabledBox"_s);
    form->addRow(u"サーバーのアドレス(&S):"_s, m_server);
    form->addRow(u"ユーザー名(&U):"_s, m_user);
    form->addRow(u"パスワード(&P):"_s, m_password);
    form->addRow(u"カレンダー(&C):"_s, m_calendarBox);
    form->addRow(u"同期の間隔(&I):"_s, m_interval);
    form->addRow(QString(), m_enabled);

    m_check = named(new QPushButton(u"接続を確認"_s, this), u"CheckButton"_s);
    m_check->setAutoDefault(false);
    m_status = named(new QLabel(this), u"StatusLabel"_s);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Three lines are reserved, so messages up to that length do not shift the layout.
    m_status->setMinimumHeight(m_status->fontMetrics().lineSpacing() * 3);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *checkRow = new QHBoxLayout;
    checkRow->addWidget(m_check, 0, Qt::AlignTop);
    checkRow->addWidget(m_status, 1);

    m_ok = named(new QPushButton(u"&OK"_s, this), u"OkButton"_s);
    m_ok->setDefault(true);
    m_cancel = named(new QPushButton(u"キャンセル"_s, this), u"CancelButton"_s);
    m_cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(checkRow);
    all->addLayout(buttons);

    connect(m_check, &QPushButton::clicked, this, &SyncSetupFrm::checkConnection);
    connect(m_ok, &QPushButton::clicked, this, &SyncSetupFrm::ok);
    connect(m_cancel, &QPushButton::clicked, this, &SyncSetupFrm::close);
    // A changed account needs the password again and a new check.
    auto accountChanged = [this] {
        // The place for new calendars was found for the account as it was checked, so it does not
        // outlast an edit of either box; ok then refuses to make a calendar until the next check.
        m_home.clear();
        // The note that a password is stored holds for the stored account only. It disappears when
        // the user or server differs and returns when both are typed back.
        if (m_passwordStored && (m_user->text() != m_stored.user || serverUrl() != m_stored.server))
            m_password->setPlaceholderText(QString());
        else if (m_passwordStored)
            m_password->setPlaceholderText(Unchanged);
    };
    // textEdited is emitted for the user's typing but not for setText, so filling the boxes in
    // load does not run this.
    connect(m_server, &QLineEdit::textEdited, this, accountChanged);
    connect(m_user, &QLineEdit::textEdited, this, accountChanged);
}

void SyncSetupFrm::load()
{
    m_stored = m_seams.load ? m_seams.load() : SyncSetup{};
    // A complete setup is taken to mean that the keyring has its password. Nothing is looked up
    // here, so a missing one comes to light only when a job reads it.
    m_passwordStored = m_stored.isComplete();
    m_trusted = m_stored.trustedCertificate;
    m_server->setText(m_stored.server.toString());
    m_user->setText(m_stored.user);
    m_password->clear();
    m_password->setPlaceholderText(m_passwordStored ? Unchanged : QString());
    m_calendarBox->clear();
    // The first row added becomes the current one: the stored calendar where there is one,
    // otherwise the row for a new calendar.
    if (!m_stored.calendar.isEmpty())
        m_calendarBox->addItem(m_stored.calendarName.isEmpty() ? m_stored.calendar.toString()
                                                               : m_stored.calendarName,
                               m_stored.calendar);
    // The empty URL marks this row as the new calendar; newCalendarChosen tests for just that.
    m_calendarBox->addItem(NewCalendar, QUrl());
    m_interval->setValue(m_stored.intervalMinutes);
    // A first setup starts with syncing ticked; a complete one keeps what was stored.
    m_enabled->setChecked(m_stored.isComplete() ? m_stored.enabled : true);
    showStatus(m_stored.isComplete()
                   ? QString()
                   : u"サーバーのアドレスとユーザー名、パスワードを入れて「接続を確認」を押してください。"_s);
}

// Gives the typed address as a URL, or an empty one for anything unusable, which callers treat as
// "not filled in properly".
QUrl SyncSetupFrm::serverUrl()
{
    const QString typed = m_server->text().trimmed();
    if (typed.isEmpty())
        return {};
    // Text without "://" is taken as https, so a bare "host/dav/" is accepted, while a scheme such
    // as ftp is refused below.
    QUrl url(typed.contains(u"://"_s) ? typed : u"https://"_s + typed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s))
        return {};
    return url;
}

bool SyncSetupFrm::newCalendarChosen() const
{
    return m_calendarBox->currentData().toUrl().isEmpty();
}

void SyncSetupFrm::showStatus(const QString &text)
{
    m_status->setText(text);
}

void SyncSetupFrm::setBusy(bool busy)
{
    m_busy = busy;
    m_check->setEnabled(!busy);
    m_ok->setEnabled(!busy);
    // The account boxes are locked because showDiscovery and finishOk work with them again when
    // the job ends; they must still show the account the job used. The calendar, interval and
    // enable boxes stay open to changes.
    for (QWidget *box : {static_cast<QWidget *>(m_server), static_cast<QWidget *>(m_user),
                         static_cast<QWidget *>(m_password)})
        box->setEnabled(!busy);
}

// Runs work on a thread of its own and done back on the form's thread. The form may be deleted
// before work ends, so work must own copies of all it uses. done may use the form: its connection
// has the form as context and goes away with it.
template <typename Result>
void SyncSetupFrm::inBackground(std::function<Result()> work, std::function<void(const Result &)> done)
{
    setBusy(true);
    // Shared by both lambdas, so it stays alive for the worker even without the form. It is
    // written before the thread finishes and read after that, so it needs no lock.
    auto result = std::make_shared<Result>();
    QThread *thread = QThread::create([work = std::move(work), result] { *result = work(); });
    // The thread goes once it has ended, whether or not the form is still there.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this, result, done = std::move(done)] {
        // Must come before done: showDiscovery may call checkConnection again, which returns at
        // once while m_busy is set.
        setBusy(false);
        // A closed form shows no result and saves nothing, yet workDone is still emitted.
        if (!m_closing)
            done(*result);
        Q_EMIT workDone();
    });
    thread->start();
}

void SyncSetupFrm::checkConnection()
{
    if (m_busy || !m_seams.discover)
        return;
    const QUrl server = serverUrl();
    if (server.isEmpty()) {
        showStatus(u"サーバーのアドレスを http:// か https:// で始まる形で入れてください。"_s);
        return;
    }
    if (m_user->text().trimmed().isEmpty()) {
        showStatus(u"ユーザー名を入れてください。"_s);
        return;
    }
    showStatus(u"接続しています…"_s);
    // Everything the job needs is copied here, because widgets may not be read from another
    // thread.
    const SyncSetupSeams seams = m_seams;
    const QString user = m_user->text().trimmed();
    const QString typed = m_password->text();
    const QByteArray trusted = m_trusted;
    inBackground<CalDavDiscovery::Result>(
        [seams, user, typed, server, trusted] {
            const PasswordRead password = passwordFor(seams, typed, user, server);
            if (!password.ok) {
                // A password failure is dressed as a failed discovery, so it reaches the user
                // along the same path as a failed connection.
                CalDavDiscovery::Result failed;
                failed.error = password.error;
                return failed;
            }
            return seams.discover(DavAccount(server, user, password.password, trusted));
        },
        [this](const CalDavDiscovery::Result &result) { showDiscovery(result); });
}

void SyncSetupFrm::showDiscovery(const CalDavDiscovery::Result &result)
{
    // Tested before ok, so that a certificate that could not be verified leads to a question
    // rather than to an error text.
    if (!result.untrustedCertificate.isEmpty()) {
        const QString fingerprint = SyncSetupStore::fingerprintText(result.untrustedCertificate);
        const QString question =
            u"サーバーの証明書を検証できませんでした。\r\n\r\nSHA-256 フィンガープリント:\r\n%1\r\n\r\n"
            u"この証明書がサーバーのものであることを確かめた上で、信頼して接続しますか?"_s.arg(fingerprint);
        if (m_messages.show(this, MessageBox::Icon::Warning, Caption, question, MessageBox::Buttons::YesNo) ==
            MessageBox::Answer::Yes) {
            // The accepted certificate lives only in this form until finishOk saves it. The
            // repeated check hands it to the account, and cancelling the form forgets it.
            m_trusted = result.untrustedCertificate;
            checkConnection();
        } else {
            showStatus(u"証明書を信頼しなかったため接続しませんでした。\nSHA-256: %1"_s.arg(fingerprint));
        }
        return;
    }
    if (!result.ok) {
        showStatus(u"接続できませんでした: %1"_s.arg(result.error));
        return;
    }
    m_home = result.home;
    // Read before clear() empties the box, so that the choice can be found again among the new
    // rows.
    const QUrl chosen = m_calendarBox->currentData().toUrl();
    m_calendarBox->clear();
    QStringList names;
    for (const CalDavDiscovery::Calendar &found : result.calendars) {
        m_calendarBox->addItem(found.displayName, found.url);
        names << found.displayName;
    }
    m_calendarBox->addItem(NewCalendar, QUrl());
    const int again = m_calendarBox->findData(chosen.isEmpty() ? QUrl() : chosen);
    // Keeps the earlier choice if the server still has it: a calendar now at row 1 stays chosen.
    // One that is gone, or the new-calendar row, gives way to row 0, which is the first calendar
    // found or, with none found, the new-calendar row.
    m_calendarBox->setCurrentIndex(again >= 0 && !chosen.isEmpty() ? again : 0);
    if (names.isEmpty())
        showStatus(u"接続できました。予定を入れられるカレンダーはありません。"
                   u"「新しいカレンダー」を選ぶと、「%1」を作ります。"_s.arg(NewCalendarName));
    else
        showStatus(u"接続できました。カレンダーが %1 件見つかりました: %2"_s.arg(names.size())
                       .arg(names.join(u"、"_s)));
}

void SyncSetupFrm::ok()
{
    if (m_busy)
        return;
    const QUrl server = serverUrl();
    const QString user = m_user->text().trimmed();
    if (server.isEmpty()) {
        showStatus(u"サーバーのアドレスを http:// か https:// で始まる形で入れてください。"_s);
        return;
    }
    if (user.isEmpty()) {
        showStatus(u"ユーザー名を入れてください。"_s);
        return;
    }
    // Only the account as stored can do without a typed password, since the keyring is asked by
    // user and server.
    const bool sameAccount = m_passwordStored && user == m_stored.user && server == m_stored.server;
    const QString typed = m_password->text();
    if (typed.isEmpty() && !sameAccount) {
        showStatus(u"パスワードを入れてください。"_s);
        return;
    }
    const bool makeNew = newCalendarChosen();
    // A new calendar is made under the home address, which only a successful check supplies.
    if (makeNew && m_home.isEmpty()) {
        showStatus(u"新しいカレンダーを作る場所を調べるため、先に「接続を確認」を押してください。"_s);
        return;
    }
    showStatus(makeNew ? u"カレンダーを作っています…"_s : QString());
    const SyncSetupSeams seams = m_seams;
    const QUrl home = m_home;
    const QByteArray trusted = m_trusted;
    // Both members empty means success with an existing calendar; made is set only when one was
    // created.
    struct Outcome
    {
        QString error;
        QUrl made;
    };
    inBackground<Outcome>(
        [seams, server, user, typed, makeNew, home, trusted]() -> Outcome {
            // The password is stored before the calendar is made, so a keyring failure leaves
            // nothing new on the server.
            if (!typed.isEmpty()) {
                const Keyring::Result stored = seams.storePassword
                                                   ? seams.storePassword(user, server, typed)
                                                   : Keyring::Result{false, {}, u"キーリングがありません"_s};
                if (!stored.ok)
                    return {u"パスワードをキーリングに保存できませんでした: %1"_s.arg(stored.error), {}};
            }
            // Choosing an existing calendar needs no connection: the setup is saved without asking
            // the server.
            if (!makeNew)
                return {};
            const PasswordRead password = passwordFor(seams, typed, user, server);
            if (!password.ok)
                return {password.error, {}};
            QString error;
            const QUrl made = seams.createCalendar
                                  ? seams.createCalendar(DavAccount(server, user, password.password, trusted),
                                                         home, NewCalendarName, &error)
                                  : QUrl();
            // An empty URL is the sign of failure, and error then carries the reason.
            if (made.isEmpty())
                return {u"カレンダーを作れませんでした: %1"_s.arg(error), {}};
            return {{}, made};
        },
        [this](const Outcome &outcome) { finishOk(outcome.error, outcome.made); });
}

void SyncSetupFrm::finishOk(const QString &error, const QUrl &madeCalendar)
{
    // The form stays open with its entries, so the user can correct them and press OK again.
    if (!error.isEmpty()) {
        showStatus(error);
        return;
    }
    // Starting from the stored setup carries over whatever this form does not set.
    SyncSetup setup = m_stored;
    setup.server = serverUrl();
    setup.user = m_user->text().trimmed();
    // Without a newly made calendar the selected row is read now, at the end of the job, not as it
    // was when OK was pressed.
    if (madeCalendar.isEmpty()) {
        setup.calendar = m_calendarBox->currentData().toUrl();
        setup.calendarName = m_calendarBox->currentText();
    } else {
        setup.calendar = madeCalendar;
        setup.calendarName = NewCalendarName;
    }
    setup.intervalMinutes = m_interval->value();
    setup.enabled = m_enabled->isChecked();
    setup.trustedCertificate = m_trusted;
    if (m_seams.save)
        m_seams.save(setup);
    close();
}

void SyncSetupFrm::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Cancel, Escape, the title bar's button and a successful OK all end here.
void SyncSetupFrm::closeEvent(QCloseEvent *event)
{
    // Tells a job still running that its result is no longer wanted.
    m_closing = true;
    // Takes back the mark that SyncSetupDialog::show set.
    m_state.SyncSetupOpen = false;
    m_calendar.UpdateCalendarZOrder();
    event->accept();
    // Emitted last, so a receiver finds the flags already settled.
    Q_EMIT unloaded();
}

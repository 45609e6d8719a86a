// The dialog "同期の設定" on the offscreen platform: what it opens with, what
// "接続を確認" reports (found on a thread of its own, the dialog live
// meanwhile), a certificate trusted by its fingerprint, and what "&OK" stores.
#include "support/FakeCalendarControl.h"
#include "support/FakeDesktop.h"
#include "support/ScriptedMessageBox.h"

#include "app/AppState.h"
#include "syncsetup/SyncSetupDialog.h"
#include "syncsetup/SyncSetupFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The password the keyring double hands out by default. Tests compare it with what discovery was
// given and check that the status line never shows it.
const QString Secret = u"s3cret-pass"_s;

CalDavDiscovery::Calendar calendar(const QString &name, const QString &url)
{
    // The aggregate takes the address first and the name second, the reverse of this helper's
    // parameters. Its third member stays empty.
    return {QUrl(url), name, {}};
}

// One world per test: the state, the calendar double, scripted messages and
// seams that record what they are asked.
struct SetupWorld
{
    QStringList log;
    // Members are built in the order they are declared, so state and log must stand above
    // calendarControl, which takes references to both.
    AppState state;
    FakeCalendarControl calendarControl{state, log};
    ScriptedMessageBox messages;
    FakeDesktop desktop;

    SyncSetup stored;
    // Empty until the dialog calls the save seam, so a test can tell "nothing was stored" from "a
    // default setup was stored".
    std::optional<SyncSetup> saved;
    QMutex mutex; // the seams below run on the dialog's thread
    QList<DavAccount> discovered;
    QList<CalDavDiscovery::Result> answers; // one per check, the last one kept
    QList<QPair<QString, QString>> storedPasswords;
    Keyring::Result keyring{true, Secret, {}};
    Keyring::Result storeAnswer{true, {}, {}};
    QList<QUrl> createdIn;
    // Once true it stays true, so a single discovery on the window's thread is enough to fail the
    // thread test.
    bool onMainThread = false;
    // When set, each discovery waits here for a permit before it answers; null lets it answer at
    // once.
    QSemaphore *holdDiscovery = nullptr;

    // Must stay the last member: its initializer passes references to the members above and
    // lambdas that capture this, and being last it is also destroyed first, while all of them
    // still exist.
    SyncSetupDialog dialog{state, calendarControl, messages, desktop, seams()};

    SyncSetupSeams seams()
    {
        SyncSetupSeams s;
        s.discover = [this](const DavAccount &account) {
            // Waits before taking the mutex. The other way round, a held discovery would also
            // block the other seams that lock it.
            if (holdDiscovery)
                holdDiscovery->acquire();
            QMutexLocker lock(&mutex);
            onMainThread = onMainThread || QThread::currentThread() == qApp->thread();
            discovered << account;
            // Answers are used up in order until one is left, which then repeats. With {untrusted,
            // found} the first check gets untrusted, the second and later ones found. An empty
            // list gives a default-constructed result.
            return answers.size() > 1 ? answers.takeFirst() : answers.value(0);
        };
        s.createCalendar = [this](const DavAccount &, const QUrl &home, const QString &, QString *) {
            QMutexLocker lock(&mutex);
            createdIn << home;
            return home.resolved(QUrl(u"kumomado/"_s));
        };
        s.readPassword = [this](const QString &, const QUrl &) {
            QMutexLocker lock(&mutex);
            return keyring;
        };
        s.storePassword = [this](const QString &user, const QUrl &, const QString &password) {
            QMutexLocker lock(&mutex);
            // The attempt is recorded even when storeAnswer is a refusal.
            storedPasswords << qMakePair(user, password);
            return storeAnswer;
        };
        // Reads stored at the time of the call. The dialog is built together with the world, so a
        // test may still fill in stored afterwards, as long as it does so before open().
        s.load = [this] { return stored; };
        s.save = [this](const SyncSetup &setup) { saved = setup; };
        return s;
    }

    // Shows the dialog and waits for its window. A window that is not exposed only gives a
    // warning; the form is returned either way, and the control helpers below need it to exist.
    SyncSetupFrm *open()
    {
        dialog.show();
        if (!QTest::qWaitForWindowExposed(dialog.form()))
            qWarning("the dialog was not shown");
        return dialog.form();
    }
    template <typename T> T *control(const char *name) const
    {
        // Both the object name and the type T must match, otherwise findChild returns null, and
        // most callers use the result without a check. Renaming a widget in the form means
        // changing the names here too.
        return dialog.form()->findChild<T *>(QLatin1String(name));
    }
    void type(const char *box, const QString &text)
    {
        control<QLineEdit>(box)->setText(text);
        // setText() emits textChanged but not textEdited, which Qt keeps for changes made by the
        // user. Emitting it by hand makes the form see the text as typed.
        Q_EMIT control<QLineEdit>(box)->textEdited(text);
    }
    // Presses a button and waits for the work it started to come back.
    bool pressAndWait(const char *button)
    {
        // The spy has to exist before the click, because workDone may come while the click is
        // still being handled. The count covers that case; wait() only notices signals that arrive
        // after it is called.
        QSignalSpy done(dialog.form(), &SyncSetupFrm::workDone);
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        return done.count() > 0 || done.wait(5000);
    }
    QString status() const { return control<QLabel>("StatusLabel")->text(); }
    // The entries in the order of the box, so comparing them also checks that the entry for a new
    // calendar comes last.
    QStringList calendarItems() const
    {
        QStringList items;
        auto *box = control<QComboBox>("CalendarBox");
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
};

// A complete earlier setup. Its calendar is also one of the two that discovery finds in other
// tests, and its interval of 30 differs from the 5 set before OK, so a saved 5 can only come from
// the box.
SyncSetup storedSetup()
{
    SyncSetup s;
    s.server = QUrl(u"https://dav.example.org/"_s);
    s.user = u"hana"_s;
    s.calendar = QUrl(u"https://dav.example.org/hana/shigoto/"_s);
    s.calendarName = u"仕事"_s;
    s.intervalMinutes = 30;
    s.enabled = true;
    return s;
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data supplies the
// rows for the slot of the same name. Each test, and each row, builds a fresh SetupWorld, so
// nothing carries over between them.
class TestSyncSetupDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensModalWithTheStoredSetup();
    void checkReportsWhatItFound_data();
    void checkReportsWhatItFound();
    void checkRunsOffTheWindowsThread();
    void certificateTrustedByItsFingerprint_data();
    void certificateTrustedByItsFingerprint();
    void okStoresTheSetup_data();
    void okStoresTheSetup();
};

void TestSyncSetupDialog::opensModalWithTheStoredSetup()
{
    SetupWorld w;
    w.stored = storedSetup();
    SyncSetupFrm *form = w.open();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), u"同期の設定"_s);
    // The open flag and the disabled calendar go together: both are set while the dialog is up,
    // and both must be undone when it closes.
    QVERIFY(w.state.SyncSetupOpen);
    QVERIFY(!w.calendarControl.isEnabled());

    QCOMPARE(w.control<QLineEdit>("ServerBox")->text(), u"https://dav.example.org/"_s);
    QCOMPARE(w.control<QLineEdit>("UserBox")->text(), u"hana"_s);
    auto *password = w.control<QLineEdit>("PasswordBox");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // The stored password is never in the box, only marked as kept.
    QVERIFY(password->text().isEmpty());
    QVERIFY(!password->placeholderText().isEmpty());
    // Before any check the box can only offer the stored calendar, by its stored name, and the
    // entry for a new one.
    QCOMPARE(w.calendarItems(), (QStringList{u"仕事"_s, u"新しいカレンダー"_s}));
    QCOMPARE(w.control<QSpinBox>("IntervalBox")->value(), 30);
    QCOMPARE(w.control<QSpinBox>("IntervalBox")->minimum(), 1);
    QCOMPARE(w.control<QSpinBox>("IntervalBox")->maximum(), 1440);
    QVERIFY(w.control<QCheckBox>("EnabledBox")->isChecked());
    QCOMPARE(w.control<QPushButton>("CheckButton")->text(), u"接続を確認"_s);

    // キャンセル stores nothing and gives the calendar back.
    QTest::mouseClick(w.control<QPushButton>("CancelButton"), Qt::LeftButton);
    QVERIFY(!w.saved);
    QVERIFY(!w.state.SyncSetupOpen);
    QVERIFY(w.calendarControl.isEnabled());
    // The form may go only after control is back in the event loop, so this polls instead of
    // checking once.
    QTRY_VERIFY(!w.dialog.form());
}

// Columns: the first five describe what discovery and the keyring answer and what the status must
// contain; items is the calendar box afterwards. After a failure the box keeps the stored
// calendar, so a server that is down does not lose the user's choice.
void TestSyncSetupDialog::checkReportsWhatItFound_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QList<CalDavDiscovery::Calendar>>("calendars");
    QTest::addColumn<bool>("keyringHasIt");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QStringList>("items");

    const QList<CalDavDiscovery::Calendar> two{
        calendar(u"仕事"_s, u"https://dav.example.org/hana/shigoto/"_s),
        calendar(u"家族"_s, u"https://dav.example.org/hana/family/"_s)};
    QTest::newRow("two calendars") << true << QString() << two << true << u"2 件"_s
                                   << QStringList{u"仕事"_s, u"家族"_s, u"新しいカレンダー"_s};
    // A successful check that finds nothing does replace the list: the stored calendar goes and
    // only the entry for a new one remains.
    QTest::newRow("none that holds events") << true << QString() << QList<CalDavDiscovery::Calendar>{} << true
                                            << u"新しいカレンダー"_s << QStringList{u"新しいカレンダー"_s};
    QTest::newRow("wrong password") << false << u"ユーザー名かパスワードが違います"_s
                                    << QList<CalDavDiscovery::Calendar>{} << true
                                    << u"ユーザー名かパスワードが違います"_s
                                    << QStringList{u"仕事"_s, u"新しいカレンダー"_s};
    QTest::newRow("offline") << false << u"サーバーに接続できません"_s << QList<CalDavDiscovery::Calendar>{}
                             << true << u"サーバーに接続できません"_s
                             << QStringList{u"仕事"_s, u"新しいカレンダー"_s};
    QTest::newRow("server error") << false << u"サーバーのエラー (500)"_s
                                  << QList<CalDavDiscovery::Calendar>{} << true << u"500"_s
                                  << QStringList{u"仕事"_s, u"新しいカレンダー"_s};
    // Discovery would succeed here, but it must not be reached without a password, so the two
    // calendars never show up in the box.
    QTest::newRow("stored password gone from the keyring")
        << true << QString() << two << false << u"パスワードを入力してください"_s
        << QStringList{u"仕事"_s, u"新しいカレンダー"_s};
}

void TestSyncSetupDialog::checkReportsWhatItFound()
{
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QFETCH(QList<CalDavDiscovery::Calendar>, calendars);
    QFETCH(bool, keyringHasIt);
    QFETCH(QString, reported);
    QFETCH(QStringList, items);

    SetupWorld w;
    w.stored = storedSetup();
    CalDavDiscovery::Result answer;
    answer.ok = ok;
    answer.error = error;
    answer.calendars = calendars;
    answer.home = QUrl(u"https://dav.example.org/hana/"_s);
    w.answers = {answer};
    if (!keyringHasIt)
        w.keyring = Keyring::Result{false, {}, u"見つかりません"_s};
    w.open();
    // workDone is expected in every row, also in the one where the missing password keeps
    // discovery from being called.
    QVERIFY(w.pressAndWait("CheckButton"));
    QVERIFY2(w.status().contains(reported), qPrintable(w.status()));
    QCOMPARE(w.calendarItems(), items);
    // The kept password came from the keyring, and is shown nowhere.
    if (keyringHasIt) {
        // The password box was left empty, so the password can only have come from the
        // readPassword seam.
        QCOMPARE(w.discovered.size(), 1);
        QCOMPARE(w.discovered.first().password, Secret);
        QCOMPARE(w.discovered.first().url, QUrl(u"https://dav.example.org/"_s));
    } else {
        QVERIFY(w.discovered.isEmpty());
    }
    QVERIFY(!w.status().contains(Secret));
    QVERIFY(w.control<QPushButton>("CheckButton")->isEnabled());
}

void TestSyncSetupDialog::checkRunsOffTheWindowsThread()
{
    SetupWorld w;
    // Starts without permits, so the discovery blocks in acquire() until release() below. Were it
    // run on the window's thread, the click itself would never return.
    QSemaphore hold;
    w.holdDiscovery = &hold;
    CalDavDiscovery::Result answer;
    answer.ok = true;
    w.answers = {answer};
    w.open();
    // A server address without a scheme is taken as https.
    w.type("ServerBox", u"dav.example.org/dav"_s);
    w.type("UserBox", u"hana"_s);
    w.type("PasswordBox", u"typed"_s);
    // pressAndWait() is no use here, since it would wait for work that is being held back on
    // purpose.
    QSignalSpy done(w.dialog.form(), &SyncSetupFrm::workDone);
    QTest::mouseClick(w.control<QPushButton>("CheckButton"), Qt::LeftButton);
    // The server has not answered: the window still handles events, and
    // another press starts nothing more.
    QVERIFY(!w.control<QPushButton>("CheckButton")->isEnabled());
    bool ticked = false;
    // The timer can only fire if this thread's event loop still turns while the discovery is
    // blocked.
    QTimer::singleShot(10, [&ticked] { ticked = true; });
    QTRY_VERIFY(ticked);
    // Shows that the event loop turned while the work was still pending, not after it had
    // finished.
    QVERIFY(done.isEmpty());
    hold.release();
    QVERIFY(done.wait(5000));
    QVERIFY(!w.onMainThread);
    // One permit was released and one request recorded.
    QCOMPARE(w.discovered.size(), 1);
    QCOMPARE(w.discovered.first().url, QUrl(u"https://dav.example.org/dav"_s));
    QCOMPARE(w.discovered.first().password, u"typed"_s);
}

void TestSyncSetupDialog::certificateTrustedByItsFingerprint_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("trusted") << true;
    QTest::newRow("refused") << false;
}

void TestSyncSetupDialog::certificateTrustedByItsFingerprint()
{
    QFETCH(bool, trusted);
    SetupWorld w;
    const QByteArray sha =
        QByteArray::fromHex("00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF");
    // Formatted by the same function the store offers, so the test follows the text form of a
    // fingerprint without fixing it here.
    const QString fingerprint = SyncSetupStore::fingerprintText(sha);
    CalDavDiscovery::Result untrusted;
    untrusted.error = u"証明書を検証できません"_s;
    untrusted.untrustedCertificate = sha;
    CalDavDiscovery::Result found;
    found.ok = true;
    found.calendars = {calendar(u"仕事"_s, u"https://dav.example.org/hana/shigoto/"_s)};
    // The first check meets the untrusted certificate; a second one, made only after a Yes, finds
    // the calendar.
    w.answers = {untrusted, found};
    w.messages.setNextAnswers({trusted ? MessageBox::Answer::Yes : MessageBox::Answer::No});
    w.open();
    w.type("ServerBox", u"https://dav.example.org/"_s);
    w.type("UserBox", u"hana"_s);
    w.type("PasswordBox", u"typed"_s);
    QVERIFY(w.pressAndWait("CheckButton"));

    QCOMPARE(w.messages.shown().size(), 1);
    QVERIFY(w.messages.shown().first().text.contains(fingerprint));
    QCOMPARE(w.messages.shown().first().buttons, MessageBox::Buttons::YesNo);
    if (!trusted) {
        // After a No the server is not asked again, and the fingerprint stays readable in the
        // status.
        QCOMPARE(w.discovered.size(), 1);
        QVERIFY(w.status().contains(fingerprint));
        return;
    }
    // Asked again with the fingerprint the user accepted, which OK stores.
    QTRY_COMPARE(w.discovered.size(), 2);
    // The seam records the request before its answer gets back to the form. Waiting for the form
    // to be idle keeps the calendar box from being read too early.
    QTRY_VERIFY(!w.dialog.form()->isBusy());
    QCOMPARE(w.discovered.at(1).trustedCertificate, sha);
    QCOMPARE(w.calendarItems(), (QStringList{u"仕事"_s, u"新しいカレンダー"_s}));
    QVERIFY(w.pressAndWait("OkButton"));
    QVERIFY(w.saved);
    QCOMPARE(w.saved->trustedCertificate, sha);
}

void TestSyncSetupDialog::okStoresTheSetup_data()
{
    QTest::addColumn<bool>("checkFirst");
    // After a check the box holds 仕事 at 0, 家族 at 1 and the new calendar at 2. Without one it holds
    // the stored calendar at 0 and the new one at 1, so index 1 means different things in
    // different rows.
    QTest::addColumn<int>("chosen"); // index in the calendar box after the check
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("keyringStores");
    QTest::addColumn<QString>("savedCalendar"); // empty: nothing saved
    QTest::addColumn<QString>("reported");

    QTest::newRow("a found calendar, a new password")
        << true << 1 << u"new-pass"_s << true << u"https://dav.example.org/hana/family/"_s << QString();
    QTest::newRow("a new calendar, made in the home")
        << true << 2 << u"new-pass"_s << true << u"https://dav.example.org/hana/kumomado/"_s << QString();
    QTest::newRow("the stored calendar, the password kept")
        << false << 0 << QString() << true << u"https://dav.example.org/hana/shigoto/"_s << QString();
    // A new calendar is made in the home that a check reports, so without a check OK must ask for
    // one instead of saving.
    QTest::newRow("a new calendar before any check")
        << false << 1 << QString() << true << QString() << u"接続を確認"_s;
    // The password is stored through the keyring or not at all: when that fails, the setup is not
    // saved either.
    QTest::newRow("the keyring refuses the password")
        << true << 1 << u"new-pass"_s << false << QString() << u"キーリング"_s;
}

void TestSyncSetupDialog::okStoresTheSetup()
{
    QFETCH(bool, checkFirst);
    QFETCH(int, chosen);
    QFETCH(QString, password);
    QFETCH(bool, keyringStores);
    QFETCH(QString, savedCalendar);
    QFETCH(QString, reported);

    SetupWorld w;
    w.stored = storedSetup();
    CalDavDiscovery::Result found;
    found.ok = true;
    found.home = QUrl(u"https://dav.example.org/hana/"_s);
    found.calendars = {calendar(u"仕事"_s, u"https://dav.example.org/hana/shigoto/"_s),
                       calendar(u"家族"_s, u"https://dav.example.org/hana/family/"_s)};
    w.answers = {found};
    if (!keyringStores)
        w.storeAnswer = Keyring::Result{false, {}, u"キーリングがロックされています"_s};
    w.open();
    if (!password.isEmpty())
        w.type("PasswordBox", password);
    if (checkFirst)
        QVERIFY(w.pressAndWait("CheckButton"));
    // Chosen only after the check, because the check fills the box anew.
    w.control<QComboBox>("CalendarBox")->setCurrentIndex(chosen);
    w.control<QSpinBox>("IntervalBox")->setValue(5);
    w.control<QCheckBox>("EnabledBox")->setChecked(true);
    // In the row that is told to check first, OK is turned down and no workDone is waited for, as
    // pressAndWait() would fail without one. That row counts as worked and gets a plain click
    // below.
    const bool worked = reported.contains(u"接続を確認"_s) ? true : w.pressAndWait("OkButton");
    if (reported.contains(u"接続を確認"_s))
        QTest::mouseClick(w.control<QPushButton>("OkButton"), Qt::LeftButton);
    QVERIFY(worked);

    // A refusal leaves everything as it was: nothing saved, the dialog still open with the reason
    // in its status, and the open flag still set.
    if (savedCalendar.isEmpty()) {
        QVERIFY(!w.saved);
        QVERIFY2(w.status().contains(reported), qPrintable(w.status()));
        QVERIFY(w.dialog.form() && w.dialog.form()->isVisible());
        QVERIFY(w.state.SyncSetupOpen);
        return;
    }
    QVERIFY(w.saved);
    QCOMPARE(w.saved->calendar, QUrl(savedCalendar));
    QCOMPARE(w.saved->server, QUrl(u"https://dav.example.org/"_s));
    QCOMPARE(w.saved->user, u"hana"_s);
    QCOMPARE(w.saved->intervalMinutes, 5);
    QVERIFY(w.saved->enabled);
    // Index 2 is the new calendar in the rows that get here, so only that row may have made one on
    // the server.
    QCOMPARE(w.createdIn.size(), chosen == 2 ? 1 : 0);
    // A typed password goes to the keyring only; a kept one is not written.
    if (password.isEmpty())
        QVERIFY(w.storedPasswords.isEmpty());
    else
        QCOMPARE(w.storedPasswords, (QList<QPair<QString, QString>>{{u"hana"_s, password}}));
    QVERIFY(!w.state.SyncSetupOpen);
    QVERIFY(w.calendarControl.isEnabled());
}

// Makes a QApplication, which the widgets need, and runs the slots. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSyncSetupDialog)
#include "tst_sync_setup_dialog.moc"

/*
 * Opens real modal boxes through one shared QtMessageBox and checks them from inside their own
 * event loop. Each test hands showAndInspect a function; a timer set before the blocking show call
 * runs it on the open box, then clicks a button so that show returns. What the function notes down
 * is compared afterwards. The window given to centreOnScreenOf stays set between calls, so the
 * test that sets it also clears it. The two screens have to be configured before the application
 * object is made, which is why main is written out here.
 */
#include "platform/QtMessageBox.h"
#include "platform/Translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace Qt::StringLiterals;

// The real message boxes: Japanese buttons whatever the locale, wide enough
// for their whole title once the box has settled, and centred on the screen
// of the window they were told of (over a parent or not), on a desktop of
// two screens.
class TestQtMessageBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void buttonsAreJapanese_data();
    void buttonsAreJapanese();
    void wholeTitleFits_data();
    void wholeTitleFits();
    void centredOnTheWindowsScreen_data();
    void centredOnTheWindowsScreen();
    void openWhileShown();

private:
    // Shows a box and hands the open box, once settled, to inspect before
    // closing it.
    MessageBox::Answer showAndInspect(const QString &title, MessageBox::Buttons buttons,
                                      const std::function<void(QMessageBox &)> &inspect,
                                      QWidget *parent = nullptr);
    QtMessageBox m_messages;
};

void TestQtMessageBox::initTestCase()
{
    QVERIFY2(installToolkitJapanese(*QCoreApplication::instance()),
             "the toolkit's Japanese translation (qt6-translations-l10n) is missing");
    // The rows below ask for the screen at index 1, which has to exist; if this fails, Qt Test
    // runs none of the test functions.
    QCOMPARE(QGuiApplication::screens().size(), 2);
}

MessageBox::Answer TestQtMessageBox::showAndInspect(const QString &title, MessageBox::Buttons buttons,
                                                    const std::function<void(QMessageBox &)> &inspect,
                                                    QWidget *parent)
{
    bool inspected = false;
    // Queued before show is called, because show returns only when the box is closed: the timer
    // fires in the box's own event loop. Capturing locals by reference works for the same reason,
    // as this function is still waiting in show.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        // The box sizes itself again at its layout's requests, as after a
        // change of font or style.
        QCoreApplication::processEvents();
        QCoreApplication::sendEvent(box, new QEvent(QEvent::LayoutRequest));
        QCoreApplication::processEvents();
        // A failed check inside inspect returns from inspect alone, so the box is still closed
        // below and the run does not hang on it.
        inspect(*box);
        inspected = true;
        box->buttons().first()->click();
    });
    const MessageBox::Answer answer =
        m_messages.show(parent, MessageBox::Icon::Information, title, u"本文"_s, buttons);
    // QVERIFY returns without a value when it fails, which a function with a result cannot do; the
    // small lambda takes that return, and the failure is still recorded.
    [&] { QVERIFY(inspected); }();
    return answer;
}

void TestQtMessageBox::buttonsAreJapanese_data()
{
    // The enum travels through the table as an int and is cast back in the test.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("yes and no") << int(MessageBox::Buttons::YesNo)
                                << QStringList{u"はい(&Y)"_s, u"いいえ(&N)"_s};
    QTest::newRow("ok") << int(MessageBox::Buttons::Ok) << QStringList{u"OK"_s};
}

void TestQtMessageBox::buttonsAreJapanese()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, captions);
    QStringList shown;
    showAndInspect(u"予定の削除"_s, MessageBox::Buttons(buttons), [&](QMessageBox &box) {
        for (QAbstractButton *button : box.buttons())
            shown << button->text();
    });
    // The order of the buttons depends on the platform's style, so both lists are sorted and only
    // the captions count.
    shown.sort();
    captions.sort();
    QCOMPARE(shown, captions);
}

void TestQtMessageBox::wholeTitleFits_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("buttons");
    QTest::newRow("an alarm") << u"アラーム - '26年12月21日 6時33分"_s << int(MessageBox::Buttons::Ok);
    QTest::newRow("a question") << u"予定の削除 - 毎年の予定と毎月の予定の確認"_s
                                << int(MessageBox::Buttons::YesNo);
}

void TestQtMessageBox::wholeTitleFits()
{
    QFETCH(QString, title);
    QFETCH(int, buttons);
    showAndInspect(title, MessageBox::Buttons(buttons), [&](QMessageBox &box) {
        QFont bold = box.font();
        bold.setBold(true);
        // The title text and the title bar's buttons beside it.
        const int needed = QFontMetrics(bold).horizontalAdvance(title) + 3 * 24;
        QVERIFY2(box.width() >= needed, qPrintable(u"%1 wide, %2 needed"_s.arg(box.width()).arg(needed)));
    });
}

void TestQtMessageBox::centredOnTheWindowsScreen_data()
{
    QTest::addColumn<std::optional<QPoint>>("window"); // where the window stands; none: no window told of
    QTest::addColumn<bool>("overIt");                  // the box's parent is that window
    QTest::addColumn<int>("screen");

    QTest::newRow("no window, no parent") << std::optional<QPoint>() << false << 0;
    // The window's own centre is near (55, 58), far from the screen's, so a box merely centred
    // over its parent would fail here.
    QTest::newRow("over a window at the screen's corner") << std::optional(QPoint(0, 0)) << true << 0;
    QTest::newRow("over a window on the other screen") << std::optional(QPoint(1300, 20)) << true << 1;
    // With no parent to go by, only the window given to centreOnScreenOf can lead the box to the
    // second screen.
    QTest::newRow("without parent, the window on the other screen")
        << std::optional(QPoint(3000, 900)) << false << 1;
}

void TestQtMessageBox::centredOnTheWindowsScreen()
{
    QFETCH(std::optional<QPoint>, window);
    QFETCH(bool, overIt);
    QFETCH(int, screen);

    QWidget calendar(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    calendar.resize(111, 118);
    if (window) {
        calendar.move(*window);
        calendar.show();
        // The window has to be really on show, at its place, before its screen is asked for.
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        m_messages.centreOnScreenOf(&calendar);
    }
    const QPoint screenCentre = QGuiApplication::screens().at(screen)->availableGeometry().center();
    showAndInspect(
        u"予定の削除"_s, MessageBox::Buttons::Ok,
        [&](QMessageBox &box) {
            // Within the window frame's few pixels.
            const QRect place = box.frameGeometry();
            // The distance is the sum of both offsets: 5 across and 3 down passes, 5 and 4 does
            // not.
            QVERIFY2((place.center() - screenCentre).manhattanLength() <= 8,
                     qPrintable(u"box at %1,%2 %3x%4, screen centre %5,%6"_s.arg(place.x())
                                    .arg(place.y())
                                    .arg(place.width())
                                    .arg(place.height())
                                    .arg(screenCentre.x())
                                    .arg(screenCentre.y())));
        },
        overIt ? &calendar : nullptr);
    // The calendar window ends with this function while m_messages lives on, so it is taken back
    // here; the next row or test then starts with no window told of.
    m_messages.centreOnScreenOf(nullptr);
}

void TestQtMessageBox::openWhileShown()
{
    QVERIFY(!m_messages.isOpen());
    // Noted inside the loop and checked after it, since isOpen has to be true only while show is
    // waiting.
    bool openInside = false;
    showAndInspect(u"Kumomado"_s, MessageBox::Buttons::Ok,
                   [&](QMessageBox &) { openInside = m_messages.isOpen(); });
    QVERIFY(openInside);
    QVERIFY(!m_messages.isOpen());
}

// Qt picks its platform while QApplication is constructed, so the variable has to be changed
// before that. Only the exact value "offscreen" is replaced; with another platform the desktop
// itself must have two screens, or initTestCase fails.
int main(int argc, char *argv[])
{
    // The offscreen desktop of the test runs, with two screens.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TWO_SCREENS_CONFIG);
    QApplication app(argc, argv);
    TestQtMessageBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtmessagebox.moc"

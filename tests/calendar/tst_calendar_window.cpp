// The calendar window itself: its shape and cells, the font checks, the
// desktop copy and the panel's held and live modes, dragging, and the
// enabled state that follows the dialogs.
#include "CalendarTestSupport.h"

#include "app/AppState.h"
#include "app/WindowOpeners.h"
#include "calendar/CalendarCommands.h"
#include "calendar/CalendarMenuFrm.h"
#include "calendar/CalendarMouse.h"
#include "calendar/StartingFrm.h"
#include "platform/Units.h"
#include "settings/Settings.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <memory>

using namespace CalendarTest;
using namespace Qt::StringLiterals;

namespace {

// Counts the events of one type a widget receives.
class EventCounter : public QObject
{
public:
    // The filter keeps a reference to the caller's counter, so the counter must outlive this
    // object. It has no parent either: it lives on the caller's stack, and its destruction takes
    // the filter off the watched object.
    EventCounter(QObject *watched, QEvent::Type type, int &count) : m_type(type), m_count(count)
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison yields 1 or 0, so the count grows just on a match. It is never reset
        // here; the caller starts it at zero.
        m_count += event->type() == m_type;
        // Returning false passes the event on, so the watched widget behaves as if nobody were
        // counting.
        return false;
    }

private:
    QEvent::Type m_type;
    int &m_count;
};

// Delivers one mouse event synchronously, so its effects can be checked right after the call.
// Callers give global positions because a drag moves the window under the pointer: the local
// position is worked out afresh from where the target lies at each call.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &global, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // For a move, `button` is Qt::NoButton and `buttons` holds what is kept pressed. For a release
    // it is the other way round: `button` names the one let go and `buttons` is empty.
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

// One object serves all tests, with init() and cleanup() run around each data row, so whatever a
// test changes in a member must be put back there. A test first fills m_state and m_desktop, then
// calls calendar(), since the window takes up its place, fonts and transparency as it is built.
class TestCalendarWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void windowShape();
    void cellsLieWhereTheirUnitsSay();
    void titlePlacement_data();
    void titlePlacement();
    void fontChecks_data();
    void fontChecks();
    void exposureWhileLive_data();
    void exposureWhileLive();
    void drawCopiesTheDesktopUnderTheWindow();
    void compositorLetsTheDesktopThrough();
    void splashUnderACompositor_data();
    void splashUnderACompositor();
    void freshCopyKeepsTheWindowOrder_data();
    void freshCopyKeepsTheWindowOrder();
    void freshCopyKeepsTheWindowWhereItIsSeen();
    void placeTakenOnItsOwnIsMendedOnce();
    void laterMoveThroughTheWindowManagerIsKept();
    void dialogFlagsDisableTheWindow_data();
    void dialogFlagsDisableTheWindow();
    void dragging_data();
    void dragging();
    void placesBeyondSixteenBits();
    void placeOffEveryScreen_data();
    void placeOffEveryScreen();
    void plainMoveOverBackgroundUpdatesWindowOrder();
    void windowOrderGoesThroughTheDesktop();
    void mouseOnTheGridIsRouted_data();
    void mouseOnTheGridIsRouted();

private:
    // Builds the window on the first call and returns the same one afterwards. Settings that
    // matter to construction have to be in m_state before that first call.
    CalendarFrm &calendar();
    // The mouse of the program around the calendar, its openers and menu
    // recorded in m_opened.
    void attachMouse();

    std::unique_ptr<AppState> m_state;
    // Held by value and shared by all tests, so a field a test sets here stays set until init()
    // puts it back.
    FakeDesktop m_desktop;
    std::unique_ptr<CalendarFrm> m_calendar;
    std::unique_ptr<CalendarMenuFrm> m_menu;
    ScriptedMessageBox m_messages;
    WindowOpeners m_openers;
    std::unique_ptr<CalendarCommands> m_commands;
    std::unique_ptr<CalendarMouse> m_mouse;
    // Filled in the order things open. Tests compare the whole list, so an extra or repeated
    // opening fails them too.
    QStringList m_opened;
};

void TestCalendarWindow::init()
{
    m_state = std::make_unique<AppState>();
    // Places are stored in units of 15 to the pixel: 1500 / 15 = 100 and 750 / 15 = 50, which is
    // the position (100, 50) the tests expect.
    m_state->settings.Left = 1500;
    m_state->settings.Top = 750;
    m_desktop.readable = false;
    m_desktop.copies.clear();
    m_desktop.hints.clear();
    m_desktop.screens.reset();
    m_desktop.order = {};
    m_desktop.placeSeen.reset();
    m_desktop.compositor = false;
    // The callback refers to the window of an earlier test, which cleanup() has destroyed by now,
    // so it must not survive into the next one.
    m_desktop.compositorChanged = {};
    m_desktop.restoredOrders.clear();
}

void TestCalendarWindow::cleanup()
{
    // Users go before what they were given: the mouse refers to the commands and the calendar, the
    // commands to the menu and the calendar, and all but the menu to the state. Tests that never
    // called attachMouse() have null pointers here, for which reset() does nothing.
    m_mouse.reset();
    m_commands.reset();
    m_menu.reset();
    m_opened.clear();
    m_calendar.reset();
    m_state.reset();
}

CalendarFrm &TestCalendarWindow::calendar()
{
    if (!m_calendar) {
        m_calendar = std::make_unique<CalendarFrm>(*m_state, m_desktop);
        // A fixed today keeps the tests independent of the clock. In May 2024 the 20th falls in
        // cell 30, which the checks of today's mark rely on.
        m_calendar->setToday(QDate(2024, 5, 20));
    }
    return *m_calendar;
}

// Builds the chain in the order of its dependencies: menu and openers first, then the commands
// that take them, then the mouse that takes the commands. It builds the calendar too if no test
// code has done so yet, so settings must be complete before this call.
void TestCalendarWindow::attachMouse()
{
    CalendarFrm &c = calendar();
    m_menu = std::make_unique<CalendarMenuFrm>();
    // Starts from empty openers, so nothing is left from an earlier row. Just the schedule editor
    // and the month list are filled in below.
    m_openers = WindowOpeners{};
    // Numbers are written without leading zeros, so the 20th of May reads "editor 2024/5/20".
    m_openers.openScheduleEditor = [this](int y, int m, int d) {
        m_opened << u"editor %1/%2/%3"_s.arg(y).arg(m).arg(d);
    };
    m_openers.openMonthList = [this] { m_opened << u"list"_s; };
    m_desktop.pointer = QPoint(5, 5);
    m_commands = std::make_unique<CalendarCommands>(*m_state, *m_menu, c, m_messages, m_openers, m_desktop);
    m_mouse = std::make_unique<CalendarMouse>(*m_state, c, *m_commands, m_desktop);
    // Records the menu at the moment it is about to open, then gets it out of the way so that the
    // test can go on without a user.
    connect(m_menu->menu(), &QMenu::aboutToShow, this, [this] {
        m_opened << u"menu"_s;
        // The hide is queued because the menu is not visible yet while aboutToShow is emitted;
        // hiding it directly would have no effect and it would stay open. Should the menu run an
        // event loop of its own, the queued call is handled there and ends it.
        QMetaObject::invokeMethod(m_menu->menu(), &QMenu::hide, Qt::QueuedConnection);
    });
}

void TestCalendarWindow::windowShape()
{
    CalendarFrm &c = calendar();
    // Other tests build on this size: placeOffEveryScreen() takes 111 and 118 off the screen edges
    // to get the place it expects.
    QCOMPARE(c.size(), QSize(111, 118));
    QCOMPARE(c.pos(), QPoint(100, 50));
    QVERIFY(c.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(c.testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(c.picture()->objectName(), u"Picture1"_s);
    // The picture covers the whole window, so a pixel at (3, 40) of its image lies at (c.x() + 3,
    // c.y() + 40) on the desktop. The tests of the desktop copy depend on that.
    QCOMPARE(c.picture()->geometry(), c.rect());
}

void TestCalendarWindow::cellsLieWhereTheirUnitsSay()
{
    // Colours in the settings have red in the lowest byte, so 0x123456 comes out as red 0x56,
    // green 0x34, blue 0x12. Three different bytes make a swapped order show.
    m_state->settings.ShadowColor = 0x123456;
    m_state->settings.YearColor = 0x00ff00;
    CalendarFrm &c = calendar();
    for (int r = 0; r <= 6; ++r) {
        for (int col = 1; col <= 7; ++col) {
            // Row 0 gives the headers 1 to 7, rows 1 to 6 the day cells 8 to 49. Row 4, column 2,
            // for instance, is 7 * 4 + 2 = 30.
            const int n = 7 * r + col;
            // Columns are 230 units apart and rows 200. Cell 30 therefore has its shadow at left
            // 100 + 230 = 330 and top 400 + 800 = 1200.
            const int left = 100 + 230 * (col - 1);
            const int top = 400 + 200 * r;
            QLabel *shadow = shadowLabel(c, n);
            QLabel *text = textLabel(c, n);
            QVERIFY(shadow && text);
            QCOMPARE(shadow->pos(), QPoint(Units::toPixels(left), Units::toPixels(top)));
            // The text lies 16 units up and to the left of its shadow, about a pixel. The offset
            // is taken off before the conversion to pixels, since rounding afterwards could give
            // another result.
            QCOMPARE(text->pos(), QPoint(Units::toPixels(left - 16), Units::toPixels(top - 16)));
            QCOMPARE(text->property("index").toInt(), n);
            QCOMPARE(shadow->palette().color(QPalette::WindowText), QColor(0x56, 0x34, 0x12));
            // The text label lies over its shadow.
            const QObjectList &stack = c.picture()->children();
            QVERIFY(stack.indexOf(text) > stack.indexOf(shadow));
            QVERIFY(text->isVisibleTo(&c) && shadow->isVisibleTo(&c));
        }
    }
    for (int n = 1; n <= 7; ++n)
        QCOMPARE(textLabel(c, n)->text(), headerCaption(n));
    // Index 0 is the title, which takes its colour from YearColor and not from the settings of the
    // cells.
    QCOMPARE(textLabel(c, 0)->palette().color(QPalette::WindowText), QColor(0, 255, 0));
}

void TestCalendarWindow::titlePlacement_data()
{
    QTest::addColumn<bool>("monthIcon");
    QTest::addColumn<int>("left");
    QTest::newRow("beside the month pictures") << true << 150;
    QTest::newRow("without the month pictures") << false << 400;
}

// Checks that placeTitle() moves the title and its shadow together and shows or hides both month
// pictures with the same setting.
void TestCalendarWindow::titlePlacement()
{
    QFETCH(bool, monthIcon);
    QFETCH(int, left);

    CalendarFrm &c = calendar();
    // The two widgets are not handed to placeTitle(); their parent and object names are all that
    // ties them to the calendar. The picture owns them and deletes them with the window.
    auto *image1 = new QWidget(c.picture());
    image1->setObjectName(u"Image1"_s);
    auto *image2 = new QWidget(c.picture());
    image2->setObjectName(u"Image2"_s);
    m_state->settings.MonthIcon = monthIcon;
    c.placeTitle();

    QCOMPARE(shadowLabel(c, 0)->pos(), QPoint(Units::toPixels(left), Units::toPixels(50)));
    QCOMPARE(textLabel(c, 0)->pos(), QPoint(Units::toPixels(left - 16), Units::toPixels(50 - 16)));
    // isVisibleTo() asks whether the widget would be seen if the window were shown, so the test
    // can do without showing it.
    QCOMPARE(image1->isVisibleTo(&c), monthIcon);
    QCOMPARE(image2->isVisibleTo(&c), monthIcon);
}

void TestCalendarWindow::fontChecks_data()
{
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QString>("dayFontName");
    QTest::addColumn<QString>("fontAfter");
    QTest::addColumn<QString>("dayFontAfter");

    // value(0) gives an empty string instead of failing when the font database lists no family.
    const QString installed = QFontDatabase::families().value(0);
    QTest::newRow("installed names") << installed << installed << installed << installed;
    QTest::newRow("names shown by another font are kept")
        << u"メイリオ"_s << DefaultFontName << u"メイリオ"_s << DefaultFontName;
    QTest::newRow("blank title font: only it falls back")
        << QString() << u"メイリオ"_s << DefaultFontName << u"メイリオ"_s;
    // A name made of spaces counts as blank, just like the null string in the row above.
    QTest::newRow("blank day font: only it falls back")
        << u"メイリオ"_s << u"  "_s << u"メイリオ"_s << DefaultFontName;
}

// The title and headers share one font, the day cells have another. The two are given different
// sizes and opposite bold and italic flags, so that a mix-up of the two cannot pass.
void TestCalendarWindow::fontChecks()
{
    QFETCH(QString, fontName);
    QFETCH(QString, dayFontName);
    QFETCH(QString, fontAfter);
    QFETCH(QString, dayFontAfter);

    Settings &s = m_state->settings;
    s.FontName = fontName;
    s.DayFontName = dayFontName;
    s.FontSize = 11;
    s.FontItalic = true;
    s.FontBold = false;
    s.DayFontSize = 13;
    s.DayFontBold = true;
    s.DayFontItalic = false;
    CalendarFrm &c = calendar();

    // Building the calendar writes the corrected names back into the settings; `s` is a reference,
    // so the change is seen here.
    QCOMPARE(s.FontName, fontAfter);
    QCOMPARE(s.DayFontName, dayFontAfter);
    // The title and the first and last header. The loop below takes the first, a middle and the
    // last day cell.
    for (int n : {0, 1, 7}) {
        const QFont font = textLabel(c, n)->font();
        QCOMPARE(font.family(), fontAfter);
        QCOMPARE(font.pointSize(), 11);
        QVERIFY(font.italic() && !font.bold());
        QCOMPARE(shadowLabel(c, n)->font(), font);
    }
    for (int n : {8, 30, 49}) {
        const QFont font = textLabel(c, n)->font();
        QCOMPARE(font.family(), dayFontAfter);
        QCOMPARE(font.pointSize(), 13);
        QVERIFY(font.bold() && !font.italic());
        QCOMPARE(shadowLabel(c, n)->font(), font);
    }
}

// A fresh copy needs all three at once: transparency on, the panel live and no message holding it.
// Each of the other rows lacks one of them.
void TestCalendarWindow::exposureWhileLive_data()
{
    QTest::addColumn<bool>("transparency");
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("message"); // a message holds the panel meanwhile
    QTest::addColumn<bool>("refreshed");

    QTest::newRow("transparent and live: a fresh copy") << true << true << false << true;
    QTest::newRow("transparent but held: the stored image") << true << false << false << false;
    QTest::newRow("live, but a message holds it") << true << true << true << false;
    QTest::newRow("live without transparency: nothing") << false << true << false << false;
}

// Shows the calendar, moves it so that its stored image no longer fits the place, then hides and
// shows it to provoke a repaint. Whether a copy was recorded tells which way the panel took.
void TestCalendarWindow::exposureWhileLive()
{
    QFETCH(bool, transparency);
    QFETCH(bool, live);
    QFETCH(bool, message);
    QFETCH(bool, refreshed);

    m_state->settings.Transparency = transparency;
    m_state->settings.CursorColor = 0x030201; // red 1, green 2, blue 3
    m_desktop.readable = true;
    CalendarFrm &c = calendar();
    c.DrawCalendarMonth(u"2024/5/01"_s);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    // Gives events still pending from the first show time to run, so they are not taken for the
    // exposure tested below.
    QTest::qWait(20);
    c.setPanelLive(live);
    // The desktop under it has changed meanwhile.
    c.move(c.pos() + QPoint(7, 3));
    // From here on the list holds just what the hide and show bring about.
    m_desktop.copies.clear();

    // Covered and uncovered again: the window system asks for a repaint.
    if (message)
        c.holdPanel(true);
    c.hide();
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    if (refreshed) {
        // The copy is made from the event loop, so it is waited for. Its absence can be shown only
        // by letting some time pass, hence the fixed wait in the other branch.
        QTRY_VERIFY(!m_desktop.copies.isEmpty());
    } else {
        QTest::qWait(50);
        QVERIFY(m_desktop.copies.isEmpty());
    }
    if (message) {
        // A hold suspends the live mode without ending it: once released, the panel counts as live
        // again with no further call to setPanelLive().
        c.holdPanel(false);
        QVERIFY(c.isPanelLive());
    }
    QVERIFY(c.isVisible());
    if (refreshed) {
        QCOMPARE(m_desktop.copies.last(), c.geometry());
        const QImage image = c.picture()->image().toImage();
        // This pixel lies left of the first column, whose text begins at (100 - 16) / 15, a little
        // over 5 pixels, so neither text nor shadow covers it.
        const QPoint background(3, 40);
        // The colour is asked for at the place after the move, so an image kept from before the
        // move would not match.
        QCOMPARE(image.pixelColor(background), FakeDesktop::colourAt(c.x() + 3, c.y() + 40));
        // Today's mark is drawn again on the fresh copy.
        QCOMPARE(image.pixelColor(Units::toPixels(330 + 50), Units::toPixels(1200 + 100)), QColor(1, 2, 3));
        // Its own hiding and showing must not start another copy.
        const qsizetype copies = m_desktop.copies.size();
        // A copy hides and shows the window, which is itself an exposure. If that counted, each
        // copy would start the next, and the number would grow during this wait.
        QTest::qWait(200);
        QCOMPARE(m_desktop.copies.size(), copies);
    }
}

// Draws once over a readable desktop and once over an unreadable one. The image checked is the
// picture's own, so the frame is seen as drawn over the copy.
void TestCalendarWindow::drawCopiesTheDesktopUnderTheWindow()
{
    m_state->settings.Transparency = true;
    m_state->settings.CalendarBox = true;
    m_state->settings.BoxColor = 0x090909;
    m_desktop.readable = true;
    CalendarFrm &c = calendar();
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    m_desktop.copies.clear();

    c.DrawCalendarMonth(u"2024/6/01"_s);
    QVERIFY(!m_desktop.copies.isEmpty());
    QCOMPARE(m_desktop.copies.last(), c.geometry());
    QVERIFY(c.isVisible());
    const QImage image = c.picture()->image().toImage();
    QCOMPARE(image.pixelColor(3, 40), FakeDesktop::colourAt(c.x() + 3, c.y() + 40));
    // This point lies on the frame: 55 is the middle of the 111 pixels of width. BoxColor has
    // three equal bytes, so their order plays no part here.
    QCOMPARE(image.pixelColor(55, 20), QColor(9, 9, 9));

    // A screen that cannot be read leaves the plain background.
    m_desktop.readable = false;
    c.DrawCalendarMonth(u"2024/6/01"_s);
    // Changed after the window was built, so the draw that follows has to read the setting anew.
    // With red in the lowest byte, 0x302010 is (0x10, 0x20, 0x30).
    m_state->settings.CalendarBackColor = 0x302010;
    c.DrawCalendarMonth(u"2024/6/01"_s);
    QCOMPARE(c.picture()->image().toImage().pixelColor(3, 40), QColor(0x10, 0x20, 0x30));
}

// Goes through three states with one window: a compositor running, gone, and back again. The
// copies list and the alpha of a background pixel show whether the desktop shines through or was
// copied.
void TestCalendarWindow::compositorLetsTheDesktopThrough()
{
    m_state->settings.Transparency = true;
    m_state->settings.CalendarBox = true;
    m_state->settings.BoxColor = 0x090909;
    m_state->settings.CursorColor = 0x030201;
    m_desktop.readable = true;
    // Set before calendar() because the window chooses its translucent attribute while it is
    // built, as the check right after shows.
    m_desktop.compositor = true;
    CalendarFrm &c = calendar();
    QVERIFY(c.testAttribute(Qt::WA_TranslucentBackground));
    int hides = 0;
    // Declared after `hides`, so it is destroyed before the counter it refers to.
    EventCounter hidden(&c, QEvent::Hide, hides);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    m_desktop.copies.clear();
    const QPoint background(3, 40);
    // Cell 30 holds the 20th, which is today here. Its shadow begins at (330, 1200) units, and the
    // point lies 50 units further right and 100 further down, inside the mark.
    const QPoint todayMark(Units::toPixels(330 + 50), Units::toPixels(1200 + 100));
    // Fetches the image anew at each call, since every draw or change of compositor may replace
    // it.
    const auto image = [&] { return c.picture()->image().toImage(); };

    // Drawn on transparent pixels: no copy, no hiding, the frame and
    // today's mark over them.
    c.DrawCalendarMonth(u"2024/5/01"_s);
    QVERIFY(m_desktop.copies.isEmpty());
    // Copying the desktop would require the window to be hidden first. The count is checked before
    // the deliberate hide() below, which would add to it.
    QCOMPARE(hides, 0);
    QCOMPARE(image().pixelColor(background).alpha(), 0);
    QCOMPARE(image().pixelColor(55, 20), QColor(9, 9, 9));
    QCOMPARE(image().pixelColor(todayMark), QColor(1, 2, 3));

    // Uncovered while live: the desktop shows through as it is.
    c.setPanelLive(true);
    c.hide();
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    QTest::qWait(50);
    QVERIFY(m_desktop.copies.isEmpty());
    QCOMPARE(image().pixelColor(background).alpha(), 0);

    // The compositor goes: a window without alpha, over a copy.
    m_desktop.compositor = false;
    // Stops the test here if the calendar has not registered itself, before an empty callback is
    // called.
    QVERIFY(m_desktop.compositorChanged);
    // The flag changes what the desktop answers and the callback announces it, so the flag has to
    // be set first.
    m_desktop.compositorChanged();
    QTRY_VERIFY(!m_desktop.copies.isEmpty());
    QVERIFY(!c.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(c.isVisible());
    QCOMPARE(image().pixelColor(background), FakeDesktop::colourAt(c.x() + 3, c.y() + 40));
    QCOMPARE(image().pixelColor(todayMark), QColor(1, 2, 3));

    // And comes back: transparent again, without a copy.
    QTRY_VERIFY(c.isPanelLive());
    // Drops the copy made when the compositor went, so that the check below speaks for its return
    // alone.
    m_desktop.copies.clear();
    m_desktop.compositor = true;
    m_desktop.compositorChanged();
    QTRY_COMPARE(image().pixelColor(background).alpha(), 0);
    QVERIFY(c.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(m_desktop.copies.isEmpty());
    QVERIFY(c.isVisible());
}

void TestCalendarWindow::splashUnderACompositor_data()
{
    QTest::addColumn<bool>("compositor");
    QTest::newRow("a compositor runs: transparent") << true;
    QTest::newRow("none: left to the copy") << false;
}

// The splash window is tested without a calendar. It picks its attribute on construction, and the
// result of showDesktopThrough() says whether the desktop is visible without a copy.
void TestCalendarWindow::splashUnderACompositor()
{
    QFETCH(bool, compositor);
    m_desktop.compositor = compositor;
    StartingFrm splash(m_desktop);
    QCOMPARE(splash.testAttribute(Qt::WA_TranslucentBackground), compositor);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QCOMPARE(splash.showDesktopThrough(), compositor);
    QCOMPARE(splash.picture()->isSeeThrough(), compositor);
    // Around its texts and bar: the desktop colour, or nothing at all.
    const QColor corner = splash.picture()->image().toImage().pixelColor(2, 2);
    // Qt::transparent is black with alpha 0, so the comparison covers the colour parts as well as
    // the alpha.
    QCOMPARE(corner, compositor ? QColor(Qt::transparent) : QColor(0, 128, 128));
    // Its texts and bar are drawn over it all the same.
    const QImage shown = splash.grab().toImage();
    // grab() renders the child widgets too, which the picture's own image does not contain. The
    // bar must be fully opaque there in both rows.
    QVERIFY(shown.pixelColor(splash.findChild<QWidget *>(u"ProgressBar1"_s)->geometry().center()).alpha() ==
            255);
}

void TestCalendarWindow::freshCopyKeepsTheWindowOrder_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("orderKnown");
    QTest::addColumn<bool>("putBack");

    QTest::newRow("shown: put back where it lay") << true << true << true;
    QTest::newRow("order not known: left as mapped") << true << false << false;
    QTest::newRow("not shown: not shown for the copy either") << false << true << false;
}

// The order is made known after the first draw, so that draw has nothing to put back. The two
// copies after it each restore the full stack if the window was shown.
void TestCalendarWindow::freshCopyKeepsTheWindowOrder()
{
    QFETCH(bool, shown);
    QFETCH(bool, orderKnown);
    QFETCH(bool, putBack);

    m_state->settings.Transparency = true;
    m_desktop.readable = true;
    CalendarFrm &c = calendar();
    c.DrawCalendarMonth(u"2024/5/01"_s);
    if (shown) {
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
    }
    const QList<quint32> stack{11, 7, 4242};
    if (orderKnown)
        m_desktop.order = {stack, 7};
    // A copy by a draw and one by a refresh.
    c.DrawCalendarMonth(u"2024/6/01"_s);
    c.RefreshDesktopSnapshot();
    // One copy each from the May draw, the June draw and the refresh. The hidden window copies as
    // well, so the number holds for every row.
    QTRY_COMPARE(m_desktop.copies.size() >= 3, true);
    // Three copies but two restored orders, because the order was still unknown during the first.
    const QList<QList<quint32>> restored =
        putBack ? QList<QList<quint32>>{stack, stack} : QList<QList<quint32>>{};
    QCOMPARE(m_desktop.restoredOrders, restored);
    QCOMPARE(c.isVisible(), shown);
}

// Sets the window system's place and the toolkit's apart: placeSeen says (100, 50) while pos()
// says (0, 0). The refresh has to go by placeSeen both for the area it copies and for where it
// puts the window.
void TestCalendarWindow::freshCopyKeepsTheWindowWhereItIsSeen()
{
    m_state->settings.Transparency = true;
    m_desktop.readable = true;
    CalendarFrm &c = calendar();
    c.DrawCalendarMonth(u"2024/5/01"_s);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));

    // The toolkit's idea of the place has fallen behind the window system's
    // (as it does now and then right after a window is mapped again).
    m_desktop.placeSeen = QPoint(100, 50);
    c.move(0, 0);
    m_desktop.copies.clear();
    c.RefreshDesktopSnapshot();
    QTRY_VERIFY(!m_desktop.copies.isEmpty());
    // Built from the seen place rather than from c.geometry(), which held the outdated position
    // when the refresh began.
    QCOMPARE(m_desktop.copies.last(), QRect(QPoint(100, 50), c.size()));
    // Back where it was seen and copied, not where the toolkit had it.
    QCOMPARE(c.pos(), QPoint(100, 50));
    QVERIFY(c.isVisible());
}

// Here the window system and the toolkit agree on the wrong place, shortly after the window was
// mapped. The calendar returns to its stored place the first time and gives way the second.
void TestCalendarWindow::placeTakenOnItsOwnIsMendedOnce()
{
    CalendarFrm &c = calendar();
    c.DrawCalendarMonth(u"2024/5/01"_s);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));

    // As it maps the window, the window manager puts it in the corner.
    m_desktop.placeSeen = QPoint(0, 0);
    c.move(0, 0);
    // The place comes from the settings, 1500 and 750 units. The move back is made from the event
    // loop, so it has to be waited for.
    QTRY_COMPARE(c.pos(), QPoint(100, 50));

    // A window manager that insists is not fought.
    c.move(0, 0);
    // Time enough for a second correction to show itself, if there were one.
    QTest::qWait(50);
    QCOMPARE(c.pos(), QPoint(0, 0));
}

// The counterpart of the previous test: with a settle time of 0 the move no longer counts as part
// of mapping the window, so it is the user's and stays. A later refresh must copy and keep the new
// place too.
void TestCalendarWindow::laterMoveThroughTheWindowManagerIsKept()
{
    m_state->settings.Transparency = true;
    m_desktop.readable = true;
    CalendarFrm &c = calendar();
    c.DrawCalendarMonth(u"2024/5/01"_s);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));

    // Long after it was shown, the user moves it with the window manager.
    c.setMapSettleTime(0);
    m_desktop.placeSeen = QPoint(300, 200);
    c.move(300, 200);
    // Lets a correction that was wrongly queued run before the position is checked.
    QTest::qWait(50);
    QCOMPARE(c.pos(), QPoint(300, 200));
    m_desktop.copies.clear();
    c.RefreshDesktopSnapshot();
    QTRY_VERIFY(!m_desktop.copies.isEmpty());
    QCOMPARE(m_desktop.copies.last(), QRect(QPoint(300, 200), c.size()));
    QCOMPARE(c.pos(), QPoint(300, 200));
}

void TestCalendarWindow::dialogFlagsDisableTheWindow_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("enabled");
    for (const char *flag : {"AboutOpen", "EditorOpen", "JumpOpen", "ListOpen", "OptionsOpen"})
        QTest::newRow(flag) << QString::fromLatin1(flag) << false;
    // The null string equals none of the flag names, so every flag is false in this row.
    QTest::newRow("none open") << QString() << true;
}

void TestCalendarWindow::dialogFlagsDisableTheWindow()
{
    QFETCH(QString, flag);
    QFETCH(bool, enabled);

    CalendarFrm &c = calendar();
    // Starts from a disabled window, so the row without open dialogs proves that
    // UpdateCalendarZOrder() enables it and does not merely leave it alone.
    c.disableCalendar();
    QVERIFY(!c.isEnabled());
    AppState &s = *m_state;
    s.AboutOpen = flag == u"AboutOpen"_s;
    s.EditorOpen = flag == u"EditorOpen"_s;
    s.JumpOpen = flag == u"JumpOpen"_s;
    s.ListOpen = flag == u"ListOpen"_s;
    s.OptionsOpen = flag == u"OptionsOpen"_s;
    c.UpdateCalendarZOrder();
    QCOMPARE(c.isEnabled(), enabled);
    // With all flags cleared, the second update has to enable the window again whichever dialog
    // was open before.
    s.clearDialogFlags();
    c.UpdateCalendarZOrder();
    QVERIFY(c.isEnabled());
}

// Day numbers and the title react to clicks, so pressing them must not start a drag. Headers,
// empty cells, shadows and the background do start one.
void TestCalendarWindow::dragging_data()
{
    QTest::addColumn<QString>("source"); // objectName of the pressed widget
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("dialogOpen");
    QTest::addColumn<bool>("moves");

    // May 2024: cells 8 to 10 are empty, cell 11 is the 1st, cell 30 the 20th.
    const int left = Qt::LeftButton;
    QTest::newRow("the header") << u"LB_B_1"_s << left << false << true;
    QTest::newRow("an empty cell") << u"LB_B_9"_s << left << false << true;
    QTest::newRow("the background") << u"Picture1"_s << left << false << true;
    // The shadow of the same cell 30 drags although its text label does not: what counts is the
    // label that was pressed, not the day beneath it.
    QTest::newRow("a shadow") << u"LB_A_30"_s << left << false << true;
    QTest::newRow("a day number") << u"LB_B_30"_s << left << false << false;
    QTest::newRow("the title") << u"LB_B_0"_s << left << false << false;
    QTest::newRow("the right button") << u"Picture1"_s << int(Qt::RightButton) << false << false;
    QTest::newRow("while a dialog is open") << u"LB_B_1"_s << left << true << false;
}

// Sends a press, two moves and a release, then checks both the window and the stored place. Where
// no drag is allowed, the same events must leave both untouched.
void TestCalendarWindow::dragging()
{
    QFETCH(QString, source);
    QFETCH(int, button);
    QFETCH(bool, dialogOpen);
    QFETCH(bool, moves);

    CalendarFrm &c = calendar();
    attachMouse();
    c.DrawCalendarMonth(u"2024/5/01"_s);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    m_state->EditorOpen = dialogOpen;
    // Carries the dialog flag over to the window, which is disabled by this before the mouse
    // events arrive.
    c.UpdateCalendarZOrder();

    QWidget *pressed = source == u"Picture1"_s ? c.picture() : c.findChild<QWidget *>(source);
    QVERIFY(pressed);
    const QPoint start = c.pos();
    const QPoint from = pressed->mapToGlobal(QPoint(1, 1));
    const auto b = Qt::MouseButton(button);
    sendMouse(pressed, QEvent::MouseButtonPress, from, b, b);
    sendMouse(pressed, QEvent::MouseMove, from + QPoint(10, 4), Qt::NoButton, b);
    // Offsets count from the press, not from the previous move: the window ends at start + (30,
    // 20), not at the sum (40, 24).
    sendMouse(pressed, QEvent::MouseMove, from + QPoint(30, 20), Qt::NoButton, b);
    sendMouse(pressed, QEvent::MouseButtonRelease, from + QPoint(30, 20), b, Qt::NoButton);

    const QPoint expected = moves ? start + QPoint(30, 20) : start;
    QCOMPARE(c.pos(), expected);
    // A window dragged from (100, 50) ends at (130, 70), stored as 130 * 15 = 1950 and 70 * 15 =
    // 1050.
    QCOMPARE(m_state->settings.Left, moves ? Units::toUnits(expected.x()) : 1500);
    QCOMPARE(m_state->settings.Top, moves ? Units::toUnits(expected.y()) : 750);
}

void TestCalendarWindow::placesBeyondSixteenBits()
{
    // Two screens side by side, 3840 pixels wide in all.
    m_desktop.screens = QList<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
    CalendarFrm &c = calendar();
    attachMouse();
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));

    QWidget *background = c.picture();
    const QPoint from = background->mapToGlobal(QPoint(1, 1));
    // Works out where the pointer must end for the window to land on (3000, 600). From (100, 50),
    // the pointer at (101, 51) has to go to (3001, 601), a way of (2900, 550).
    const QPoint to = from + QPoint(3000, 600) - c.pos();
    sendMouse(background, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(background, QEvent::MouseMove, from + QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
    sendMouse(background, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendMouse(background, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(c.pos(), QPoint(3000, 600));
    // 3000 * 15 = 45000, more than the 32767 a signed 16-bit number can hold, so the place must be
    // kept in a wider type.
    QCOMPARE(m_state->settings.Left, 45000);
    QCOMPARE(m_state->settings.Top, 9000);

    // The next start puts it there again.
    m_mouse.reset();
    // The mouse and the commands refer to the calendar, so they have to go before it. The state
    // stays, and calendar() then builds a new window from the place just stored.
    m_commands.reset();
    m_calendar.reset();
    QCOMPARE(calendar().pos(), QPoint(3000, 600));
}

void TestCalendarWindow::placeOffEveryScreen_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("stored"); // pixels
    QTest::addColumn<QPoint>("placed");

    const QRect left(0, 0, 1920, 1080);
    const QList<QRect> two{left, QRect(1920, 0, 1920, 1080)};
    // A second screen, lower than the first, to the right of it.
    const QList<QRect> uneven{left, QRect(1920, 0, 1280, 720)};

    QTest::newRow("on the second screen") << two << QPoint(3000, 600) << QPoint(3000, 600);
    // The row is kept and the window pushed left until it fits: 1920 - 111 = 1809.
    QTest::newRow("the second screen unplugged")
        << QList<QRect>{left} << QPoint(3000, 600) << QPoint(1920 - 111, 600);
    // A corner of 20 by 10 pixels is still on the screen, which is enough for the window to be
    // left alone.
    QTest::newRow("partly on a screen stays")
        << QList<QRect>{left} << QPoint(1900, 1070) << QPoint(1900, 1070);
    QTest::newRow("above and left of every screen") << two << QPoint(-500, -300) << QPoint(0, 0);
    // Moving up to the lower edge takes 900 - 602 = 298 pixels; the left screen would need 2500 -
    // 1809 = 691 to the left.
    QTest::newRow("below the lower screen: onto it")
        << uneven << QPoint(2500, 900) << QPoint(2500, 720 - 118);
    QTest::newRow("below the left screen: onto it")
        << uneven << QPoint(1500, 1400) << QPoint(1500, 1080 - 118);
    // In units these are 1,500,000,000 and -300,000,000, which still fit a 32-bit int.
    QTest::newRow("far out, beyond 16 bits")
        << QList<QRect>{left} << QPoint(100000000, -20000000) << QPoint(1920 - 111, 0);
    // Screens may have negative coordinates, so the left limit is -1280 here and not 0. The height
    // of 200 fits and is kept.
    QTest::newRow("a screen to the left of the origin")
        << QList<QRect>{QRect(-1280, 0, 1280, 1024), left} << QPoint(-3000, 200) << QPoint(-1280, 200);
}

// Each place is turned into units by hand, 15 to the pixel. Correcting the window must not write
// to the settings.
void TestCalendarWindow::placeOffEveryScreen()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, stored);
    QFETCH(QPoint, placed);

    m_desktop.screens = screens;
    m_state->settings.Left = stored.x() * 15;
    m_state->settings.Top = stored.y() * 15;
    CalendarFrm &c = calendar();
    QCOMPARE(c.pos(), placed);
    // The stored place stays: with the screen back, the calendar is back there.
    QCOMPARE(m_state->settings.Left, stored.x() * 15);
    QCOMPARE(m_state->settings.Top, stored.y() * 15);
}

void TestCalendarWindow::plainMoveOverBackgroundUpdatesWindowOrder()
{
    CalendarFrm &c = calendar();
    attachMouse();
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    const QPoint over = c.picture()->mapToGlobal(QPoint(50, 10));

    // The order is brought up to date on every move, which the enabled
    // state shows.
    m_state->ListOpen = true;
    // No button is held, so this is no drag and the window has to stay where it is.
    sendMouse(c.picture(), QEvent::MouseMove, over, Qt::NoButton, Qt::NoButton);
    QVERIFY(!c.isEnabled());
    QCOMPARE(c.pos(), QPoint(100, 50));
}

void TestCalendarWindow::windowOrderGoesThroughTheDesktop()
{
    CalendarFrm &c = calendar();
    // The hint is given while the window is built, before it is first shown.
    QCOMPARE(m_desktop.hints, QStringList{u"skip-taskbar"_s});
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));

    m_desktop.hints.clear();
    m_state->settings.BottomView = true;
    c.UpdateCalendarZOrder();
    c.UpdateCalendarZOrder();
    // The keep-below hint is sent once, when the setting changes, but the window is lowered on
    // each call. The extra parentheses keep the commas of the list from splitting the macro's
    // arguments.
    QCOMPARE(m_desktop.hints, (QStringList{u"keep-below on"_s, u"lower"_s, u"lower"_s}));

    m_desktop.hints.clear();
    m_state->settings.BottomView = false;
    c.UpdateCalendarZOrder();
    // Leaving the bottom view sends a single hint and neither raises nor lowers the window.
    QCOMPARE(m_desktop.hints, QStringList{u"keep-below off"_s});

    // A dialog open: only disabled, the order stays.
    m_desktop.hints.clear();
    m_state->settings.BottomView = true;
    m_state->JumpOpen = true;
    c.UpdateCalendarZOrder();
    // BottomView has just been turned on again, yet even its keep-below hint waits while the
    // dialog is open.
    QVERIFY(m_desktop.hints.isEmpty());
}

void TestCalendarWindow::mouseOnTheGridIsRouted_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("moveBy");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<bool>("moved");

    // May 2024: cell 30 is the 20th.
    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    // The date is made of the month last drawn and the number in the cell, so the test draws May
    // 2024 before it clicks.
    QTest::newRow("click on a day") << u"LB_B_30"_s << left << QPoint() << QStringList{u"editor 2024/5/20"_s}
                                    << false;
    QTest::newRow("click on the title") << u"LB_B_0"_s << left << QPoint() << QStringList{u"list"_s} << false;
    QTest::newRow("right click on a day")
        << u"LB_B_30"_s << right << QPoint() << QStringList{u"menu"_s} << false;
    QTest::newRow("right click on a shadow")
        << u"LB_A_30"_s << right << QPoint() << QStringList{u"menu"_s} << false;
    QTest::newRow("right click on the background")
        << u"Picture1"_s << right << QPoint() << QStringList{u"menu"_s} << false;
    QTest::newRow("click on the background") << u"Picture1"_s << left << QPoint() << QStringList{} << false;
    QTest::newRow("drag from the background")
        << u"Picture1"_s << left << QPoint(20, 5) << QStringList{} << true;
}

// Follows one press and release through the mouse and command objects to the openers, and checks
// in the same run that a click leaves the window in place and a drag opens nothing.
void TestCalendarWindow::mouseOnTheGridIsRouted()
{
    QFETCH(QString, source);
    QFETCH(int, button);
    QFETCH(QPoint, moveBy);
    QFETCH(QStringList, opened);
    QFETCH(bool, moved);

    CalendarFrm &c = calendar();
    attachMouse();
    c.DrawCalendarMonth(u"2024/5/01"_s);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    const QPoint start = c.pos();

    QWidget *pressed = source == u"Picture1"_s ? c.picture() : c.findChild<QWidget *>(source);
    QVERIFY(pressed);
    const QPoint from = pressed->mapToGlobal(QPoint(1, 1));
    const auto b = Qt::MouseButton(button);
    sendMouse(pressed, QEvent::MouseButtonPress, from, b, b);
    // A null offset stands for a plain click, so no move event is sent and the release falls on
    // the point of the press.
    if (!moveBy.isNull())
        sendMouse(pressed, QEvent::MouseMove, from + moveBy, Qt::NoButton, b);
    sendMouse(pressed, QEvent::MouseButtonRelease, from + moveBy, b, Qt::NoButton);
    QCOMPARE(m_opened, opened);
    QCOMPARE(c.pos(), moved ? start + moveBy : start);
}

// Supplies main() with an application object and runs the private slots. The class with Q_OBJECT
// is defined in this source file, so its generated moc code has to be included here, after the
// class.
QTEST_MAIN(TestCalendarWindow)
#include "tst_calendar_window.moc"

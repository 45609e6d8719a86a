// Presses on the calendar: the pressed look, the editor and the month list
// from a left press, the popup menu's day commands from a right press, and
// paging with the two pictures. A real calendar window, offscreen.
#include "CalendarTestSupport.h"

#include "app/AppState.h"
#include "app/WindowOpeners.h"
#include "calendar/CalendarCommands.h"
#include "calendar/CalendarMenuFrm.h"
#include "calendar/CalendarMouse.h"
#include "support/ScriptedMessageBox.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace CalendarTest;

namespace {

// The two enabled flags mean something only if opened is true: they are false as well when no menu
// came up.
struct MenuState
{
    bool opened = false;
    QString edit;
    bool editEnabled = false;
    bool removeEnabled = false;
};

} // namespace

class TestCalendarMouse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void rightPressSetsTheDayCommands_data();
    void rightPressSetsTheDayCommands();
    void rightReleaseOnTheBackgroundDisablesDayCommands();
    void trayMenuAfterARightPressOnADay();
    void leftPressOpensEditorOrMonthList_data();
    void leftPressOpensEditorOrMonthList();
    void pressedLookLastsWhileTheButtonIsHeld();
    void headerPressChangesNothing();
    void pagingPictures_data();
    void pagingPictures();

private:
    // Runs press(), reading the menu if it opens meanwhile.
    template <typename F> MenuState withMenu(F press);
    QLabel *text(int n) const { return textLabel(*m_calendar, n); }
    QLabel *shadow(int n) const { return shadowLabel(*m_calendar, n); }

    // Each object is built on ones declared above it, so destruction in reverse order never leaves
    // one with a lost partner.
    std::unique_ptr<AppState> m_state;
    FakeDesktop m_desktop;
    WindowOpeners m_openers;
    std::unique_ptr<CalendarFrm> m_calendar;
    std::unique_ptr<CalendarMenuFrm> m_menu;
    std::unique_ptr<ScriptedMessageBox> m_messages;
    std::unique_ptr<CalendarCommands> m_commands;
    std::unique_ptr<CalendarMouse> m_mouse;
    QList<QList<int>> m_editorOpened;
    int m_listsOpened = 0;
};

// Runs for each data row as well. The window has to be drawn and really shown before a test
// presses on it, and the mouse handling has to exist by then.
void TestCalendarMouse::init()
{
    m_state = std::make_unique<AppState>();
    m_state->table.resetToEmpty();
    m_desktop.readable = false;
    // The menu opens where the pointer is.
    m_desktop.pointer = QPoint(5, 5);
    m_calendar = std::make_unique<CalendarFrm>(*m_state, m_desktop);
    // A fixed day, so that the drawing does not depend on the date of the test run.
    m_calendar->setToday(QDate(1999, 5, 20));
    m_menu = std::make_unique<CalendarMenuFrm>();
    m_messages = std::make_unique<ScriptedMessageBox>();
    // The fixture object is shared by the tests, so the records of the last one have to be cleared
    // by hand.
    m_editorOpened.clear();
    m_listsOpened = 0;
    m_openers = WindowOpeners{};
    m_openers.openScheduleEditor = [this](int y, int m, int d) { m_editorOpened.append({y, m, d}); };
    m_openers.openMonthList = [this] { ++m_listsOpened; };
    m_commands =
        std::make_unique<CalendarCommands>(*m_state, *m_menu, *m_calendar, *m_messages, m_openers, m_desktop);
    m_mouse = std::make_unique<CalendarMouse>(*m_state, *m_calendar, *m_commands, m_desktop);
    m_calendar->DrawCalendarMonth(QStringLiteral("1999/5/01")); // the 1st is a Saturday: day d in cell d + 13
    m_calendar->placeTitle();
    m_calendar->show();
    m_calendar->setPanelLive(true);
    // If the window does not appear, init() fails and Qt Test skips the test function instead of
    // running it against a hidden window.
    QVERIFY(QTest::qWaitForWindowExposed(m_calendar.get()));
}

void TestCalendarMouse::cleanup()
{
    // From the user to the used: the mouse handling stands on the commands, and these on the menu
    // and the calendar.
    m_mouse.reset();
    m_commands.reset();
    m_menu.reset();
    m_calendar.reset();
}

template <typename F> MenuState TestCalendarMouse::withMenu(F press)
{
    MenuState state;
    // Ends the connection when this call returns. Otherwise the next menu would write into a state
    // that no longer exists.
    QObject guard;
    // Reads the items just before the menu becomes visible, so captions and states have to be set
    // by then.
    QObject::connect(m_menu->menu(), &QMenu::aboutToShow, &guard, [&] {
        state.opened = true;
        state.edit = m_menu->editItem()->text();
        state.editEnabled = m_menu->editItem()->isEnabled();
        state.removeEnabled = m_menu->deleteItem()->isEnabled();
        // Put off to the menu's own event loop, because the menu is not on the screen yet at this
        // signal and there would be nothing to hide. Without it the press would wait for the user
        // for ever.
        QTimer::singleShot(0, m_menu->menu(), [this] { m_menu->menu()->hide(); });
    });
    press();
    return state;
}

// Unlike the test of the commands alone, nothing enables them by hand here: the press itself must
// decide from the cell.
void TestCalendarMouse::rightPressSetsTheDayCommands_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("day 12") << 25 << QStringLiteral("12日の予定編集(&E)") << true;
    QTest::newRow("empty cell of row 6") << 48 << QStringLiteral("日の予定編集(&E)") << false;
    QTest::newRow("title") << 0 << QStringLiteral("日の予定編集(&E)") << false;
}

void TestCalendarMouse::rightPressSetsTheDayCommands()
{
    QFETCH(int, cell);
    // The press comes back only after the menu has opened and closed, so the label's position can
    // be checked right after it.
    const MenuState shown =
        withMenu([&] { QTest::mousePress(text(cell), Qt::RightButton, {}, QPoint(2, 2)); });
    QVERIFY(shown.opened);
    QTEST(shown.edit, "edit");
    QTEST(shown.editEnabled, "enabled");
    QTEST(shown.removeEnabled, "enabled");
    QCOMPARE(m_state->SelectedCell, cell);
    // The menu has closed: the label is back at rest.
    QCOMPARE(text(cell)->pos(), shadow(cell)->pos() - QPoint(1, 1));
    // Sent after the checks, so that no button stays down in the next row.
    QTest::mouseRelease(text(cell), Qt::RightButton, {}, QPoint(2, 2));
}

void TestCalendarMouse::rightReleaseOnTheBackgroundDisablesDayCommands()
{
    // Set up as if day 12 had just been pressed, to show that the background takes the enabled
    // state away but leaves the selected cell, and with it the caption.
    m_commands->setDayCommandsEnabled(true);
    m_state->SelectedCell = 25;
    const MenuState shown = withMenu([&] {
        QTest::mousePress(m_calendar->picture(), Qt::RightButton, {}, QPoint(5, 100));
        QTest::mouseRelease(m_calendar->picture(), Qt::RightButton, {}, QPoint(5, 100));
    });
    QVERIFY(shown.opened);
    QCOMPARE(shown.edit, QStringLiteral("12日の予定編集(&E)"));
    QVERIFY(!shown.editEnabled);
    QVERIFY(!shown.removeEnabled);
}

void TestCalendarMouse::trayMenuAfterARightPressOnADay()
{
    // This opens a menu of its own, and the day commands survive it. Then the first tray menu
    // still has them enabled and uses them up, and the second finds them disabled.
    withMenu([&] { QTest::mousePress(text(33), Qt::RightButton, {}, QPoint(2, 2)); }); // day 20
    QTest::mouseRelease(text(33), Qt::RightButton, {}, QPoint(2, 2));
    MenuState tray = withMenu([&] { Q_EMIT m_menu->trayMenuRequested(); });
    QCOMPARE(tray.edit, QStringLiteral("20日の予定編集(&E)"));
    QVERIFY(tray.editEnabled && tray.removeEnabled);
    tray = withMenu([&] { Q_EMIT m_menu->trayMenuRequested(); });
    QVERIFY(!tray.editEnabled && !tray.removeEnabled);
}

// Day 5 comes from cell 18 less 13. The title opens the list instead of the editor, and a cell
// without a day opens neither.
void TestCalendarMouse::leftPressOpensEditorOrMonthList_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QList<QList<int>>>("editor");
    QTest::addColumn<int>("lists");
    QTest::newRow("day 5") << 18 << QList<QList<int>>{{1999, 5, 5}} << 0;
    QTest::newRow("title") << 0 << QList<QList<int>>{} << 1;
    QTest::newRow("empty cell") << 48 << QList<QList<int>>{} << 0;
}

void TestCalendarMouse::leftPressOpensEditorOrMonthList()
{
    QFETCH(int, cell);
    QTest::mousePress(text(cell), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(text(cell), Qt::LeftButton, {}, QPoint(2, 2));
    QTEST(m_editorOpened, "editor");
    QTEST(m_listsOpened, "lists");
    // The cell is taken as selected even when it is the title or holds no day.
    QCOMPARE(m_state->SelectedCell, cell);
}

void TestCalendarMouse::pressedLookLastsWhileTheButtonIsHeld()
{
    const QPoint rest = text(25)->pos();
    // Without an editor to open, the press changes nothing but the look.
    m_openers.openScheduleEditor = {};
    QTest::mousePress(text(25), Qt::LeftButton, {}, QPoint(2, 2));
    // Pressed, the text lies exactly on its shadow; at rest it is one pixel up and to the left.
    QCOMPARE(text(25)->pos(), shadow(25)->pos());
    QVERIFY(!m_calendar->picture()->isLive());
    QTest::mouseRelease(text(25), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(text(25)->pos(), rest);
    QVERIFY(m_calendar->picture()->isLive());

    // A press on another cell puts the earlier one back first.
    QTest::mousePress(text(25), Qt::LeftButton, {}, QPoint(2, 2));
    // No release of the first press comes in between, so it is the second press that has to put
    // cell 25 back.
    QTest::mousePress(text(26), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(text(25)->pos(), rest);
    QCOMPARE(text(26)->pos(), shadow(26)->pos());
    // One release for two presses is enough to make the picture live again.
    QTest::mouseRelease(text(26), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(m_calendar->picture()->isLive());
}

void TestCalendarMouse::headerPressChangesNothing()
{
    // Cell 1 is in the row of weekday names. The selection is set to 25 beforehand to show that a
    // press there does not move it.
    m_state->SelectedCell = 25;
    const QPoint rest = text(1)->pos();
    const MenuState shown = withMenu([&] { QTest::mousePress(text(1), Qt::RightButton, {}, QPoint(2, 2)); });
    QVERIFY(!shown.opened);
    QCOMPARE(text(1)->pos(), rest);
    QCOMPARE(m_state->SelectedCell, 25);
    QTest::mouseRelease(text(1), Qt::RightButton, {}, QPoint(2, 2));
}

// Both rows cross a year's end, one in each direction. The title has a blank before the month
// whether it has one digit or two.
void TestCalendarMouse::pagingPictures_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("title");
    QTest::newRow("back from January 2000")
        << QStringLiteral("2000/1/01") << false << QStringLiteral("1999年 12月");
    QTest::newRow("on from December 1999")
        << QStringLiteral("1999/12/01") << true << QStringLiteral("2000年 1月");
}

void TestCalendarMouse::pagingPictures()
{
    QFETCH(QString, shown);
    QFETCH(bool, forward);
    // Drawing alone sets the starting point: the test does not touch the displayed month itself,
    // yet the pictures must page from the one drawn here.
    m_calendar->DrawCalendarMonth(shown);
    QLabel *picture = forward ? m_mouse->nextPicture() : m_mouse->previousPicture();
    QCOMPARE(picture->toolTip(), forward ? QStringLiteral("次月") : QStringLiteral("前月"));
    QVERIFY(picture->isVisible());
    const QPoint rest = picture->pos();
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(3, 3));
    // While held, the picture moves one pixel down and to the right; the release brings it back to
    // where it was.
    QCOMPARE(picture->pos(), rest + QPoint(1, 1));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(picture->pos(), rest);
    // Read after the release, when the new month must be drawn; cell 0 is the title.
    QTEST(m_calendar->cellCaption(0), "title");
    QVERIFY(m_calendar->picture()->isLive());
}

QTEST_MAIN(TestCalendarMouse)
#include "tst_calendar_mouse.moc"

// The popup menu's captions and states, and what its commands do to the
// shown month and the table, with a recorded calendar and scripted answers.
#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "app/WindowOpeners.h"
#include "calendar/CalendarCommands.h"
#include "calendar/CalendarMenuFrm.h"
#include "schedule/MonthPaging.h"
#include "support/Entries.h"
#include "support/FakeDesktop.h"
#include "support/ScriptedMessageBox.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// Takes the calendar's place and keeps the calls it gets, so a test can ask which month was drawn
// and how often. It has no access to the AppState; a changed DisplayedMonth in these tests is
// therefore the work of the commands, not of the drawing.
class RecordingCalendar : public CalendarControl
{
public:
    void DrawCalendarMonth(const QString &monthText) override { drawn << monthText; }
    void UpdateCalendarZOrder() override { ++zOrderUpdates; }
    void disableCalendar() override { ++disables; }
    // The widget belongs to the recorder, so the pointer is good only as long as m_calendar lives.
    QWidget *calendarWindow() override { return &window; }

    QStringList drawn;
    int zOrderUpdates = 0;
    int disables = 0;
    QWidget window;
};

// An item by its control name, as the menu names them.
QAction *item(const CalendarMenuFrm &menu, const char *name)
{
    // The name has to equal the item's object name letter for letter. findChild gives null for an
    // unknown name, and the callers use the result at once.
    return menu.menu()->findChild<QAction *>(QLatin1String(name));
}

// Copies taken while the menu was open. They stay as they were after the chosen command has
// changed the items or the settings.
struct MenuSnapshot
{
    QString edit, remove, list;
    bool editEnabled = false, removeEnabled = false, bottomChecked = false;
};

} // namespace

class TestCalendarCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void menuItemsInOrder();
    void captionsFollowTheSelectedCell_data();
    void captionsFollowTheSelectedCell();
    void trayPopupKeepsThenDisablesDayCommands();
    void paging_data();
    void paging();
    void deleteWithEntriesRedrawsWithTwoDigitMonth();
    void deleteWithoutEntriesTellsTheUser();
    void deleteIgnoresACellWithoutDay();
    void bottomViewToggle();
    void itemsWithoutTheirWindowAreDisabled();
    void optionsItemShowsTheOptions();
    void syncItemsFollowTheSetup_data();
    void syncItemsFollowTheSetup();
    void editOpensTheEditorForTheSelectedDay();

private:
    // Opens the menu, reads it while it is open, then either chooses an item
    // or dismisses it.
    MenuSnapshot popupAndChoose(const char *itemName = nullptr, bool fromTray = false);

    // The commands are built on the members above and come last, so that they are destroyed first.
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<CalendarMenuFrm> m_menu;
    std::unique_ptr<RecordingCalendar> m_calendar;
    std::unique_ptr<ScriptedMessageBox> m_messages;
    WindowOpeners m_openers;
    FakeDesktop m_desktop;
    std::unique_ptr<CalendarCommands> m_commands;
};

// Qt Test calls this ahead of each test function and again for each data row, so a row never sees
// the table, month or recorded calls of the one before.
void TestCalendarCommands::init()
{
    m_state = std::make_unique<AppState>();
    m_state->table.resetToEmpty();
    // The month is kept as text of the form year/month/01, here with a one-digit month. The tests
    // compare that text exactly, so "1999/5/01" and "1999/05/01" count as different.
    m_state->DisplayedMonth = QStringLiteral("1999/5/01");
    m_menu = std::make_unique<CalendarMenuFrm>();
    m_calendar = std::make_unique<RecordingCalendar>();
    // May 1999 begins on a Saturday: day d lies in cell d + 13.
    m_messages = std::make_unique<ScriptedMessageBox>();
    // Emptied because the member outlives a single test: openers left over would hold references
    // to local counters that are gone. The commands work on this very object, which is why a test
    // can still fill in an opener after they are built.
    m_openers = WindowOpeners{};
    // The menu opens where the pointer is.
    m_desktop.pointer = QPoint(10, 10);
    m_commands =
        std::make_unique<CalendarCommands>(*m_state, *m_menu, *m_calendar, *m_messages, m_openers, m_desktop);
}

void TestCalendarCommands::cleanup()
{
    // The commands go before the menu they were built on. The calendar, messages and state stay
    // until the next init() replaces them, when no commands are left to use them.
    m_commands.reset();
    m_menu.reset();
}

// Relies on the opening call running an event loop until the menu is hidden. The timer fires
// inside that loop, fills the snapshot, hides the menu and runs the chosen command, and only then
// does the call return. A menu shown without waiting would give back an empty snapshot and leave
// the timer with references to dead locals.
MenuSnapshot TestCalendarCommands::popupAndChoose(const char *itemName, bool fromTray)
{
    MenuSnapshot snapshot;
    // Has to be set before the menu opens, since the opening call does not come back until the
    // menu is closed. The menu is the timer's context, so the timer dies with it.
    QTimer::singleShot(0, m_menu->menu(), [&] {
        snapshot.edit = item(*m_menu, "MNU_E")->text();
        snapshot.remove = item(*m_menu, "MNU_D")->text();
        snapshot.list = item(*m_menu, "MNU_M")->text();
        snapshot.editEnabled = item(*m_menu, "MNU_E")->isEnabled();
        snapshot.removeEnabled = item(*m_menu, "MNU_D")->isEnabled();
        snapshot.bottomChecked = item(*m_menu, "MNU_T")->isChecked();
        if (itemName) {
            QAction *chosen = item(*m_menu, itemName);
            // Hidden first, so the command runs with the menu closed, as after a real click.
            // trigger() runs it directly, and a disabled item ignores it; a command that took
            // effect was therefore enabled as well.
            m_menu->menu()->hide();
            chosen->trigger();
        } else {
            m_menu->menu()->hide();
        }
    });
    // The two ways in: the tray's signal and the direct call. They treat the day commands
    // differently, as the tray test shows.
    if (fromTray)
        Q_EMIT m_menu->trayMenuRequested();
    else
        m_commands->PopupMenuShow();
    return snapshot;
}

void TestCalendarCommands::menuItemsInOrder()
{
    QStringList seen;
    // Name and caption are joined, so one comparison covers order, names, texts and the places of
    // the separators. The menu has not been opened yet, which is why the day, year and month still
    // stand as # signs.
    for (QAction *a : m_menu->menu()->actions())
        seen << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char('=') + a->text());
    const QStringList expected = {QStringLiteral("MNU_E=##日の予定編集(&E)"),
                                  QStringLiteral("MNU_D=##日の予定削除(&D)"),
                                  QStringLiteral("-"),
                                  QStringLiteral("MNU_M=####年##月の一覧(&M)"),
                                  QStringLiteral("-"),
                                  QStringLiteral("MNU_B=前月(&B)"),
                                  QStringLiteral("MNU_N=次月(&N)"),
                                  QStringLiteral("MNU_J=ジャンプ指定(&J)"),
                                  QStringLiteral("-"),
                                  QStringLiteral("MNU_O=オプション設定(&O)"),
                                  QStringLiteral("MNU_T=常に最下位に表示(&T)"),
                                  QStringLiteral("-"),
                                  QStringLiteral("MNU_S=今すぐ同期(&S)"),
                                  QStringLiteral("MNU_Y=同期の設定(&Y)..."),
                                  QStringLiteral("-"),
                                  QStringLiteral("MNU_A=バージョン情報(&A)"),
                                  QStringLiteral("-"),
                                  QStringLiteral("MNU_X=Kumomadoの終了(&X)")};
    QCOMPARE(seen, expected);
    QCOMPARE(m_menu->menu()->defaultAction(), item(*m_menu, "MNU_O"));
    // Checked apart from the default action, since making an item the default does not alter the
    // item's own font.
    QVERIFY(item(*m_menu, "MNU_O")->font().bold());
    QVERIFY(item(*m_menu, "MNU_T")->isCheckable());
    QCOMPARE(m_menu->trayIcon()->toolTip(), QStringLiteral("Kumomado"));
}

void TestCalendarCommands::captionsFollowTheSelectedCell_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<bool>("enabledByPress");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<bool>("enabled");
    // Cell 25 less 13 is day 12, and the press has enabled the commands, so both items carry the
    // number and can be used.
    QTest::newRow("day 12") << 25 << true << QStringLiteral("12日の予定編集(&E)")
                            << QStringLiteral("12日の予定削除(&D)") << true;
    // Cell 48 less 13 would be day 35, which May does not have: the caption loses its number and
    // begins with 日.
    QTest::newRow("empty cell of row 6")
        << 48 << false << QStringLiteral("日の予定編集(&E)") << QStringLiteral("日の予定削除(&D)") << false;
    // Enabled by the press and yet expected disabled: the flag alone is not enough, the cell must
    // hold a day too.
    QTest::newRow("title") << 0 << true << QStringLiteral("日の予定編集(&E)")
                           << QStringLiteral("日の予定削除(&D)") << false;
}

void TestCalendarCommands::captionsFollowTheSelectedCell()
{
    QFETCH(int, cell);
    QFETCH(bool, enabledByPress);
    // An editor is supplied so that a disabled edit item can only come from the cell or the flag,
    // not from a missing window.
    m_openers.openScheduleEditor = [](int, int, int) {};
    m_state->SelectedCell = cell;
    m_commands->setDayCommandsEnabled(enabledByPress);
    const MenuSnapshot shown = popupAndChoose();
    QTEST(shown.edit, "edit");
    QTEST(shown.remove, "remove");
    QTEST(shown.editEnabled, "enabled");
    QTEST(shown.removeEnabled, "enabled");
    // Built from the displayed month and not from the cell, so it is the same for the three rows.
    // "1999/5/01" gives 1999年 5月, with a blank before the single digit.
    QCOMPARE(shown.list, QStringLiteral("1999年 5月の一覧(&M)"));
}

void TestCalendarCommands::trayPopupKeepsThenDisablesDayCommands()
{
    m_openers.openScheduleEditor = [](int, int, int) {};
    m_state->SelectedCell = 33; // day 20
    m_commands->setDayCommandsEnabled(true);
    // The first opening from the tray still shows the day commands as the last press left them,
    // and switches them off afterwards.
    const MenuSnapshot first = popupAndChoose(nullptr, true);
    QCOMPARE(first.edit, QStringLiteral("20日の予定編集(&E)"));
    QVERIFY(first.editEnabled);
    QVERIFY(first.removeEnabled);
    const MenuSnapshot second = popupAndChoose(nullptr, true);
    // The caption still comes from the selected cell, 33 less 13 being 20; only the enabled state
    // has been used up.
    QCOMPARE(second.edit, QStringLiteral("20日の予定編集(&E)"));
    QVERIFY(!second.editEnabled);
    QVERIFY(!second.removeEnabled);
}

// The expected texts fix the spelling as well as the month. Paging writes the month without a
// leading zero, as in "1999/4/01", except from December to January, where the row expects
// "2000/01/01".
void TestCalendarCommands::paging_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("next");
    QTest::newRow("January") << QStringLiteral("2000/1/01") << QStringLiteral("1999/12/01")
                             << QStringLiteral("2000/2/01");
    QTest::newRow("December") << QStringLiteral("1999/12/01") << QStringLiteral("1999/11/01")
                              << QStringLiteral("2000/01/01");
    // A deletion redraws with a two-digit month, so paging must be able to start from "1999/05/01"
    // too; it goes back to the short form.
    QTest::newRow("two-digit month after a deletion")
        << QStringLiteral("1999/05/01") << QStringLiteral("1999/4/01") << QStringLiteral("1999/6/01");
}

void TestCalendarCommands::paging()
{
    QFETCH(QString, shown);
    m_state->DisplayedMonth = shown;
    popupAndChoose("MNU_B");
    QTEST(m_state->DisplayedMonth, "previous");
    // One choice gives exactly one drawing, and with the same text that was stored.
    QCOMPARE(m_calendar->drawn, QStringList{m_state->DisplayedMonth});

    // Put back because the first choice has moved the month. The recorder is not cleared, so the
    // second drawing makes two.
    m_state->DisplayedMonth = shown;
    popupAndChoose("MNU_N");
    QTEST(m_state->DisplayedMonth, "next");
    QCOMPARE(m_calendar->drawn.size(), 2);
    QCOMPARE(m_calendar->drawn.last(), m_state->DisplayedMonth);
}

void TestCalendarCommands::deleteWithEntriesRedrawsWithTwoDigitMonth()
{
    // The first entry appended to the emptied table is read back at index 1 further down, not at
    // 0.
    m_state->table.append(TestEntries::oneOff(QStringLiteral("1999/5/5"), QStringLiteral("会議")));
    m_state->SelectedCell = 18; // day 5
    m_commands->setDayCommandsEnabled(true);
    // Scripted before the menu opens: the question is asked and answered while popupAndChoose() is
    // still running.
    m_messages->setNextAnswers({MessageBox::Answer::No});
    popupAndChoose("MNU_D");
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().first().title, QStringLiteral("予定の削除"));
    QCOMPARE(m_messages->shown().first().icon, MessageBox::Icon::Question);
    QCOMPARE(m_messages->shown().first().buttons, MessageBox::Buttons::YesNo);
    // Answered No: the entry stays, yet the day had one, so the month is drawn.
    QCOMPARE(m_state->table.at(1).dateKey, QStringLiteral("1999/5/5"));
    // The state was set to "1999/5/01", but the redraw after a deletion asks for the month with
    // two digits.
    QCOMPARE(m_calendar->drawn, QStringList{QStringLiteral("1999/05/01")});
}

// With nothing to delete there is no question to answer, so no answer is scripted. The user gets a
// plain notice naming the day, 18 less 13, and the month is not redrawn.
void TestCalendarCommands::deleteWithoutEntriesTellsTheUser()
{
    m_state->SelectedCell = 18; // day 5
    m_commands->setDayCommandsEnabled(true);
    popupAndChoose("MNU_D");
    QCOMPARE(m_messages->shown().size(), 1);
    const auto &said = m_messages->shown().first();
    QCOMPARE(said.text, QStringLiteral("5日の予定がありません。"));
    QCOMPARE(said.title, QStringLiteral("予定の削除"));
    QCOMPARE(said.icon, MessageBox::Icon::Information);
    QVERIFY(m_calendar->drawn.isEmpty());
}

void TestCalendarCommands::deleteIgnoresACellWithoutDay()
{
    m_state->table.append(TestEntries::oneOff(QStringLiteral("1999/5/5"), QStringLiteral("会議")));
    m_state->SelectedCell = 48; // empty
    // Called directly, past the menu that would have disabled the items. The commands have to
    // notice for themselves that cell 48 holds no day, and then neither ask, tell nor draw.
    m_commands->deleteSelectedDay();
    m_commands->editSelectedDay();
    QVERIFY(m_messages->shown().isEmpty());
    QVERIFY(m_calendar->drawn.isEmpty());
}

void TestCalendarCommands::bottomViewToggle()
{
    m_state->settings.BottomView = false;
    MenuSnapshot shown = popupAndChoose("MNU_T");
    // The snapshot is taken before the item is triggered, so it shows the state the menu opened
    // with: unchecked here, checked at the second opening. The setting, read afterwards, is
    // already the new one.
    QVERIFY(!shown.bottomChecked);
    QVERIFY(m_state->settings.BottomView);
    QCOMPARE(m_calendar->zOrderUpdates, 1);

    shown = popupAndChoose("MNU_T");
    QVERIFY(shown.bottomChecked);
    QVERIFY(!m_state->settings.BottomView);
    QCOMPARE(m_calendar->zOrderUpdates, 2);

    // A change made elsewhere shows at the next opening.
    m_state->settings.BottomView = true;
    // The toggle before had left the item unchecked, so the mark can only have come from the
    // setting, read again at this opening.
    QVERIFY(popupAndChoose().bottomChecked);
}

void TestCalendarCommands::itemsWithoutTheirWindowAreDisabled()
{
    // The states are worked out when the menu opens, so it has to be opened once with the openers
    // empty before they can be read.
    popupAndChoose();
    QVERIFY(!item(*m_menu, "MNU_M")->isEnabled());
    QVERIFY(!item(*m_menu, "MNU_J")->isEnabled());
    QVERIFY(!item(*m_menu, "MNU_O")->isEnabled());
    QVERIFY(!item(*m_menu, "MNU_A")->isEnabled());
    QVERIFY(item(*m_menu, "MNU_B")->isEnabled());
    QVERIFY(item(*m_menu, "MNU_X")->isEnabled());

    int lists = 0;
    // Supplying the opener is enough: the next opening finds it and enables the item. Had it
    // stayed disabled, trigger() would have done nothing and the count would be 0.
    m_openers.openMonthList = [&lists] { ++lists; };
    popupAndChoose("MNU_M");
    QCOMPARE(lists, 1);
}

// Two conditions in turn: without the service both sync items are off, with it the setup item is
// on, and 今すぐ同期 also needs a finished setup.
void TestCalendarCommands::syncItemsFollowTheSetup_data()
{
    QTest::addColumn<bool>("withService");
    QTest::addColumn<bool>("setUp");
    QTest::addColumn<bool>("syncNowEnabled");
    QTest::newRow("no sync in the program") << false << false << false;
    QTest::newRow("not set up") << true << false << false;
    QTest::newRow("set up") << true << true << true;
}

void TestCalendarCommands::syncItemsFollowTheSetup()
{
    QFETCH(bool, withService);
    QFETCH(bool, setUp);
    QFETCH(bool, syncNowEnabled);
    int syncs = 0;
    int setups = 0;
    if (withService) {
        m_openers.syncNow = [&syncs] { ++syncs; };
        m_openers.showSyncSetup = [&setups] { ++setups; };
        // A function and not a stored value, so that the menu can ask anew at each opening. It
        // copies setUp, while the two counters are held by reference.
        m_openers.syncIsSetUp = [setUp] { return setUp; };
    }
    popupAndChoose();
    QCOMPARE(item(*m_menu, "MNU_S")->isEnabled(), syncNowEnabled);
    QCOMPARE(item(*m_menu, "MNU_Y")->isEnabled(), withService);
    // Without the service there is no enabled item left to choose.
    if (!withService)
        return;
    // The tray opens the same menu, with the same state.
    popupAndChoose("MNU_Y", true);
    QCOMPARE(setups, 1);
    if (syncNowEnabled) {
        popupAndChoose("MNU_S", true);
        QCOMPARE(syncs, 1);
    }
    // Set up meanwhile (the dialog's OK): enabled at the next opening.
    m_openers.syncIsSetUp = [] { return true; };
    // Only the answer of syncIsSetUp has changed since the last opening; for the "not set up" row
    // this turns the item from disabled to enabled.
    popupAndChoose();
    QVERIFY(item(*m_menu, "MNU_S")->isEnabled());
}

void TestCalendarCommands::optionsItemShowsTheOptions()
{
    // The opener marks the dialog open and disables the calendar itself.
    int shown = 0;
    // This opener only counts, so the test covers that the command calls it exactly once.
    m_openers.showOptions = [&] { ++shown; };
    popupAndChoose("MNU_O");
    QCOMPARE(shown, 1);
}

void TestCalendarCommands::editOpensTheEditorForTheSelectedDay()
{
    QList<QList<int>> opened;
    // Year, month and day are kept in the order in which the editor receives them.
    m_openers.openScheduleEditor = [&opened](int y, int m, int d) { opened.append({y, m, d}); };
    // 1 December 1999 is a Wednesday: day 12 lies in cell 22.
    m_state->DisplayedMonth = QStringLiteral("1999/12/01");
    m_state->SelectedCell = 22;
    m_commands->setDayCommandsEnabled(true);
    popupAndChoose("MNU_E");
    // The extra parentheses keep the commas inside the braces from being taken as further macro
    // arguments.
    QCOMPARE(opened, (QList<QList<int>>{{1999, 12, 12}}));
}

QTEST_MAIN(TestCalendarCommands)
#include "tst_calendar_commands.moc"

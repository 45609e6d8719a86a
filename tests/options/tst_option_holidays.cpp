// The options dialog's switch for Japan's national days off: its place on
// the "表示" panel, the round trip from the setting to the box and back, and
// what an apply redraws: the calendar once, and the month list when open.
#include "OptionWorld.h"

#include "app/MonthListControl.h"
#include "calendar/CalendarAppearanceAdapter.h"
#include "calendar/CalendarFrm.h"
#include "platform/Units.h"

using namespace Qt::StringLiterals;

namespace {

// Records the refills an apply asks of the open list in the world's log.
class RecordingList : public MonthListControl
{
public:
    // Keeps references to the world's own state and log, so the world must outlive the list.
    RecordingList(AppState &state, QStringList &log) : m_state(state), m_log(log) {}

    void FillMonthList() override { m_log << u"fill"_s; }
    void SelectListRow(int row) override
    {
        // The row goes into the log and back into the state, so a "select 7" right after "fill"
        // shows that the row chosen before the refill was asked for again.
        m_log << u"select %1"_s.arg(row);
        m_state.ListSelectedRow = row;
    }
    void showListMonth(const QString &monthText) override { m_log << u"list "_s + monthText; }

private:
    AppState &m_state;
    QStringList &m_log;
};

QCheckBox *holidaysBox(const OptionWorld &world)
{
    // Looked up on each call, because roundTrip loads the form a second time and must not keep a
    // pointer to the first box.
    return world.c().holidays;
}

} // namespace

// Each test builds its own world or its own objects, so no setting carries over from one to the
// next.
class TestOptionHolidays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sixthSwitchBelowCheck5();
    void roundTrip_data();
    void roundTrip();
    void redrawnOnceWithTheColours();
    void switchEnablesUpdate();
    void reachesTheRealCalendar();
};

void TestOptionHolidays::sixthSwitchBelowCheck5()
{
    OptionWorld world;
    OptionFrm *form = world.open();
    QCheckBox *box = holidaysBox(world);
    QVERIFY(box);
    QCOMPARE(box->objectName(), u"Check6"_s);
    QCOMPARE(box->text(), u"祝日を表示"_s);
    QCOMPARE(box->parentWidget(), world.c().panels[0]);
    QCOMPARE(box->pos(), QPoint(Units::toPixels(120), Units::toPixels(1800)));
    // QRect::bottom() is the last row inside the box: one at y 10 and 20 high ends at 29, so 30 is
    // the first y that passes.
    QVERIFY(box->y() > world.check(5)->geometry().bottom());
    // Asked relative to the form, so the answer depends on the panel being hidden or not, whether
    // or not the form itself is on the screen.
    QVERIFY(box->isVisibleTo(form));
    QVERIFY(!box->isChecked()); // off until asked for
    world.showTab(1);
    QVERIFY(!box->isVisibleTo(form));
}

void TestOptionHolidays::roundTrip_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("toggles");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("listOpen");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QStringList>("redraws"); // calendar draws and list calls, in order

    // The order counts: the calendar is drawn first, then the list is filled and its row 7, set in
    // roundTrip, selected.
    const QStringList both{u"draw 2024/5/01"_s, u"fill"_s, u"select 7"_s};
    const QStringList calendarOnly{u"draw 2024/5/01"_s};
    QTest::newRow("on with OK, list open") << false << 1 << u"ok"_s << true << true << both;
    QTest::newRow("on with OK, no list") << false << 1 << u"ok"_s << false << true << calendarOnly;
    QTest::newRow("off with 更新, list open") << true << 1 << u"update"_s << true << false << both;
    QTest::newRow("off with 更新, no list") << true << 1 << u"update"_s << false << false << calendarOnly;
    QTest::newRow("on, then キャンセル") << false << 1 << u"cancel"_s << true << false << QStringList{};
    // Two clicks bring the box back to the stored value, so OK finds no change and nothing is
    // redrawn even with the list open.
    QTest::newRow("on and off again, OK") << false << 2 << u"ok"_s << true << false << QStringList{};
    QTest::newRow("left on, OK") << true << 0 << u"ok"_s << true << true << QStringList{};
}

void TestOptionHolidays::roundTrip()
{
    QFETCH(bool, stored);
    QFETCH(int, toggles);
    QFETCH(QString, button);
    QFETCH(bool, listOpen);
    QFETCH(bool, expected);
    QFETCH(QStringList, redraws);

    OptionWorld world;
    RecordingList list(world.state, world.log);
    world.dialog.setMonthList(&list);
    // Set before the form is opened, since the box takes its state from the setting then.
    world.state.settings.NationalHolidays = stored;
    world.state.ListOpen = listOpen;
    world.state.ListSelectedRow = 7;

    world.open();
    QCOMPARE(holidaysBox(world)->isChecked(), stored);
    for (int i = 0; i < toggles; ++i)
        world.click(holidaysBox(world));
    // Drops what opening and clicking the box logged; what remains comes from the button alone.
    world.log.clear();
    // Any name other than "ok" or "update" ends up at the cancel button.
    world.click(button == u"ok" ? world.ok() : button == u"update" ? world.update() : world.cancel());

    QCOMPARE(world.state.settings.NationalHolidays, expected);
    QStringList seen;
    for (const QString &line : std::as_const(world.log)) {
        // Other log lines, such as the "list " ones of showListMonth, are left out of the
        // comparison.
        if (line.startsWith(u"draw ") || line == u"fill" || line.startsWith(u"select "))
            seen << line;
    }
    QCOMPARE(seen, redraws);

    // Loaded afresh after the close box, the box shows the setting.
    world.open()->close();
    QVERIFY(world.waitUntilUnloaded());
    world.open();
    // In the キャンセル row the box was left checked, so unchecked here proves that it was read from
    // the setting again.
    QCOMPARE(holidaysBox(world)->isChecked(), expected);
}

void TestOptionHolidays::redrawnOnceWithTheColours()
{
    OptionWorld world;
    world.open();
    world.showTab(2);
    world.chooser.pick(QColor(1, 100, 200));
    world.click(world.colorButton(0));
    world.showTab(0);
    world.click(holidaysBox(world));
    QList<bool> shownWith;
    // Runs inside the draw and notes the setting at that moment. Storing it only after drawing
    // would give false, and a second draw would add a second entry.
    world.calendar.duringDraw = [&world, &shownWith] { shownWith << world.state.settings.NationalHolidays; };
    world.click(world.ok());
    // The one draw for the colours already shows the days off.
    QCOMPARE(world.calendar.draws(), QStringList{u"draw 2024/5/01"_s});
    QCOMPARE(shownWith, QList<bool>{true});
}

void TestOptionHolidays::switchEnablesUpdate()
{
    OptionWorld world;
    world.open();
    // Starts from a state with nothing left to apply, so the box alone accounts for the button
    // being enabled below.
    world.applyNow();
    QVERIFY(!world.update()->isEnabled());
    world.click(holidaysBox(world));
    QVERIFY(world.update()->isEnabled());
    world.applyNow();
    QVERIFY(world.state.settings.NationalHolidays);
}

void TestOptionHolidays::reachesTheRealCalendar()
{
    // The dialog is declared after the objects it is given, so it is destroyed before them.
    AppState state;
    FakeDesktop desktop;
    CalendarFrm calendar(state, desktop);
    CalendarAppearanceAdapter appearance(state, calendar);
    ScriptedColorChooser chooser;
    ScriptedMessageBox messages;
    OptionsDialog dialog(state, calendar, appearance, chooser, desktop, messages, [] {
        return OptionFrm::Environment{{u"DejaVu Sans"_s}, false, QDate(2024, 5, 12), u"/usr/bin/kumomado"_s};
    });
    calendar.setToday(QDate(2024, 5, 12));
    calendar.DrawCalendarMonth(u"2024/5/01"_s);
    calendar.show();
    dialog.show();
    // May 2024 begins on a Wednesday: the 3rd is cell 13, the 6th cell 16.
    const auto tip = [&calendar](int cell) {
        // With this month's start the cell is the day plus 10, and the cell must have a label, as
        // the result of findChild is used directly.
        return calendar.findChild<QLabel *>(u"LB_B_%1"_s.arg(cell))->toolTip();
    };
    QCOMPARE(tip(13), QString());

    QCheckBox *box = dialog.form()->controls().holidays;
    OptionWorld::click(box);
    // This button applies and leaves the form loaded, which is why the same box can be clicked
    // again below.
    OptionWorld::click(dialog.form()->controls().buttons[1]); // 更新
    QCOMPARE(tip(13), u"憲法記念日"_s);
    // The 5th, a holiday itself, is a Sunday in 2024, so the Monday after it becomes the
    // substitute day off.
    QCOMPARE(tip(16), u"振替休日"_s);

    OptionWorld::click(box);
    OptionWorld::click(dialog.form()->controls().buttons[0]); // &OK
    // Switching off must also clear the tips that the earlier draw set, not just stop adding new
    // ones.
    QCOMPARE(tip(13), QString());
    QCOMPARE(tip(16), QString());
    QVERIFY(!state.settings.NationalHolidays);
}

QTEST_MAIN(TestOptionHolidays)
#include "tst_option_holidays.moc"

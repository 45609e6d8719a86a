// The calendar's ten-second timer: alarms that are due, and the change of
// day.

#include "support/Entries.h"
#include "support/FakeCalendarControl.h"

#include "app/AppState.h"
#include "calendar/AlarmTimer.h"
#include "support/ManualClock.h"
#include "support/ScriptedMessageBox.h"

#include <QTest>
#include <QTimer>

using namespace TestEntries;
using namespace Qt::StringLiterals;

namespace {

QDateTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// One world for a timer test: today is 12 May 2024 unless a test moves it.
struct TimerFixture
{
    // The calendar, the messages and the hooks of single tests write to this one list, so a test
    // can check the order of events across them. It is declared before the members that refer to
    // it, since members are built in declaration order.
    QStringList log;
    AppState state;
    FakeCalendarControl calendar{state, log};
    ScriptedMessageBox messages;
    ManualClock clock{at(2024, 5, 12, 9, 0)};
    AlarmTimer timer{state, calendar, messages, clock};

    TimerFixture()
    {
        // Day and month agree with the clock's start, otherwise the first tick would take the
        // difference for a day change and draw.
        state.CurrentDay = 12;
        state.DisplayedMonth = u"2024/5/01"_s;
        // A test that sets its own callback replaces this one, and its log then has no "message"
        // lines.
        messages.setWhileOpen(
            [this](const ScriptedMessageBox::Shown &shown) { log << u"message "_s + shown.text; });
    }
    // Returns the entry's index in the table. The first entry added gets 1, which the tests below
    // rely on when they read at(1) or at(2).
    int add(const ScheduleEntry &entry) { return state.table.append(entry); }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto &shown : messages.shown())
            texts << shown.text;
        return texts;
    }
};

} // namespace

// Most tests call tick() by hand against a clock that moves only when told to, so each case is
// exact to the second without waiting. The first test alone lets the QTimer itself fire.
class TestAlarmTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timerTicksEveryTenSeconds();
    void alarmRingsOnceAtItsMinute();
    void whichAlarmsAreDue_data();
    void whichAlarmsAreDue();
    void dueAlarmsRingInTableOrder();
    void tickWhileMessageOpenDoesNothing();
    void panelIsHeldWhileMessageShows();
    void dayChangeBringsBackCurrentMonth_data();
    void dayChangeBringsBackCurrentMonth();
    void tickDuringDayChangeDrawDoesNotDrawAgain();
    void everyTickHandsTodayOnBeforeTheDraw();
    void endingRingsNothingMore();
};

void TestAlarmTimer::timerTicksEveryTenSeconds()
{
    TimerFixture f;
    QCOMPARE(f.timer.timer()->objectName(), u"Timer1"_s);
    QCOMPARE(f.timer.timer()->interval(), 10000);
    QVERIFY(!f.timer.timer()->isActive());
    f.timer.start();
    QVERIFY(f.timer.timer()->isActive());

    // The timer's timeout is the tick: shortened here so the test need not wait.
    f.add(oneOff(u"2024/5/12"_s, u"会議"_s, 0, u"8:00"_s));
    // The alarm of 8:00 is already past at the fixture's 9:00, so the first timeout rings it.
    // Later timeouts find it emptied, and the list stays at one text however long the wait runs.
    f.timer.timer()->setInterval(1);
    QTRY_COMPARE(f.shownTexts(), QStringList{u"会議"_s});
}

void TestAlarmTimer::alarmRingsOnceAtItsMinute()
{
    TimerFixture f;
    const int index = f.add(oneOff(u"2024/5/12"_s, u"歯医者"_s, 12, u"9:5"_s));
    f.clock.set(at(2024, 5, 12, 9, 4, 55));
    f.timer.tick();
    QVERIFY(f.messages.shown().isEmpty());

    QString alarmWhileOpen;
    // Runs while the message is open, so it catches the alarm text as it stands at that moment.
    f.messages.setWhileOpen(
        [&](const ScriptedMessageBox::Shown &) { alarmWhileOpen = f.state.table.at(index).alarm; });
    f.clock.advanceSeconds(10); // 09:05:05, the first tick at or after 09:05
    f.timer.tick();
    QCOMPARE(alarmWhileOpen, u"9:5"_s); // emptied once the message has closed
    QCOMPARE(f.messages.shown().size(), 1);
    const auto &shown = f.messages.shown().first();
    QCOMPARE(shown.icon, MessageBox::Icon::Information);
    // The stored "9:5" is shown as 9時05分: the minute is padded to two digits, the hour is not.
    QCOMPARE(shown.title, u"アラーム - '24年5月12日 9時05分"_s);
    QCOMPARE(shown.text, u"歯医者"_s);
    QCOMPARE(shown.buttons, MessageBox::Buttons::Ok);

    const ScheduleEntry &e = f.state.table.at(index);
    // The emptied alarm is what marks it as rung; text, colour and date stay with the entry.
    QCOMPARE(e.alarm, QString());
    QCOMPARE(e.text, u"歯医者"_s);
    QCOMPARE(e.colorNumber, 12);
    QCOMPARE(e.dateKey, u"2024/5/12"_s);

    // 09:05:15 is still within the alarm's minute, so only the emptied alarm keeps it from ringing
    // again.
    f.clock.advanceSeconds(10);
    f.timer.tick();
    QCOMPARE(f.messages.shown().size(), 1);
}

void TestAlarmTimer::whichAlarmsAreDue_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<bool>("due");

    QTest::newRow("yesterday's rings at once, whatever its time")
        << at(2024, 5, 12, 0, 0, 5) << u"2024/5/11"_s << u"23:59"_s << true;
    QTest::newRow("tomorrow's 00:00 does not ring today")
        << at(2024, 5, 12, 23, 59, 55) << u"2024/5/13"_s << u"0:00"_s << false;
    // 21:04:59 is one second short of 21:05, so the seconds must not be rounded up.
    QTest::newRow("a minute early") << at(2024, 5, 12, 21, 4, 59) << u"2024/5/12"_s << u"21:5"_s << false;
    // Real dates, not two-digit years: '24 of another century is not today.
    QTest::newRow("a century ago is past") << at(2024, 5, 12, 9, 0) << u"1924/5/13"_s << u"9:30"_s << true;
    // Read as '24, 11 May would be yesterday and ring, while 13 May in the row above would be
    // tomorrow and stay silent.
    QTest::newRow("a century ahead is not due")
        << at(2024, 5, 12, 9, 0) << u"2124/5/11"_s << u"9:30"_s << false;
    // The key has to be read as a date, since as text it differs from "2024/5/12". The clock
    // stands exactly on 9:30:00, which already counts as due.
    QTest::newRow("leading zeros in the key")
        << at(2024, 5, 12, 9, 30) << u"2024/05/12"_s << u"9:30"_s << true;
}

void TestAlarmTimer::whichAlarmsAreDue()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, key);
    QFETCH(QString, alarm);
    QFETCH(bool, due);
    TimerFixture f;
    // Keeps the tick free of a day change, so that only the alarm is under test.
    f.state.CurrentDay = now.date().day();
    f.clock.set(now);
    const int index = f.add(oneOff(key, u"予定"_s, 0, alarm));
    f.timer.tick();
    QCOMPARE(f.messages.shown().size(), due ? 1 : 0);
    QCOMPARE(f.state.table.at(index).alarm, due ? QString() : alarm);
}

void TestAlarmTimer::dueAlarmsRingInTableOrder()
{
    TimerFixture f;
    f.add(oneOff(u"2024/5/12"_s, u"一"_s, 0, u"8:30"_s));
    f.add(oneOff(u"2024/5/12"_s, u"未来"_s, 0, u"23:00"_s));
    // Its date and time are past, so the cleared key below is all that keeps it silent.
    const int free = f.add(oneOff(u"2024/5/1"_s, u"消えた"_s, 0, u"8:00"_s));
    // allSlots() is indexed like the table itself, so the index from add() finds the entry here.
    // The edited list goes back with the count unchanged.
    QVector<ScheduleEntry> entries = f.state.table.allSlots();
    entries[free].dateKey.clear(); // a freed slot keeps its text
    f.state.table.replaceAll(entries, f.state.table.ScheduleCount());
    f.add(oneOff(u"2024/5/10"_s, u"二"_s, 0, u"12:00"_s));
    QList<QString> alarmsWhenSecondShows;
    f.messages.setWhileOpen([&](const ScriptedMessageBox::Shown &shown) {
        if (shown.text == u"二"_s)
            alarmsWhenSecondShows << f.state.table.at(1).alarm;
    });

    f.timer.tick();
    QCOMPARE(f.shownTexts(), (QStringList{u"一"_s, u"二"_s}));
    // Each after the previous message had closed and emptied its alarm.
    QCOMPARE(alarmsWhenSecondShows, QList<QString>{QString()});
    QCOMPARE(f.state.table.at(2).alarm, u"23:00"_s);
}

void TestAlarmTimer::tickWhileMessageOpenDoesNothing()
{
    TimerFixture f;
    f.add(oneOff(u"2024/5/12"_s, u"一"_s, 0, u"8:30"_s));
    f.add(oneOff(u"2024/5/12"_s, u"二"_s, 0, u"8:40"_s));
    int nestedTicks = 0;
    // Stands in for the timeouts that arrive while a message waits for the user. A nested tick
    // must neither ring 二 on top of 一 nor draw the new day.
    f.messages.setWhileOpen([&](const ScriptedMessageBox::Shown &) {
        // Ticks go on while the user leaves the message open, a day change
        // among them.
        f.clock.set(at(2024, 5, 13, 0, 0, 5));
        ++nestedTicks;
        f.timer.tick();
        f.timer.tick();
    });
    f.timer.tick();
    QCOMPARE(f.shownTexts(), (QStringList{u"一"_s, u"二"_s}));
    // Counts openings, not calls: one for each of the two messages, with two nested ticks in each.
    QCOMPARE(nestedTicks, 2);
    // The outer tick noticed the new day once, after its alarms.
    QCOMPARE(f.calendar.draws(), QStringList{u"draw 2024/5/01"_s});
    QCOMPARE(f.state.CurrentDay, 13);
}

void TestAlarmTimer::panelIsHeldWhileMessageShows()
{
    TimerFixture f;
    f.timer.setPanelHold([&](bool held) { f.log << (held ? u"hold"_s : u"release"_s); });
    f.timer.tick();
    QVERIFY(f.log.isEmpty()); // nothing due: nothing held

    f.add(oneOff(u"2024/5/12"_s, u"一"_s, 0, u"8:30"_s));
    f.add(oneOff(u"2024/5/12"_s, u"二"_s, 0, u"8:40"_s));
    f.timer.tick();
    // The hold is taken and released around each message, not once around the whole tick.
    QCOMPARE(f.log, (QStringList{u"hold"_s, u"message 一"_s, u"release"_s, u"hold"_s, u"message 二"_s,
                                 u"release"_s}));
}

void TestAlarmTimer::dayChangeBringsBackCurrentMonth_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("shownBefore");
    QTest::addColumn<QStringList>("draws");
    QTest::addColumn<int>("currentDay");

    QTest::newRow("midnight") << at(2024, 5, 13, 0, 0, 5) << u"2024/5/01"_s
                              << QStringList{u"draw 2024/5/01"_s} << 13;
    QTest::newRow("midnight after paging away")
        << at(2024, 5, 13, 0, 0, 5) << u"2023/11/01"_s << QStringList{u"draw 2024/5/01"_s} << 13;
    QTest::newRow("into the next month and year")
        << at(2025, 1, 1, 0, 0, 5) << u"2024/12/01"_s << QStringList{u"draw 2025/1/01"_s} << 1;
    // Only the day number is compared: CurrentDay is 12 and 12 June gives 12 as well, so May stays
    // on show.
    QTest::newRow("same day of another month is not noticed")
        << at(2024, 6, 12, 8, 0) << u"2024/5/01"_s << QStringList{} << 12;
    QTest::newRow("same day, later") << at(2024, 5, 12, 23, 59, 55) << u"2024/3/01"_s << QStringList{} << 12;
}

void TestAlarmTimer::dayChangeBringsBackCurrentMonth()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, shownBefore);
    QFETCH(QStringList, draws);
    QFETCH(int, currentDay);
    TimerFixture f;
    f.state.DisplayedMonth = shownBefore;
    f.clock.set(now);
    f.timer.tick();
    QCOMPARE(f.calendar.draws(), draws);
    QCOMPARE(f.state.CurrentDay, currentDay);
    // mid(5) cuts "draw " off, so "draw 2024/5/01" leaves the month text that the state must now
    // hold. With no draw expected, the month shown before must remain.
    QCOMPARE(f.state.DisplayedMonth, draws.isEmpty() ? shownBefore : draws.first().mid(5));

    f.timer.tick(); // once only
    QCOMPARE(f.calendar.draws(), draws);
}

void TestAlarmTimer::tickDuringDayChangeDrawDoesNotDrawAgain()
{
    TimerFixture f;
    f.clock.set(at(2024, 5, 13, 0, 0, 5));
    // Ticks again from inside the draw, as a timeout would if events ran there. The nested tick
    // must find the day change already dealt with, or each draw would start another.
    f.calendar.duringDraw = [&] { f.timer.tick(); };
    f.timer.tick();
    QCOMPARE(f.calendar.draws(), QStringList{u"draw 2024/5/01"_s});
    QCOMPARE(f.state.CurrentDay, 13);
}

void TestAlarmTimer::everyTickHandsTodayOnBeforeTheDraw()
{
    TimerFixture f;
    f.timer.setTodayReceiver([&](const QDate &today) { f.log << u"today "_s + today.toString(Qt::ISODate); });
    f.timer.tick();
    // Today is handed on even though neither the day nor the month has changed.
    QCOMPARE(f.log, QStringList{u"today 2024-05-12"_s});

    // An alarm message stays open past midnight: the day it closes on counts.
    f.add(oneOff(u"2024/5/12"_s, u"遅い"_s, 0, u"23:59"_s));
    f.clock.set(at(2024, 5, 12, 23, 59, 50));
    // The clock passes midnight while the message is open. A date read at the start of the tick
    // would still be the 12th, so it has to be read after the alarms.
    f.messages.setWhileOpen([&](const ScriptedMessageBox::Shown &) { f.clock.set(at(2024, 5, 13, 0, 1)); });
    f.log.clear();
    f.timer.tick();
    // The new date arrives before the draw, so the calendar can already use it for the month it
    // draws.
    QCOMPARE(f.log, (QStringList{u"today 2024-05-13"_s, u"draw 2024/5/01"_s}));
}

void TestAlarmTimer::endingRingsNothingMore()
{
    // The program ends while the first of three due alarms is open.
    TimerFixture f;
    for (const QString &text : {u"一"_s, u"二"_s, u"三"_s})
        f.add(oneOff(u"2024/5/11"_s, text, 0, u"8:00"_s));
    f.timer.start();
    // Stops the timer from within the tick that is ringing, so the tick has to notice this after
    // the message closes and leave the other two alarms alone.
    f.messages.setWhileOpen([&](const ScriptedMessageBox::Shown &) { f.timer.stopForGood(); });
    f.timer.tick();
    QCOMPARE(f.shownTexts(), QStringList{u"一"_s});
    QVERIFY(!f.timer.timer()->isActive());
    // A direct call does not pass through the QTimer, so stopping that alone would not be enough:
    // tick() itself must do nothing from now on.
    f.timer.tick();
    QCOMPARE(f.messages.shown().size(), 1);
    // Kept for the next start, as the save at the end has them.
    QCOMPARE(f.state.table.at(2).alarm, u"8:00"_s);
}

QTEST_MAIN(TestAlarmTimer)
#include "tst_alarm_timer.moc"

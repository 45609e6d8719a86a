// Saving, deleting and the alarm boxes of the schedule editor.

#include "EditorFixture.h"
#include "schedule/TableDump.h"
#include "support/Entries.h"

#include <QTest>
#include <QTextBlock>

using namespace TestEntries;
using namespace Qt::StringLiterals;

namespace {

// Compared whole with the text of the warning box in boxCheckOnLeaving, so a change of wording in
// the editor has to be made here too.
const QString HourMessage = u"時間には0～23の値を指定してください。"_s;
const QString MinuteMessage = u"時間には0～59の値を指定してください。"_s;

} // namespace

// Each test builds its own EditorFixture, so its table, editor state, call log and collected
// messages start afresh. A slot whose name ends in _data fills the rows for the slot it is named
// after.
class TestEditorSaving : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newEntryPerTab_data();
    void newEntryPerTab();
    void saveLetsTheCalendarRepaintBeforeTheTableChanges();
    void saveUpdatesFirstMatchAndDeleteRemovesAll();
    void emptiedTabLeavesItsEntry();
    void lineBreaksReachTheTableAsCrLf_data();
    void lineBreaksReachTheTableAsCrLf();
    void saveWithoutTextKeepsEditorOpen();
    void saveWithMonthListOpenRefillsTheList();
    void deleteAndClearStayAfterCancel();
    void boxCheckOnLeaving_data();
    void boxCheckOnLeaving();
    void badHourHoldsTheFocus();
    void hourChosenFromListFillsMinutes();
    void leftEmptyHourBoxSavesHourZero();
    void unreadableTypedAlarmIsReportedNextTime();
};

void TestEditorSaving::newEntryPerTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("saved"); // "key|Y|M|week|weekday|text|colour|alarm"

    // 12 May 2024 is the second Sunday of the month. Each tab saves its own
    // kind (every kind's fields: the core's tests); the boxes are on tab 1
    // only, and what they hold reaches no other kind.
    QTest::newRow("tab 1 with an alarm") << 1 << u"9"_s << u"30"_s << u"2024/5/12|||0|0|会議|12|9:30"_s;
    // An hour alone makes no alarm: with 9 in the hour box and nothing in the minute box, the last
    // field stays empty.
    QTest::newRow("tab 1, minute box empty: no alarm")
        << 1 << u"9"_s << QString() << u"2024/5/12|||0|0|会議|12|"_s;
    QTest::newRow("tab 5") << 5 << QString() << QString() << u"2024/5/12|Y|M|2|1|会議|12|"_s;
    // The same 9 and 30 as in the first row, but saved from tab 3: the year flag, week 2 and
    // weekday 1 are stored and the alarm stays empty.
    QTest::newRow("tab 3 with the boxes filled") << 3 << u"9"_s << u"30"_s << u"2024/5/12|Y||2|1|会議|12|"_s;
}

void TestEditorSaving::newEntryPerTab()
{
    QFETCH(int, tab);
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, saved);

    EditorFixture f;
    f.open(2024, 5, 12);
    // Boxes are filled before the change of tab because they are on tab 1 only. An empty column
    // leaves its box untouched.
    if (!hour.isEmpty())
        f.typeInto(f.hour(), hour);
    if (!minute.isEmpty())
        f.typeInto(f.minute(), minute);
    f.clickTab(tab);
    f.type(u"会議"_s);
    // The argument is a place in the colour list, not the stored number: choosing 5 puts 12 into
    // the entry, as the saved column expects.
    f.chooseColor(5); // 赤
    // Emptied just before the click, so that the comparison below sees what saving logs and
    // nothing from the opening.
    f.log.clear();
    f.click("Command1");

    QVERIFY(f.messages.shown().isEmpty());
    QVERIFY(!f.form()->isVisible());
    QVERIFY(!f.state.EditorOpen);
    // The whole log is compared, so the order counts and a second redraw would fail too.
    QCOMPARE(f.log, (QStringList{u"zorder"_s, u"window events"_s, u"draw 2024/5/01"_s}));
    QVERIFY(f.calendar.isEnabled());

    QCOMPARE(dumpTable(f.state.table), QStringList{saved});
}

// The order inside one save: the editor goes away and the calendar is usable again first, and the
// new entry reaches the table after that. The hook only records what it finds; the checks follow
// once the click has returned.
void TestEditorSaving::saveLetsTheCalendarRepaintBeforeTheTableChanges()
{
    EditorFixture f;
    f.open(2024, 5, 12);
    f.type(u"会議"_s);
    // The start values are ones the checks below refuse (false, false and -1 instead of 0), so the
    // test also fails if the hook never runs.
    bool hiddenWhileRunning = false;
    bool calendarBackWhileRunning = false;
    int entriesWhileRunning = -1;
    f.desktop.atEventPoint = [&] {
        hiddenWhileRunning = !f.form()->isVisible() && !f.state.EditorOpen;
        calendarBackWhileRunning = f.calendar.isEnabled();
        entriesWhileRunning = f.state.table.ScheduleCount();
    };
    f.click("Command1");
    QVERIFY(hiddenWhileRunning);
    QVERIFY(calendarBackWhileRunning);
    // No entry yet at the event point, one after the click: the table changes between the two.
    QCOMPARE(entriesWhileRunning, 0);
    QCOMPARE(f.state.table.ScheduleCount(), 1);
}

// With two one-off entries on one date, the editor shows the text of the later one but saves into
// the earlier one, while deleting frees both.
void TestEditorSaving::saveUpdatesFirstMatchAndDeleteRemovesAll()
{
    EditorFixture f;
    const int first = f.add(oneOff(u"2024/5/12"_s, u"前"_s, 9, u"8:00"_s));
    // Colour 10 and no alarm, so each value saved below can be traced to the entry it came from.
    const int second = f.add(oneOff(u"2024/5/12"_s, u"後"_s, 10));
    f.open(2024, 5, 12);
    QCOMPARE(f.text()->toPlainText(), u"後"_s);
    f.type(u"!"_s);
    f.click("Command1");

    QCOMPARE(f.state.table.ScheduleCount(), 2);
    // The first entry takes over the text and colour shown, which were the second's: 前 with colour
    // 9 becomes 後! with colour 10. Its alarm comes back from the boxes without zero padding, so
    // 8:00 turns into 8:0.
    QCOMPARE(f.entry(first).text, u"後!"_s);
    QCOMPARE(f.entry(first).colorNumber, 10);
    QCOMPARE(f.entry(first).alarm, u"8:0"_s); // the boxes as they stood: 8 and 0
    QCOMPARE(f.entry(second).text, u"後"_s);

    f.open(2024, 5, 12);
    f.log.clear();
    f.click("Command3");
    // Deleting frees the places without moving other entries, so both indexes can still be read
    // afterwards.
    QVERIFY(f.entry(first).isFree());
    QVERIFY(f.entry(second).isFree());
    QCOMPARE(f.entry(first).alarm, QString());
    QVERIFY(f.messages.shown().isEmpty()); // no question asked
    // No zorder step here, unlike after a save: the editor stays open and just the month is
    // redrawn.
    QCOMPARE(f.log, QStringList{u"draw 2024/5/01"_s});
    // The editor stays on the date and tab, emptied.
    QVERIFY(f.form()->isVisible());
    QVERIFY(f.state.EditorOpen);
    QCOMPARE(f.form()->selectedTab(), 1);
    QCOMPARE(f.text()->toPlainText(), QString());
    QCOMPARE(f.highlights(), u"00000"_s);
    QVERIFY(!f.button("Command3")->isEnabled());
    QCOMPARE(f.colors()->currentIndex(), 0);
    // The arrays of tab values count from 0 and selectedTab() from 1, so index 0 belongs to tab 1.
    QCOMPARE(f.state.TabColors[0], 0);
}

// Emptying a tab's text is not a way to delete. A save from another tab passes over the emptied
// one, and the yearly entry keeps its text and colour.
void TestEditorSaving::emptiedTabLeavesItsEntry()
{
    EditorFixture f;
    const int yearlyIndex = f.add(yearly(u"2024/5/12"_s, u"記念日"_s, 14));
    f.open(2024, 5, 12);
    // With nothing but a yearly entry on the date, the editor opens on that entry's tab.
    QCOMPARE(f.form()->selectedTab(), 2);
    f.text()->selectAll();
    QTest::keyClick(f.text(), Qt::Key_Delete);
    f.clickTab(1);
    f.type(u"単発"_s);
    f.click("Command1");

    QCOMPARE(f.entry(yearlyIndex).text, u"記念日"_s);
    QCOMPARE(f.entry(yearlyIndex).colorNumber, 14);
    QCOMPARE(f.state.table.ScheduleCount(), 2);
    // Indexes start at 1 and the yearly entry holds the first place, so the new entry is number 2.
    QCOMPARE(f.entry(2).text, u"単発"_s);
}

void TestEditorSaving::lineBreaksReachTheTableAsCrLf_data()
{
    QTest::addColumn<QString>("stored"); // the entry's text before the opening; none: no entry
    QTest::addColumn<bool>("typeMore");
    QTest::addColumn<QString>("saved");
    QTest::newRow("typed with Enter") << QString() << true << u"会議\r\n資料"_s;
    QTest::newRow("loaded with CR LF, saved unchanged") << u"会議\r\n資料"_s << false << u"会議\r\n資料"_s;
    QTest::newRow("loaded with CR LF, a line added")
        << u"会議\r\n資料"_s << true << u"会議\r\n資料\r\n会議\r\n資料"_s;
}

// The text box holds a break as a new block and the table as CR LF, so the breaks are converted on
// opening and again on saving. The rows cover saving alone, loading with saving, and both with
// lines added.
void TestEditorSaving::lineBreaksReachTheTableAsCrLf()
{
    QFETCH(QString, stored);
    QFETCH(bool, typeMore);
    QFETCH(QString, saved);

    EditorFixture f;
    if (!stored.isEmpty())
        f.add(oneOff(u"2024/5/12"_s, stored));
    f.open(2024, 5, 12);
    // What was stored shows as lines, without a stray character at a break.
    if (!stored.isEmpty()) {
        QCOMPARE(f.text()->document()->blockCount(), 2);
        QCOMPARE(f.text()->document()->firstBlock().text(), u"会議"_s);
        QCOMPARE(f.text()->document()->lastBlock().text(), u"資料"_s);
    }
    if (typeMore) {
        // The added lines must go after the stored ones, wherever the cursor stands after the
        // opening.
        f.text()->moveCursor(QTextCursor::End);
        // A break is needed here only if there is text to part from. Without a stored entry it
        // would put an empty line at the start of the saved text.
        if (!stored.isEmpty())
            QTest::keyClick(f.text(), Qt::Key_Return);
        f.type(u"会議"_s);
        QTest::keyClick(f.text(), Qt::Key_Return);
        f.type(u"資料"_s);
    }
    f.click("Command1");
    QCOMPARE(dumpTable(f.state.table), QStringList{u"2024/5/12|||0|0|"_s + saved + u"|0|"_s});
}

void TestEditorSaving::saveWithoutTextKeepsEditorOpen()
{
    EditorFixture f;
    f.open(2024, 5, 12);
    // An hour is typed so that the form is not blank altogether: the missing text by itself stops
    // the save.
    f.typeInto(f.hour(), u"9"_s);
    f.log.clear();
    f.click("Command1");

    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.shown().first().icon, MessageBox::Icon::Information);
    QCOMPARE(f.messages.shown().first().title, u"予定編集"_s);
    QCOMPARE(f.messages.shown().first().text, u"予定の内容がありません。"_s);
    QVERIFY(f.form()->isVisible());
    QVERIFY(f.state.EditorOpen);
    // Nothing logged means that the save stopped before it touched a window or redrew the
    // calendar.
    QVERIFY(f.log.isEmpty());
    QCOMPARE(f.state.table.ScheduleCount(), 0);
}

void TestEditorSaving::saveWithMonthListOpenRefillsTheList()
{
    EditorFixture f;
    f.state.ListOpen = true;
    // A row other than 0, so that the selection after the refill can be told from a list that was
    // merely reset.
    f.state.ListSelectedRow = 7;
    f.open(2024, 5, 12);
    f.type(u"会議"_s);
    f.log.clear();
    f.click("Command1");
    // The calendar keeps its picture; the list is refilled and its row
    // highlighted again.
    QCOMPARE(f.log, (QStringList{u"zorder"_s, u"window events"_s, u"fill"_s, u"select 7 (was 0)"_s}));
    // The log shows the row at 0 when it is selected again, so the 7 has to outlast the refill.
    QCOMPARE(f.state.ListSelectedRow, 7);
    QVERIFY(!f.calendar.isEnabled()); // the month list is still open

    f.open(2024, 5, 12);
    f.log.clear();
    f.click("Command3");
    // Deleting redraws the month even while the list is open, which saving does not, and then
    // refills the list in the same way.
    QCOMPARE(f.log, (QStringList{u"draw 2024/5/01"_s, u"fill"_s, u"select 7 (was 0)"_s}));
}

// Clearing the alarm and deleting act on the table at once, while typed text waits for a save.
// Cancel therefore drops the typed text and brings back neither the alarm nor the deleted entry.
void TestEditorSaving::deleteAndClearStayAfterCancel()
{
    EditorFixture f;
    const int yearlyIndex = f.add(yearly(u"2024/5/12"_s, u"記念日"_s));
    const int oneOffIndex = f.add(oneOff(u"2024/5/12"_s, u"会議"_s, 0, u"9:30"_s));
    // The same alarm on the next day shows that clearing keeps to the date being edited.
    const int otherDay = f.add(oneOff(u"2024/5/13"_s, u"翌日"_s, 0, u"9:30"_s));
    f.open(2024, 5, 12);
    // Both a one-off and a yearly entry fall on this date, and the one-off's tab comes first.
    QCOMPARE(f.form()->selectedTab(), 1);
    QVERIFY(f.button("Command4")->isEnabled());

    f.type(u"!"_s);
    f.click("Command4");
    QCOMPARE(f.entry(oneOffIndex).alarm, QString());
    QCOMPARE(f.entry(otherDay).alarm, u"9:30"_s);
    QCOMPARE(f.hour()->currentText(), QString());
    QCOMPARE(f.minute()->currentText(), QString());
    QVERIFY(!f.button("Command4")->isEnabled());
    // Clearing the alarm empties the two boxes but keeps the unsaved text of the tab.
    QCOMPARE(f.state.TabTexts[0], u"会議!"_s);

    f.clickTab(2);
    f.click("Command3");
    f.click("Command2");
    QVERIFY(!f.form()->isVisible());
    QVERIFY(!f.state.EditorOpen);
    QVERIFY(f.entry(yearlyIndex).isFree());
    QCOMPARE(f.entry(oneOffIndex).text, u"会議"_s); // the typed "!" was not saved
    QCOMPARE(f.entry(oneOffIndex).alarm, QString());
    QVERIFY(f.calendar.isEnabled());
}

void TestEditorSaving::boxCheckOnLeaving_data()
{
    QTest::addColumn<bool>("hourBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message"); // empty: accepted

    // What each text becomes: the core's tests. Here the box shows it, and
    // a refusal keeps the focus.
    QTest::newRow("07 becomes 7") << true << u"07"_s << u"7"_s << QString();
    QTest::newRow("12時 becomes 12") << true << u"12時"_s << u"12"_s << QString();
    QTest::newRow("minute 05 becomes 5") << false << u"05"_s << u"5"_s << QString();
    QTest::newRow("hour 24") << true << u"24"_s << u"24"_s << HourMessage;
    // A refused text is still cut down to its number: 100分 shows as 100, which is then beyond 59.
    QTest::newRow("minute 100分") << false << u"100分"_s << u"100"_s << MinuteMessage;
}

void TestEditorSaving::boxCheckOnLeaving()
{
    QFETCH(bool, hourBox);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(QString, message);

    EditorFixture f;
    f.open(2024, 5, 12);
    QComboBox *box = hourBox ? f.hour() : f.minute();
    f.typeInto(box, typed);
    QTest::keyClick(box, Qt::Key_Tab); // leave the box
    // Waits for the text instead of reading it at once, as the check may finish in a later turn of
    // the event loop. The events processed next let the focus settle before it is asked for.
    QTRY_COMPARE(box->currentText(), after);
    QCoreApplication::processEvents();

    if (message.isEmpty()) {
        QVERIFY(f.messages.shown().isEmpty());
        QVERIFY(!box->hasFocus());
    } else {
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().icon, MessageBox::Icon::Warning);
        // The hour box's title is in full-width kana and the minute box's in half-width kana, and
        // the comparison is exact.
        QCOMPARE(f.messages.shown().first().title, hourBox ? u"アラーム設定"_s : u"ｱﾗｰﾑ設定"_s);
        QCOMPARE(f.messages.shown().first().text, message);
        QVERIFY(box->hasFocus());
    }
    // Text in either box is enough to enable the button, even a value that was refused.
    QVERIFY(f.button("Command4")->isEnabled());
}

// While the hour is out of range, a click on Save, its access key and a click on another tab must
// each give one message and change nothing. The messages are cleared between the steps so that
// each is counted by itself.
void TestEditorSaving::badHourHoldsTheFocus()
{
    EditorFixture f;
    f.open(2024, 5, 12);
    f.type(u"会議"_s);
    f.typeInto(f.hour(), u"25"_s);

    // A click on Save: the check runs, the focus stays, nothing is saved.
    f.click("Command1");
    QCoreApplication::processEvents();
    // Comparing the whole list also catches a second message, which a focus moving back and forth
    // could cause.
    QCOMPARE(f.titles(), QStringList{u"アラーム設定"_s});
    QVERIFY(f.hour()->hasFocus());
    QVERIFY(f.form()->isVisible());
    QCOMPARE(f.state.table.ScheduleCount(), 0);
    // The focus is taken back in the middle of the click, and the button must not be left looking
    // pressed.
    QVERIFY(!f.button("Command1")->isDown());

    // The access key of Save: the same.
    f.messages.clear();
    QTest::keyClick(f.form(), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(f.titles(), QStringList{u"アラーム設定"_s});
    QTest::qWait(200); // the access key's click follows after a short delay
    QCOMPARE(f.titles(), QStringList{u"アラーム設定"_s});
    QVERIFY(f.hour()->hasFocus());
    QCOMPARE(f.state.table.ScheduleCount(), 0);

    // A click on another tab: the tab stays.
    f.messages.clear();
    f.clickTab(2);
    QCOMPARE(f.titles(), QStringList{u"アラーム設定"_s});
    QCOMPARE(f.form()->selectedTab(), 1);
    QVERIFY(f.hour()->hasFocus());

    // Mended, Save goes through.
    f.messages.clear();
    f.typeInto(f.hour(), u"21"_s);
    f.typeInto(f.minute(), u"5"_s);
    f.click("Command1");
    QVERIFY(f.messages.shown().isEmpty());
    QCOMPARE(f.state.table.ScheduleCount(), 1);
    // Typed values are saved as they stand, so minute 5 gives 21:5 and not 21:05.
    QCOMPARE(f.entry(1).alarm, u"21:5"_s);
}

void TestEditorSaving::hourChosenFromListFillsMinutes()
{
    EditorFixture f;
    f.open(2024, 5, 12);
    QVERIFY(!f.button("Command4")->isEnabled());
    f.hour()->setCurrentIndex(3); // "12"
    // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the test
    // emits it itself.
    Q_EMIT f.hour()->activated(3);
    QCOMPARE(f.minute()->currentText(), u"00"_s);
    QVERIFY(f.button("Command4")->isEnabled());

    f.type(u"昼"_s);
    f.click("Command1");
    // The minutes filled in for a chosen hour are the two characters 00, and they are saved that
    // way.
    QCOMPARE(f.entry(1).alarm, u"12:00"_s);
}

void TestEditorSaving::leftEmptyHourBoxSavesHourZero()
{
    EditorFixture f;
    f.open(2024, 5, 12);
    f.typeInto(f.minute(), u"30"_s);
    // The hour is checked when its box loses the focus, so the box has to have it before the text
    // is typed.
    f.hour()->setFocus();
    f.type(u"深夜"_s); // the focus goes from the empty hour box to the text
    QTRY_COMPARE(f.hour()->currentText(), u"0"_s);
    f.click("Command1");
    QCOMPARE(f.entry(1).alarm, u"0:30"_s);
}

// 7.5 passes the check on leaving the box and is saved as typed. The next opening cannot read
// 7.5:30 as a time, so it reports the value and removes it from the entry without a save.
void TestEditorSaving::unreadableTypedAlarmIsReportedNextTime()
{
    EditorFixture f;
    f.open(2024, 5, 12);
    f.type(u"会議"_s);
    f.typeInto(f.hour(), u"7.5"_s);
    f.typeInto(f.minute(), u"30"_s);
    f.click("Command1");
    QCOMPARE(f.entry(1).alarm, u"7.5:30"_s);

    f.open(2024, 5, 12);
    QCOMPARE(f.titles(), QStringList{u"アラーム形式のエラー"_s});
    QVERIFY(f.messages.shown().first().text.contains(u"(7.5:30)"_s));
    QCOMPARE(f.entry(1).alarm, QString());
}

// The editor's widgets need a QApplication, which this macro creates when QtWidgets is in use.
QTEST_MAIN(TestEditorSaving)
#include "tst_editor_saving.moc"

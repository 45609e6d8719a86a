// Saving, deleting and the alarm boxes of the schedule editor.

#include "EditorFixture.h"
#include "support/Entries.h"

#include "schedule/MonthResolver.h"

#include <QTest>

using namespace TestEntries;
using namespace Qt::StringLiterals;

namespace {

const QString HourMessage = u"時間には0～23の値を指定してください。"_s;
const QString MinuteMessage = u"時間には0～59の値を指定してください。"_s;

} // namespace

class TestEditorSaving : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newEntryPerTab_data();
    void newEntryPerTab();
    void saveUpdatesFirstMatchAndDeleteRemovesAll();
    void tabsAreMatchedByTheirKind_data();
    void tabsAreMatchedByTheirKind();
    void emptiedTabLeavesItsEntry();
    void saveFindsRecurringEntriesOfAnotherMonthsKeys();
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
    QTest::addColumn<bool>("everyYear");
    QTest::addColumn<bool>("everyMonth");
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<QString>("alarm");

    // 12 May 2024 is the second Sunday of the month.
    QTest::newRow("tab 1 with an alarm") << 1 << u"9"_s << u"30"_s << false << false << 0 << 0 << u"9:30"_s;
    QTest::newRow("tab 1, minute box empty: no alarm")
        << 1 << u"9"_s << QString() << false << false << 0 << 0 << QString();
    QTest::newRow("tab 2") << 2 << QString() << QString() << true << false << 0 << 0 << QString();
    QTest::newRow("tab 3") << 3 << QString() << QString() << true << false << 2 << 1 << QString();
    QTest::newRow("tab 4") << 4 << QString() << QString() << true << true << 0 << 0 << QString();
    QTest::newRow("tab 5") << 5 << QString() << QString() << true << true << 2 << 1 << QString();
    // The boxes are on tab 1 only; what they hold reaches no other kind.
    QTest::newRow("tab 3 with the boxes filled")
        << 3 << u"9"_s << u"30"_s << true << false << 2 << 1 << QString();
}

void TestEditorSaving::newEntryPerTab()
{
    QFETCH(int, tab);
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(bool, everyYear);
    QFETCH(bool, everyMonth);
    QFETCH(int, week);
    QFETCH(int, weekday);
    QFETCH(QString, alarm);

    EditorFixture f;
    f.open(2024, 5, 12);
    if (!hour.isEmpty())
        f.typeInto(f.hour(), hour);
    if (!minute.isEmpty())
        f.typeInto(f.minute(), minute);
    f.clickTab(tab);
    f.type(u"会議"_s);
    f.chooseColor(5); // 赤
    f.log.clear();
    f.click("Command1");

    QVERIFY(f.messages.shown().isEmpty());
    QVERIFY(!f.form()->isVisible());
    QVERIFY(!f.state.EditorOpen);
    QCOMPARE(f.log, (QStringList{u"zorder"_s, u"draw 2024/5/01"_s}));
    QVERIFY(f.calendar.isEnabled());

    QCOMPARE(f.state.table.ScheduleCount, 1);
    const ScheduleEntry &e = f.entry(1);
    QCOMPARE(e.dateKey, u"2024/5/12"_s);
    QCOMPARE(e.text, u"会議"_s);
    QCOMPARE(e.colorNumber, 12);
    QCOMPARE(e.everyYear, everyYear);
    QCOMPARE(e.everyMonth, everyMonth);
    QCOMPARE(e.weekNumber, week);
    QCOMPARE(e.weekdayNumber, weekday);
    QCOMPARE(e.alarm, alarm);
}

void TestEditorSaving::saveUpdatesFirstMatchAndDeleteRemovesAll()
{
    EditorFixture f;
    const int first = f.add(oneOff(u"2024/5/12"_s, u"前"_s, 9, u"8:00"_s));
    const int second = f.add(oneOff(u"2024/5/12"_s, u"後"_s, 10));
    f.open(2024, 5, 12);
    QCOMPARE(f.text()->toPlainText(), u"後"_s);
    f.type(u"!"_s);
    f.click("Command1");

    QCOMPARE(f.state.table.ScheduleCount, 2);
    QCOMPARE(f.entry(first).text, u"後!"_s);
    QCOMPARE(f.entry(first).colorNumber, 10);
    QCOMPARE(f.entry(first).alarm, u"8:0"_s); // the boxes as they stood: 8 and 0
    QCOMPARE(f.entry(second).text, u"後"_s);

    f.open(2024, 5, 12);
    f.log.clear();
    f.click("Command3");
    QVERIFY(f.entry(first).isFree());
    QVERIFY(f.entry(second).isFree());
    QCOMPARE(f.entry(first).alarm, QString());
    QVERIFY(f.messages.shown().isEmpty()); // no question asked
    QCOMPARE(f.log, QStringList{u"draw 2024/5/01"_s});
    // The editor stays on the date and tab, emptied.
    QVERIFY(f.form()->isVisible());
    QVERIFY(f.state.EditorOpen);
    QCOMPARE(f.form()->selectedTab(), 1);
    QCOMPARE(f.text()->toPlainText(), QString());
    QCOMPARE(f.highlights(), u"00000"_s);
    QVERIFY(!f.button("Command3")->isEnabled());
    QCOMPARE(f.colors()->currentIndex(), 0);
    QCOMPARE(f.state.TabColors[0], 0);
}

void TestEditorSaving::tabsAreMatchedByTheirKind_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("remove"); // Delete, else Save with new text
    QTest::addColumn<QList<ScheduleEntry>>("entries");
    QTest::addColumn<QStringList>("textsAfter"); // of the entries, in order; "" = deleted
    QTest::addColumn<int>("appended");

    const auto yearlyNthMay = yearlyNth(u"2024/5/12"_s, 2, 1, u"母の日"_s);
    const auto monthlyOn12 = monthly(u"2024/5/12"_s, u"月例"_s);
    const auto monthlyNth2Sun = monthlyNth(u"2024/5/12"_s, 2, 1, u"第2日曜"_s);
    QTest::newRow("tab 2 beside a yearly n-th weekday entry: a new yearly entry")
        << 2 << false << QList{yearlyNthMay} << QStringList{u"母の日"_s} << 1;
    QTest::newRow("tab 3 updates the yearly n-th weekday entry")
        << 3 << false << QList{yearlyNthMay} << QStringList{u"新"_s} << 0;
    QTest::newRow("delete on tab 4 keeps the monthly n-th weekday entry")
        << 4 << true << QList{monthlyOn12, monthlyNth2Sun} << QStringList{QString(), u"第2日曜"_s} << 0;
    QTest::newRow("delete on tab 5 keeps the monthly entry on the day")
        << 5 << true << QList{monthlyOn12, monthlyNth2Sun} << QStringList{u"月例"_s, QString()} << 0;
    QTest::newRow("delete on tab 1 keeps every recurring entry")
        << 1 << true << QList{yearlyNthMay, monthlyOn12, oneOff(u"2024/5/12"_s, u"単発"_s)}
        << QStringList{u"母の日"_s, u"月例"_s, QString()} << 0;
    QTest::newRow("a one-off of another year is not this date's")
        << 1 << false << QList{oneOff(u"2023/5/12"_s, u"去年"_s)} << QStringList{u"去年"_s} << 1;
}

void TestEditorSaving::tabsAreMatchedByTheirKind()
{
    QFETCH(int, tab);
    QFETCH(bool, remove);
    QFETCH(QList<ScheduleEntry>, entries);
    QFETCH(QStringList, textsAfter);
    QFETCH(int, appended);

    EditorFixture f;
    for (const ScheduleEntry &e : entries)
        f.add(e);
    f.open(2024, 5, 12);
    f.clickTab(tab);
    if (remove) {
        f.click("Command3");
    } else {
        f.text()->selectAll();
        f.type(u"新"_s);
        f.click("Command1");
    }

    for (int i = 0; i < entries.size(); ++i) {
        const ScheduleEntry &e = f.entry(i + 1);
        QCOMPARE(e.isFree() ? QString() : e.text, textsAfter.at(i));
    }
    QCOMPARE(f.state.table.ScheduleCount, entries.size() + appended);
}

void TestEditorSaving::emptiedTabLeavesItsEntry()
{
    EditorFixture f;
    const int yearlyIndex = f.add(yearly(u"2024/5/12"_s, u"記念日"_s, 14));
    f.open(2024, 5, 12);
    QCOMPARE(f.form()->selectedTab(), 2);
    f.text()->selectAll();
    QTest::keyClick(f.text(), Qt::Key_Delete);
    f.clickTab(1);
    f.type(u"単発"_s);
    f.click("Command1");

    QCOMPARE(f.entry(yearlyIndex).text, u"記念日"_s);
    QCOMPARE(f.entry(yearlyIndex).colorNumber, 14);
    QCOMPARE(f.state.table.ScheduleCount, 2);
    QCOMPARE(f.entry(2).text, u"単発"_s);
}

void TestEditorSaving::saveFindsRecurringEntriesOfAnotherMonthsKeys()
{
    // The month list pages to June while the editor shows 12 May: the keys
    // now hold June's dates. Saving still updates May's entries.
    EditorFixture f;
    const int monthlyIndex = f.add(monthly(u"2024/5/12"_s, u"月例"_s));
    const int nthIndex = f.add(monthlyNth(u"2024/5/12"_s, 2, 1, u"第2日曜"_s));
    f.open(2024, 5, 12);
    MonthResolver::resolve(f.state.table, u"2024/6/01"_s);
    QCOMPARE(f.entry(nthIndex).dateKey, u"2024/6/9"_s);

    f.clickTab(4);
    f.type(u"!"_s);
    f.clickTab(5);
    f.type(u"?"_s);
    f.click("Command1");

    QCOMPARE(f.state.table.ScheduleCount, 2);
    QCOMPARE(f.entry(monthlyIndex).text, u"月例!"_s);
    QCOMPARE(f.entry(nthIndex).text, u"第2日曜?"_s);

    // And Delete finds them too.
    MonthResolver::resolve(f.state.table, u"2024/6/01"_s);
    f.open(2024, 5, 12);
    f.clickTab(4);
    f.click("Command3");
    QVERIFY(f.entry(monthlyIndex).isFree());
    QVERIFY(!f.entry(nthIndex).isFree());
}

void TestEditorSaving::saveWithoutTextKeepsEditorOpen()
{
    EditorFixture f;
    f.open(2024, 5, 12);
    f.typeInto(f.hour(), u"9"_s);
    f.log.clear();
    f.click("Command1");

    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.shown().first().icon, MessageBox::Icon::Information);
    QCOMPARE(f.messages.shown().first().title, u"予定編集"_s);
    QCOMPARE(f.messages.shown().first().text, u"予定の内容がありません。"_s);
    QVERIFY(f.form()->isVisible());
    QVERIFY(f.state.EditorOpen);
    QVERIFY(f.log.isEmpty());
    QCOMPARE(f.state.table.ScheduleCount, 0);
}

void TestEditorSaving::saveWithMonthListOpenRefillsTheList()
{
    EditorFixture f;
    f.state.ListOpen = true;
    f.state.ListSelectedRow = 7;
    f.open(2024, 5, 12);
    f.type(u"会議"_s);
    f.log.clear();
    f.click("Command1");
    // The calendar keeps its picture; the list is refilled and its row
    // highlighted again.
    QCOMPARE(f.log, (QStringList{u"zorder"_s, u"fill"_s, u"select 7 (was 0)"_s}));
    QCOMPARE(f.state.ListSelectedRow, 7);
    QVERIFY(!f.calendar.isEnabled()); // the month list is still open

    f.open(2024, 5, 12);
    f.log.clear();
    f.click("Command3");
    QCOMPARE(f.log, (QStringList{u"draw 2024/5/01"_s, u"fill"_s, u"select 7 (was 0)"_s}));
}

void TestEditorSaving::deleteAndClearStayAfterCancel()
{
    EditorFixture f;
    const int yearlyIndex = f.add(yearly(u"2024/5/12"_s, u"記念日"_s));
    const int oneOffIndex = f.add(oneOff(u"2024/5/12"_s, u"会議"_s, 0, u"9:30"_s));
    const int otherDay = f.add(oneOff(u"2024/5/13"_s, u"翌日"_s, 0, u"9:30"_s));
    f.open(2024, 5, 12);
    QCOMPARE(f.form()->selectedTab(), 1);
    QVERIFY(f.button("Command4")->isEnabled());

    f.type(u"!"_s);
    f.click("Command4");
    QCOMPARE(f.entry(oneOffIndex).alarm, QString());
    QCOMPARE(f.entry(otherDay).alarm, u"9:30"_s);
    QCOMPARE(f.hour()->currentText(), QString());
    QCOMPARE(f.minute()->currentText(), QString());
    QVERIFY(!f.button("Command4")->isEnabled());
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

    QTest::newRow("07 becomes 7") << true << u"07"_s << u"7"_s << QString();
    QTest::newRow("empty becomes 0") << true << QString() << u"0"_s << QString();
    QTest::newRow("12時 becomes 12") << true << u"12時"_s << u"12"_s << QString();
    QTest::newRow("leading blanks") << true << u"  8"_s << u"8"_s << QString();
    QTest::newRow("no number gives 0") << true << u"abc"_s << u"0"_s << QString();
    QTest::newRow("full-width digits") << true << u"１５"_s << u"15"_s << QString();
    QTest::newRow("hour 23") << true << u"23"_s << u"23"_s << QString();
    QTest::newRow("hour 7.5 passes the check") << true << u"7.5"_s << u"7.5"_s << QString();
    QTest::newRow("hour 24") << true << u"24"_s << u"24"_s << HourMessage;
    QTest::newRow("hour -1") << true << u"-1"_s << u"-1"_s << HourMessage;
    QTest::newRow("minute 59") << false << u"59"_s << u"59"_s << QString();
    QTest::newRow("minute 05 becomes 5") << false << u"05"_s << u"5"_s << QString();
    QTest::newRow("minute 60") << false << u"60"_s << u"60"_s << MinuteMessage;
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
    QTRY_COMPARE(box->currentText(), after);
    QCoreApplication::processEvents();

    if (message.isEmpty()) {
        QVERIFY(f.messages.shown().isEmpty());
        QVERIFY(!box->hasFocus());
    } else {
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().icon, MessageBox::Icon::Warning);
        QCOMPARE(f.messages.shown().first().title, hourBox ? u"アラーム設定"_s : u"ｱﾗｰﾑ設定"_s);
        QCOMPARE(f.messages.shown().first().text, message);
        QVERIFY(box->hasFocus());
    }
    QVERIFY(f.button("Command4")->isEnabled());
}

void TestEditorSaving::badHourHoldsTheFocus()
{
    EditorFixture f;
    f.open(2024, 5, 12);
    f.type(u"会議"_s);
    f.typeInto(f.hour(), u"25"_s);

    // A click on Save: the check runs, the focus stays, nothing is saved.
    f.click("Command1");
    QCoreApplication::processEvents();
    QCOMPARE(f.titles(), QStringList{u"アラーム設定"_s});
    QVERIFY(f.hour()->hasFocus());
    QVERIFY(f.form()->isVisible());
    QCOMPARE(f.state.table.ScheduleCount, 0);
    QVERIFY(!f.button("Command1")->isDown());

    // The access key of Save: the same.
    f.messages.clear();
    QTest::keyClick(f.form(), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(f.titles(), QStringList{u"アラーム設定"_s});
    QTest::qWait(200); // the access key's click follows after a short delay
    QCOMPARE(f.titles(), QStringList{u"アラーム設定"_s});
    QVERIFY(f.hour()->hasFocus());
    QCOMPARE(f.state.table.ScheduleCount, 0);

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
    QCOMPARE(f.state.table.ScheduleCount, 1);
    QCOMPARE(f.entry(1).alarm, u"21:5"_s);
}

void TestEditorSaving::hourChosenFromListFillsMinutes()
{
    EditorFixture f;
    f.open(2024, 5, 12);
    QVERIFY(!f.button("Command4")->isEnabled());
    f.hour()->setCurrentIndex(3); // "12"
    Q_EMIT f.hour()->activated(3);
    QCOMPARE(f.minute()->currentText(), u"00"_s);
    QVERIFY(f.button("Command4")->isEnabled());

    f.type(u"昼"_s);
    f.click("Command1");
    QCOMPARE(f.entry(1).alarm, u"12:00"_s);
}

void TestEditorSaving::leftEmptyHourBoxSavesHourZero()
{
    EditorFixture f;
    f.open(2024, 5, 12);
    f.typeInto(f.minute(), u"30"_s);
    f.hour()->setFocus();
    f.type(u"深夜"_s); // the focus goes from the empty hour box to the text
    QTRY_COMPARE(f.hour()->currentText(), u"0"_s);
    f.click("Command1");
    QCOMPARE(f.entry(1).alarm, u"0:30"_s);
}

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

QTEST_MAIN(TestEditorSaving)
#include "tst_editor_saving.moc"

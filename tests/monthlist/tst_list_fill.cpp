// Filling the month list from the schedule table: day kinds and tints, the
// entries of each day in table order, alarms, colours, substitute holidays,
// recurring entries placed and their keys written back, and dates that do
// not exist.
#include "ListFixture.h"

#include <QAccessible>

using namespace Qt::StringLiterals;
using namespace TestEntries;
using namespace ListColors;

namespace {

// Splits what belongs to the day from what belongs to an entry: the tint and the marks follow the
// kind of day, the schedule text follows the entry listed last.
struct RowLook
{
    QColor back;
    QColor marks; // date, weekday and alarm text
    QColor schedule;
};

// The tint is read from the schedule cell and the marks from the date cell alone. A test that
// needs the weekday or alarm cell to agree has to compare it separately, as redThenGreenOnAWeekday
// does.
RowLook lookOf(const ListRow &row)
{
    return RowLook{row.schedule()->background(), row.date()->foreground(), row.schedule()->foreground()};
}

} // namespace

class TestListFill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayKindsOfAnEmptyMonth_data();
    void dayKindsOfAnEmptyMonth();
    void emptyMonthRowsAndScrollRange_data();
    void emptyMonthRowsAndScrollRange();
    void shorterMonthAfterALongerOne();
    void cellsReachScreenReadersAsPlainLabels();
    void twoEntriesOnOneDay();
    void laterAlarmReplacesEarlier();
    void entryColours_data();
    void entryColours();
    void redThenGreenOnAWeekday();
    void substituteHolidays_data();
    void substituteHolidays();
    void sundayHolidayOnTheLastDayMarksNothing();
    void recurringEntriesPlacedAndKeysWrittenBack_data();
    void recurringEntriesPlacedAndKeysWrittenBack();
    void datesTheMonthLacksAreListedNowhere_data();
    void datesTheMonthLacksAreListedNowhere();
    void fillOpensTheListAndKeepsTheCalendarDisabled();
    void fillListsTheDaysOfTheListedMonth();
};

// With no entries in the table, the weekday alone decides each look. The months differ in length
// and in the weekday of the 1st, so a wrong offset shows at either end: 1 February 2025 must read
// as a Saturday and the 28th, 27 days later, as a Friday.
void TestListFill::dayKindsOfAnEmptyMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("weekday");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("marks");

    // May 2024 begins on a Wednesday; February 2025 on a Saturday.
    QTest::newRow("Wednesday 1 May 2024") << 2024 << 5 << 1 << u"水"_s << WeekdayTint << Black;
    QTest::newRow("Saturday 4 May 2024") << 2024 << 5 << 4 << u"土"_s << SaturdayTint << LightBlue;
    QTest::newRow("Sunday 5 May 2024") << 2024 << 5 << 5 << u"日"_s << SundayTint << LightRed;
    QTest::newRow("Monday 6 May 2024") << 2024 << 5 << 6 << u"月"_s << WeekdayTint << Black;
    QTest::newRow("Friday 31 May 2024") << 2024 << 5 << 31 << u"金"_s << WeekdayTint << Black;
    QTest::newRow("Saturday 1 Feb 2025") << 2025 << 2 << 1 << u"土"_s << SaturdayTint << LightBlue;
    QTest::newRow("Friday 28 Feb 2025") << 2025 << 2 << 28 << u"金"_s << WeekdayTint << Black;
    QTest::newRow("Tuesday 31 Dec 2024") << 2024 << 12 << 31 << u"火"_s << WeekdayTint << Black;
}

void TestListFill::dayKindsOfAnEmptyMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, weekday);
    QFETCH(QColor, back);
    QFETCH(QColor, marks);

    ListFixture f;
    f.open(year, month);
    const ListRow &row = f.row(day);
    QCOMPARE(row.date()->text(), QString::number(day));
    QCOMPARE(row.day()->text(), weekday);
    QCOMPARE(row.schedule()->text(), QString());
    QCOMPARE(row.alarm()->text(), QString());
    for (ListCell *cell : row.cells())
        QCOMPARE(cell->background(), back);
    QCOMPARE(row.date()->foreground(), marks);
    QCOMPARE(row.day()->foreground(), marks);
    // The alarm cell takes the marks colour even while it is empty. The schedule cell's text
    // colour is not checked here, as no entry has set it.
    QCOMPARE(row.alarm()->foreground(), marks);
}

// The expected maximum is the overhang divided by 100 and rounded to a whole step, with halves
// going to the even neighbour. An overhang of 0 or -14 leaves nothing to scroll.
void TestListFill::emptyMonthRowsAndScrollRange_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    // How much taller ListPic is than BackPic; with a 220 line and BackPic
    // 2415 high, a 31-day ListPic (6496) is 4081 taller.
    QTest::addColumn<int>("overhang");
    QTest::addColumn<int>("scrollMaximum");

    // With a 220 line each row adds 203, because neighbours overlap by 17. ListPic is then 203 *
    // 32 = 6496 for 31 days and 203 * 31 = 6293 for 30, and taking off 2415 leaves 4081 and 3878.
    QTest::newRow("31 days, BackPic 2415") << 2024 << 5 << 31 << 4081 << 41; // 40.81
    QTest::newRow("30 days, BackPic 2415") << 2024 << 6 << 30 << 3878 << 39; // 38.78
    QTest::newRow("29 days, BackPic 2415") << 2024 << 2 << 29 << 3675 << 37; // 36.75
    QTest::newRow("28 days, BackPic 2415") << 2023 << 2 << 28 << 3472 << 35; // 34.72
    // 40.5 goes to 40 here and 41.5 goes to 42 in the next row. Both are needed: rounding halves
    // up would give 41 for the first, and cutting off the fraction would give 41 for the second.
    QTest::newRow("half rounds down to even") << 2024 << 5 << 31 << 4050 << 40;
    QTest::newRow("half rounds up to even") << 2024 << 5 << 31 << 4150 << 42;
    // 0.51 of a step already earns a whole one, so cutting off the fraction would leave this list
    // unable to scroll.
    QTest::newRow("a hair over one step") << 2024 << 5 << 31 << 51 << 1;
    QTest::newRow("taller than the list") << 2024 << 5 << 31 << -14 << 0;
    QTest::newRow("just as tall as the list") << 2024 << 5 << 31 << 0 << 0;
}

// The window height is worked back from the wanted overhang, so the data holds whatever line
// height the fixture has. With a 220 line and an overhang of 4081, BackPic has to be 6496 - 4081 =
// 2415 high, and arrange gets 890 more, 3305.
void TestListFill::emptyMonthRowsAndScrollRange()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    QFETCH(int, overhang);
    QFETCH(int, scrollMaximum);

    ListFixture f;
    ListFrm *form = f.open(year, month);
    // The rows and one free row below the last.
    const int listPicHeight = f.pitch() * (days + 1);
    // BackPic is 890 lower than the client area.
    form->arrange(5550, 890 + listPicHeight - overhang);
    QCOMPARE(form->listedDays(), days);
    // Row 0 lies above the panel; row 1 hides its upper border under the
    // panel's edge, and each row overlaps the one before by 17.
    QCOMPARE(f.top(0), -f.line());
    // With a 220 line row 1 spans -17 to 203 and row 2 starts at 186, which is the overlap of 17.
    // The formula holds only while each row is a single line high, as in an empty month.
    for (int d = 1; d <= days; ++d) {
        QCOMPARE(f.top(d), -17 + f.pitch() * (d - 1));
        QCOMPARE(f.height(d), f.line());
        for (ListCell *cell : f.row(d).cells())
            QVERIFY(cell->isVisibleTo(form));
    }
    // Rows past the month's end exist up to RowCount and must be hidden. The date cell stands for
    // the whole row here.
    for (int d = days + 1; d <= ListFrm::RowCount; ++d)
        QVERIFY(!f.row(d).date()->isVisibleTo(form));
    QCOMPARE(f.listPicHeight(), listPicHeight);
    QCOMPARE(f.scrollMaximum(), scrollMaximum);
}

// The same form goes from 31 listed days to 29, so its rows are reused. January's entry sits on
// the 30th, a row February lacks: a refill that touched only the listed days would leave it in
// view.
void TestListFill::shorterMonthAfterALongerOne()
{
    ListFixture f;
    f.add(oneOff(u"2024/1/30"_s, u"月末の会議"_s));
    ListFrm *form = f.open(2024, 1);
    QCOMPARE(f.scheduleText(30), u"月末の会議"_s);

    form->showListMonth(u"2024/2/01"_s);
    QCOMPARE(form->listedDays(), 29);
    // 29 February 2024 is a Thursday and is listed.
    QCOMPARE(f.row(29).date()->text(), u"29"_s);
    QCOMPARE(f.row(29).day()->text(), u"木"_s);
    QVERIFY(f.row(29).date()->isVisibleTo(form));
    QCOMPARE(f.top(29), -17 + f.pitch() * 28);
    // January's last rows are out of view: hidden, at the top of the panel.
    for (int d : {30, 31}) {
        for (ListCell *cell : f.row(d).cells())
            QVERIFY(!cell->isVisibleTo(form));
        QCOMPARE(f.top(d), 0);
    }
    // Twenty-nine rows and the free one. The panel has to shrink with the month, or it would
    // scroll into empty space.
    QCOMPARE(f.listPicHeight(), f.pitch() * 30);
}

// The cells have to remain QLabels holding their text unchanged, since that text is what a screen
// reader is given as the name. The entry contains tags because QLabel's default text format would
// take such a string for rich text.
void TestListFill::cellsReachScreenReadersAsPlainLabels()
{
    ListFixture f;
    f.add(oneOff(u"2024/5/8"_s, u"<b>太字</b> & <i>斜体</i>"_s, 0, u"9:30"_s));
    ListFrm *form = f.open(2024, 5);
    form->show();
    const ListRow &row = f.row(8);
    QCOMPARE(row.date()->objectName(), u"DateLB_8"_s);
    QCOMPARE(row.day()->objectName(), u"DayLB_8"_s);
    QCOMPARE(row.schedule()->objectName(), u"ScheduleLB_8"_s);
    QCOMPARE(row.alarm()->objectName(), u"AlarmLB_8"_s);
    for (ListCell *cell : row.cells()) {
        // The cast gives null for anything that is not a QLabel, so comparing its result with the
        // cell itself proves the type.
        QCOMPARE(qobject_cast<QLabel *>(cell), cell);
        QCOMPARE(cell->textFormat(), Qt::PlainText);
    }
    // An entry's markup is shown as typed, never interpreted.
    QCOMPARE(row.schedule()->text(), u"<b>太字</b> & <i>斜体</i>"_s);

    // The role must be static text and the name must match the entry to the letter, tags and
    // ampersand included.
    QAccessibleInterface *schedule = QAccessible::queryAccessibleInterface(row.schedule());
    QVERIFY(schedule);
    QCOMPARE(schedule->role(), QAccessible::StaticText);
    QCOMPARE(schedule->text(QAccessible::Name), u"<b>太字</b> & <i>斜体</i>"_s);
    QAccessibleInterface *day = QAccessible::queryAccessibleInterface(row.day());
    QCOMPARE(day->text(QAccessible::Name), u"水"_s);
    QAccessibleInterface *alarm = QAccessible::queryAccessibleInterface(row.alarm());
    QCOMPARE(alarm->text(QAccessible::Name), u"9:30"_s);
}

// The entry of the 3rd stands between the two of the 10th in the table. Lines must therefore be
// gathered by date, not by being neighbours in the table, while still keeping table order within
// the day.
void TestListFill::twoEntriesOnOneDay()
{
    ListFixture f;
    f.add(oneOff(u"2024/5/10"_s, u"会議"_s, 1, u"9:30"_s));
    f.add(oneOff(u"2024/5/3"_s, u"別の日"_s));
    f.add(oneOff(u"2024/5/10"_s, u"歯医者"_s, 13));
    f.open(2024, 5);

    QCOMPARE(f.scheduleText(10), u"会議\r\n歯医者"_s);
    // Only the first entry has an alarm. The second must not blank it, although it does recolour
    // it, as the checks below show.
    QCOMPARE(f.row(10).alarm()->text(), u"9:30"_s);
    // The last entry's colour, on a weekday tint.
    QCOMPARE(f.row(10).schedule()->foreground(), LightMagenta);
    QCOMPARE(f.row(10).alarm()->foreground(), LightMagenta);
    QCOMPARE(f.row(10).date()->foreground(), Black);
    QCOMPARE(f.row(10).schedule()->background(), WeekdayTint);
    for (ListCell *cell : f.row(10).cells())
        QCOMPARE(ListUnits::unitsOf(cell).height(), 2 * f.line());

    // Every later row moves down by one line.
    QCOMPARE(f.top(10), -17 + f.pitch() * 9);
    // With a 220 line row 10 is 440 high, so row 11 starts at -17 + 2030 + 220 = 2233 instead of
    // 2013. The shift is the same for each later row, and the panel grows once by the same amount,
    // from 6496 to 6716.
    QCOMPARE(f.top(11), -17 + f.pitch() * 10 + f.line());
    QCOMPARE(f.top(31), -17 + f.pitch() * 30 + f.line());
    QCOMPARE(f.height(11), f.line());
    QCOMPARE(f.listPicHeight(), f.pitch() * 32 + f.line());
}

// The alarm cell holds a single time, not one per entry: 14:30 overwrites 9:0, and the third
// entry, which has no alarm, leaves it standing. Three entries make the row three lines high, two
// more than the empty month's.
void TestListFill::laterAlarmReplacesEarlier()
{
    ListFixture f;
    f.add(oneOff(u"2024/5/10"_s, u"朝"_s, 0, u"9:0"_s));
    f.add(oneOff(u"2024/5/10"_s, u"午後"_s, 0, u"14:30"_s));
    f.add(oneOff(u"2024/5/10"_s, u"夜"_s));
    f.open(2024, 5);
    QCOMPARE(f.scheduleText(10), u"朝\r\n午後\r\n夜"_s);
    QCOMPARE(f.row(10).alarm()->text(), u"14:30"_s);
    QCOMPARE(f.height(10), 3 * f.line());
    QCOMPARE(f.listPicHeight(), f.pitch() * 32 + 2 * f.line());
}

void TestListFill::entryColours_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<QColor>("text");  // schedule and alarm cells
    QTest::addColumn<QColor>("marks"); // date and weekday
    QTest::addColumn<QColor>("back");

    // On Wednesday 8 May 2024. Light colours are shown darker.
    QTest::newRow("0 black") << 0 << Black << Black << WeekdayTint;
    QTest::newRow("1 blue") << 1 << QColor(0, 0, 128) << Black << WeekdayTint;
    QTest::newRow("9 light blue") << 9 << LightBlue << Black << WeekdayTint;
    QTest::newRow("10 light green shown green") << 10 << Green << Black << WeekdayTint;
    QTest::newRow("11 light cyan") << 11 << QColor(0, 255, 255) << Black << WeekdayTint;
    // Among these colours only 12 reaches beyond the entry's own text: it gives the Wednesday a
    // Sunday's tint and red date and weekday. The other rows keep the weekday tint and black
    // marks.
    QTest::newRow("12 light red marks a holiday") << 12 << LightRed << LightRed << SundayTint;
    QTest::newRow("13 light magenta") << 13 << LightMagenta << Black << WeekdayTint;
    QTest::newRow("14 yellow shown dark yellow") << 14 << DarkYellow << Black << WeekdayTint;
    QTest::newRow("15 white shown black") << 15 << Black << Black << WeekdayTint;
}

void TestListFill::entryColours()
{
    QFETCH(int, color);
    QFETCH(QColor, text);
    QFETCH(QColor, marks);
    QFETCH(QColor, back);

    ListFixture f;
    // The entry carries an alarm so that both the schedule and the alarm cell have text whose
    // colour is seen.
    f.add(oneOff(u"2024/5/8"_s, u"予定"_s, color, u"12:0"_s));
    f.open(2024, 5);
    const ListRow &row = f.row(8);
    QCOMPARE(row.schedule()->foreground(), text);
    QCOMPARE(row.alarm()->foreground(), text);
    QCOMPARE(row.date()->foreground(), marks);
    QCOMPARE(row.day()->foreground(), marks);
    for (ListCell *cell : row.cells())
        QCOMPARE(cell->background(), back);
}

// The holiday look sticks once a red entry has set it, while the text colour goes to whichever
// entry comes last. After 12 and then 10 the row stays pink with a red date and weekday, and the
// schedule cell turns green as a whole, the line of the red entry included.
void TestListFill::redThenGreenOnAWeekday()
{
    ListFixture f;
    f.add(oneOff(u"2024/5/8"_s, u"祝日"_s, 12));
    f.add(oneOff(u"2024/5/8"_s, u"散歩"_s, 10, u"7:0"_s));
    f.open(2024, 5);
    const RowLook look = lookOf(f.row(8));
    QCOMPARE(look.back, SundayTint);
    QCOMPARE(look.marks, LightRed);
    QCOMPARE(f.row(8).day()->foreground(), LightRed);
    QCOMPARE(look.schedule, Green);
    QCOMPARE(f.row(8).alarm()->foreground(), Green);
}

// A red entry on a Sunday adds the line 振替休日 to the day after it and gives that day the holiday
// look. Lines arrive in table order, so the order of the entries decides both the text and the
// final text colour.
void TestListFill::substituteHolidays_data()
{
    QTest::addColumn<QList<ScheduleEntry>>("entries");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("marks");
    QTest::addColumn<QColor>("schedule");

    // Sunday 5 May 2024, Monday the 6th; Saturday the 4th.
    QTest::newRow("red Saturday is a holiday, marks nothing")
        << QList<ScheduleEntry>{oneOff(u"2024/5/4"_s, u"みどりの日"_s, 12)} << 4 << u"みどりの日"_s
        << SundayTint << LightRed << LightRed;
    QTest::newRow("red Saturday leaves Monday alone")
        << QList<ScheduleEntry>{oneOff(u"2024/5/4"_s, u"みどりの日"_s, 12)} << 6 << QString() << WeekdayTint
        << Black << Black;
    QTest::newRow("red one-off Sunday marks Monday")
        << QList<ScheduleEntry>{oneOff(u"2024/5/5"_s, u"こどもの日"_s, 12)} << 6 << u"振替休日"_s
        << SundayTint << LightRed << LightRed;
    QTest::newRow("red yearly Sunday marks Monday")
        << QList<ScheduleEntry>{yearly(u"9999/5/5"_s, u"こどもの日"_s, 12)} << 6 << u"振替休日"_s
        << SundayTint << LightRed << LightRed;
    // Each red Sunday entry adds its own line, with no merging, so two of them make Monday's row
    // two lines high.
    QTest::newRow("two red entries on Sunday, two lines")
        << QList<ScheduleEntry>{oneOff(u"2024/5/5"_s, u"こどもの日"_s, 12),
                                oneOff(u"2024/5/5"_s, u"端午の節句"_s, 12)}
        << 6 << u"振替休日\r\n振替休日"_s << SundayTint << LightRed << LightRed;
    // The mark comes last here, so its red replaces the light blue of Monday's own entry. The next
    // case swaps the entries and ends in light blue; the tint and the marks are the holiday's both
    // times.
    QTest::newRow("Monday's own entry first, the mark after a line break")
        << QList<ScheduleEntry>{oneOff(u"2024/5/6"_s, u"会議"_s, 9),
                                oneOff(u"2024/5/5"_s, u"こどもの日"_s, 12)}
        << 6 << u"会議\r\n振替休日"_s << SundayTint << LightRed << LightRed;
    QTest::newRow("Monday's own entry after the mark keeps its colour")
        << QList<ScheduleEntry>{oneOff(u"2024/5/5"_s, u"こどもの日"_s, 12),
                                oneOff(u"2024/5/6"_s, u"会議"_s, 9)}
        << 6 << u"振替休日\r\n会議"_s << SundayTint << LightRed << LightBlue;
    QTest::newRow("a Sunday entry of another colour marks nothing")
        << QList<ScheduleEntry>{oneOff(u"2024/5/5"_s, u"散歩"_s, 9)} << 6 << QString() << WeekdayTint << Black
        << Black;
    QTest::newRow("the Sunday itself shows its entry")
        << QList<ScheduleEntry>{oneOff(u"2024/5/5"_s, u"こどもの日"_s, 12)} << 5 << u"こどもの日"_s
        << SundayTint << LightRed << LightRed;
    // 1 April 2024 is a Monday; 31 March a Sunday of the month before.
    QTest::newRow("Monday the 1st never marked")
        << QList<ScheduleEntry>{oneOff(u"2024/3/31"_s, u"祝日"_s, 12)} << -1 << QString() << WeekdayTint
        << Black << Black;
}

void TestListFill::substituteHolidays()
{
    QFETCH(QList<ScheduleEntry>, entries);
    QFETCH(int, day);
    QFETCH(QString, text);
    QFETCH(QColor, back);
    QFETCH(QColor, marks);
    QFETCH(QColor, schedule);

    ListFixture f;
    for (const ScheduleEntry &entry : entries)
        f.add(entry);
    // A negative day is this table's sign for April 2024. The month is switched and the 1st is
    // checked, since no row of May can show what happens to a Sunday in the month before.
    if (day < 0) {
        f.open(2024, 4);
        day = 1;
    } else {
        f.open(2024, 5);
    }
    const ListRow &row = f.row(day);
    QCOMPARE(row.schedule()->text(), text);
    // Each line break holds one carriage return, so 会議\r\n振替休日 counts one and needs two lines. An
    // empty text counts none and still takes one line.
    QCOMPARE(row.height(), f.line() * (1 + int(text.count(u'\r'))));
    for (ListCell *cell : row.cells())
        QCOMPARE(cell->background(), back);
    QCOMPARE(row.date()->foreground(), marks);
    QCOMPARE(row.day()->foreground(), marks);
    // The alarm cell takes the colour of each line, as the schedule does.
    if (!text.isEmpty()) {
        QCOMPARE(row.schedule()->foreground(), schedule);
        QCOMPARE(row.alarm()->foreground(), schedule);
    } else {
        // No entry has coloured the alarm cell, so it keeps the colour of the day kind. The
        // schedule colour given in the data is not compared for such rows.
        QCOMPARE(row.alarm()->foreground(), marks);
    }
}

void TestListFill::sundayHolidayOnTheLastDayMarksNothing()
{
    // 31 March 2024 is a Sunday: its Monday is in April.
    ListFixture f;
    // The day after this Sunday has no row in the listed month. The mark must be dropped, not put
    // on the 1st or added to the 31st, so the list keeps one line per day.
    f.add(oneOff(u"2024/3/31"_s, u"祝日"_s, 12));
    ListFrm *form = f.open(2024, 3);
    QCOMPARE(form->listedDays(), 31);
    QCOMPARE(f.scheduleText(31), u"祝日"_s);
    for (int d = 1; d <= 30; ++d)
        QCOMPARE(f.scheduleText(d), QString());
    QCOMPARE(f.listPicHeight(), f.pitch() * 32);
}

// In the Nth-weekday entries the two numbers are the week and the weekday, with Sunday as 1: 2, 3
// is the second Tuesday and 4, 6 the fourth Friday. The day in their keys does not place them:
// 9999/8/30 ends up on the 24th.
void TestListFill::recurringEntriesPlacedAndKeysWrittenBack_data()
{
    QTest::addColumn<ScheduleEntry>("entry");
    QTest::addColumn<int>("day"); // 0: not listed
    QTest::addColumn<QString>("keyAfter");

    // Listed: May 2024, which begins on a Wednesday.
    QTest::newRow("yearly on a date") << yearly(u"9999/5/3"_s, u"記念日"_s) << 3 << u"2024/5/3"_s;
    QTest::newRow("yearly keeps its zeros") << yearly(u"1999/05/03"_s, u"記念日"_s) << 3 << u"2024/05/03"_s;
    // The entry is not listed, yet its key gets the listed year. The rewrite does not depend on
    // the entry falling in this month; one-off keys, further down, stay as they were.
    QTest::newRow("yearly of another month, year rewritten")
        << yearly(u"9999/6/3"_s, u"六月"_s) << 0 << u"2024/6/3"_s;
    // A monthly key gives up its month as well as its year, so 9999/1/15 becomes 2024/5/15 and
    // only the day survives.
    QTest::newRow("monthly on the 15th") << monthly(u"9999/1/15"_s, u"給料日"_s) << 15 << u"2024/5/15"_s;
    QTest::newRow("monthly on the 5th") << monthly(u"2023/11/5"_s, u"家賃"_s) << 5 << u"2024/5/5"_s;
    // The second Tuesday of May 2024 is the 14th.
    QTest::newRow("yearly second Tuesday of May")
        << yearlyNth(u"9999/5/1"_s, 2, 3, u"総会"_s) << 14 << u"2024/5/14"_s;
    QTest::newRow("monthly second Tuesday")
        << monthlyNth(u"9999/1/1"_s, 2, 3, u"定例"_s) << 14 << u"2024/5/14"_s;
    // The fourth Friday of May 2024 is the 24th.
    QTest::newRow("monthly fourth Friday")
        << monthlyNth(u"9999/8/30"_s, 4, 6, u"締め"_s) << 24 << u"2024/5/24"_s;
    QTest::newRow("one-off of another year") << oneOff(u"2023/5/10"_s, u"去年"_s) << 0 << u"2023/5/10"_s;
    QTest::newRow("one-off of another month") << oneOff(u"2024/6/10"_s, u"来月"_s) << 0 << u"2024/6/10"_s;
    QTest::newRow("one-off of this month") << oneOff(u"2024/5/10"_s, u"今月"_s) << 10 << u"2024/5/10"_s;
}

void TestListFill::recurringEntriesPlacedAndKeysWrittenBack()
{
    QFETCH(ScheduleEntry, entry);
    QFETCH(int, day);
    QFETCH(QString, keyAfter);

    ListFixture f;
    // The index is kept because the fill changes the table's own entry, and that is where the new
    // key is read from.
    const int index = f.add(entry);
    f.open(2024, 5);
    // Going through all 31 days catches an entry listed twice or on the wrong day. A day of 0
    // equals no d, so every row is then expected to be empty.
    for (int d = 1; d <= 31; ++d)
        QCOMPARE(f.scheduleText(d), d == day ? entry.text : QString());
    QCOMPARE(f.state.table.at(index).dateKey, keyAfter);
}

void TestListFill::datesTheMonthLacksAreListedNowhere_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<ScheduleEntry>("entry");

    // A missing date is not moved to a nearby one: the 31st must not turn up on 30 June.
    QTest::newRow("monthly on the 31st in June") << 2024 << 6 << monthly(u"9999/1/31"_s, u"月末"_s);
    QTest::newRow("monthly on the 30th in February") << 2024 << 2 << monthly(u"9999/1/30"_s, u"月末"_s);
    QTest::newRow("yearly 29 February in a common year")
        << 2023 << 2 << yearly(u"9999/2/29"_s, u"閏日"_s, 12);
    QTest::newRow("one-off 31 April") << 2024 << 4 << oneOff(u"2024/4/31"_s, u"壊れた日付"_s, 12);
    QTest::newRow("a key that reads as no date") << 2024 << 4 << oneOff(u"2024/4/x"_s, u"読めない"_s);
}

void TestListFill::datesTheMonthLacksAreListedNowhere()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(ScheduleEntry, entry);

    // The entry is listed on no day, and the fill goes on with the next one.
    ListFixture f;
    f.add(entry);
    // The 1st is no Sunday in any of these months, so this red entry adds no substitute line on
    // the 2nd. That is why the loop below can expect each later day to be empty; it skips the 1st,
    // which this entry tints.
    f.add(oneOff(u"%1/%2/1"_s.arg(year).arg(month), u"後の予定"_s, 12));
    ListFrm *form = f.open(year, month);
    QCOMPARE(form->listedDays(), QDate(year, month, 1).daysInMonth());
    QCOMPARE(f.scheduleText(1), u"後の予定"_s);
    // Nor does its colour reach any row: only Sundays are pink.
    for (int d = 2; d <= form->listedDays(); ++d) {
        QCOMPARE(f.scheduleText(d), QString());
        // QDate numbers Sunday 7. Comparing the two flags works both ways: a weekday must not be
        // tinted by the unlisted entry, and a Sunday must keep its tint.
        const bool sunday = QDate(year, month, d).dayOfWeek() == 7;
        QCOMPARE(f.row(d).schedule()->background() == SundayTint, sunday);
    }
}

void TestListFill::fillOpensTheListAndKeepsTheCalendarDisabled()
{
    ListFixture f;
    f.open(2024, 5);
    QVERIFY(f.state.ListOpen);
    QVERIFY(!f.calendar.isEnabled());

    // Something enabled the calendar meanwhile: the next fill disables it.
    f.calendar.calendarWindow()->setEnabled(true);
    // The list is already open at this point, so disabling the calendar has to be part of each
    // fill and not a step taken only on opening.
    f.list.FillMonthList();
    QVERIFY(!f.calendar.isEnabled());
}

void TestListFill::fillListsTheDaysOfTheListedMonth()
{
    // The calendar drew February since: DaysInMonth is its day count, but a
    // refill still lists every day of May.
    ListFixture f;
    f.add(oneOff(u"2024/5/31"_s, u"月末"_s));
    ListFrm *form = f.open(2024, 5);
    f.state.SetDaysInMonth(u"2023/2/01"_s);
    // Makes sure the shared count differs from May's before the refill. A fill that went by it
    // would stop at the 28th and lose the entry of the 31st.
    QCOMPARE(f.state.DaysInMonth, 28);
    f.list.FillMonthList();
    QCOMPARE(form->listedDays(), 31);
    QCOMPARE(f.scheduleText(31), u"月末"_s);
    QVERIFY(f.row(31).date()->isVisibleTo(form));
}

QTEST_MAIN(TestListFill)
#include "tst_list_fill.moc"

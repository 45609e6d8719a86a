/*
 * Writes small schedule tables as text lines, builds the marks of one month from them and compares
 * the days, flattened back to text by describe. The order of the input lines matters twice: it
 * gives each entry its slot, counted from 1, and it sets the order of lines within a day, which
 * decides that day's colours and alarm. MonthMarks::build also changes the table, rewriting
 * recurring keys for the month shown, so tests that look at the table afterwards start from a
 * fresh one. The last tests cover the hooks called during the walk, including hooks that alter the
 * table being walked.
 */
#include "TableDump.h"
#include "schedule/KeyForms.h"
#include "schedule/MonthMarks.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registering both enums lets them be stored in test data columns and read back by QFETCH.
Q_DECLARE_METATYPE(SubstitutePolicy)
Q_DECLARE_METATYPE(NationalHolidayMarks)

// Entries are written "stored key|text|colour|alarm" (colour and alarm may
// be left out); keys take the forms of the schedule file.
static ScheduleTable tableOf(const QStringList &entries)
{
    ScheduleTable table;
    table.resetToEmpty();
    for (const QString &line : entries) {
        // Fields left out read as empty strings through value(), so a missing colour becomes 0,
        // which is black, and a missing alarm stays empty.
        const QStringList f = line.split(u'|');
        // The form of the key decides the recurrence fields: "9999/99/2tue" gives every year,
        // every month, week 2 and weekday 3. Text, colour and alarm are filled in from the line
        // afterwards.
        ScheduleEntry entry = KeyForms::fromStored(f.value(0), f.value(1)).entry;
        entry.text = f.value(1);
        entry.colorNumber = f.value(2).toInt();
        entry.alarm = f.value(3);
        table.append(entry);
    }
    return table;
}

// A day as "d|line/line|last non-black colour|last colour|alarm", a
// substitute mark followed by "*" and the slot of the entry behind it, a
// national day off by "#".
static QString describe(int d, const DayMarks &day)
{
    QStringList lines;
    for (const MarkLine &line : day.lines) {
        // The order of these tests matters for 振替休日, which can come from two sources. A mark made
        // for a red table entry has substitute set and prints as "振替休日*1"; one computed with the
        // national days off is a plain line with a negative entryIndex and prints as "振替休日#".
        if (line.substitute)
            lines << line.text + u'*' + QString::number(line.entryIndex);
        else if (line.entryIndex < 0)
            lines << line.text + u'#';
        else
            lines << line.text;
    }
    return QStringList{QString::number(d), lines.join(u'/'), QString::number(day.lastNonBlackColorNumber()),
                       QString::number(day.lastColorNumber()), day.alarm}
        .join(u'|');
}

static QStringList describe(const MonthMarks &marks)
{
    QStringList days;
    // Days without lines are left out, so an expected list also states that no other day of the
    // month has been marked.
    for (int d = 1; d <= marks.daysInMonth(); ++d) {
        if (!marks.day(d).isEmpty())
            days << describe(d, marks.day(d));
    }
    return days;
}

class TestMonthMarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void days_data();
    void days();
    void nationalHolidays_data();
    void nationalHolidays();
    void nationalHolidaysLeaveTableAlone();
    void monthShape_data();
    void monthShape();
    void holidayAndJoinedText();
    void writesRecurringKeysBack();
    void monthThatNamesNoDateLeavesTableAlone();
    void hooksSeeEverySlotAndEveryPlacedEntry();
    void hookMayGrowOrEmptyTheTable();
};

void TestMonthMarks::days_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<SubstitutePolicy>("policy");
    QTest::addColumn<QStringList>("expected");

    // Both policies put a substitute mark on the Monday after a red entry on a Sunday, one mark
    // per entry. Calendar does so for yearly and monthly entries only; MonthList does so for
    // one-off entries as well.
    const auto cal = SubstitutePolicy::Calendar;
    const auto list = SubstitutePolicy::MonthList;

    // March 2024: the 1st is a Friday; Sundays 3, 10, 17, 24 and 31.
    QTest::newRow("two entries on a day, table order, last colour")
        << QStringList{"2024/3/5|A|4", "2024/3/5|B|0"} << 2024 << 3 << cal << QStringList{"5|A/B|4|0|"};
    // -1 means that no line of the day has a colour other than black; the last colour is still
    // reported as 0.
    QTest::newRow("colour 0 only") << QStringList{"2024/3/6|C|0"} << 2024 << 3 << cal
                                   << QStringList{"6|C|-1|0|"};
    // The last colour is given as stored, 16, while the search for a non-black colour passes over
    // it and finds the 3.
    QTest::newRow("number outside the palette counts as black")
        << QStringList{"2024/3/6|C|3", "2024/3/6|D|16"} << 2024 << 3 << cal << QStringList{"6|C/D|3|16|"};
    QTest::newRow("entries on several days, in day order")
        << QStringList{"2024/3/20|late|1", "2024/3/1|first|2"} << 2024 << 3 << cal
        << QStringList{"1|first|2|2|", "20|late|1|1|"};

    QTest::newRow("calendar: yearly red on a Sunday marks the Monday")
        << QStringList{"9999/3/10|祝|12"} << 2024 << 3 << cal
        << QStringList{"10|祝|12|12|", "11|振替休日*1|12|12|"};
    // The mark joins the Monday when the walk reaches the holiday in slot 2. M, in slot 1, is
    // already there, so the mark comes second and its 12 is the last colour.
    QTest::newRow("calendar: Monday entry before the holiday")
        << QStringList{"2024/3/11|M|2", "9999/3/10|祝|12"} << 2024 << 3 << cal
        << QStringList{"10|祝|12|12|", "11|M/振替休日*2|12|12|"};
    // With the slots swapped the mark is on the Monday first, and M follows with colour 2, which
    // then wins for both colours.
    QTest::newRow("calendar: Monday entry after the holiday recolours it")
        << QStringList{"9999/3/10|祝|12", "2024/3/11|M|2"} << 2024 << 3 << cal
        << QStringList{"10|祝|12|12|", "11|振替休日*1/M|2|2|"};
    // Black does not count as a non-black colour, so the first number stays at the mark's 12 while
    // the last colour becomes 0.
    QTest::newRow("calendar: black Monday entry after the holiday keeps red")
        << QStringList{"9999/3/10|祝|12", "2024/3/11|M|0"} << 2024 << 3 << cal
        << QStringList{"10|祝|12|12|", "11|振替休日*1/M|12|0|"};
    QTest::newRow("calendar: two yearly reds on one Sunday")
        << QStringList{"9999/3/17|a|12", "9999/3/17|b|12"} << 2024 << 3 << cal
        << QStringList{"17|a/b|12|12|", "18|振替休日*1/振替休日*2|12|12|"};
    QTest::newRow("calendar: monthly red on a Sunday") << QStringList{"9999/99/24|m|12"} << 2024 << 3 << cal
                                                       << QStringList{"24|m|12|12|", "25|振替休日*1|12|12|"};
    QTest::newRow("calendar: one-off red on a Sunday marks nothing")
        << QStringList{"2024/3/10|once|12"} << 2024 << 3 << cal << QStringList{"10|once|12|12|"};
    QTest::newRow("calendar: red on a Saturday marks nothing")
        << QStringList{"9999/3/9|sat|12"} << 2024 << 3 << cal << QStringList{"9|sat|12|12|"};
    QTest::newRow("calendar: yearly non-red on a Sunday marks nothing")
        << QStringList{"9999/3/10|blue|9"} << 2024 << 3 << cal << QStringList{"10|blue|9|9|"};
    // The Monday after would be 1 April, which lies outside the month being built, so there is no
    // day to carry the mark.
    QTest::newRow("calendar: Sunday the 31st marks nothing")
        << QStringList{"9999/3/31|end|12"} << 2024 << 3 << cal << QStringList{"31|end|12|12|"};

    QTest::newRow("list: one-off red on a Sunday marks the Monday")
        << QStringList{"2024/3/10|once|12"} << 2024 << 3 << list
        << QStringList{"10|once|12|12|", "11|振替休日*1|12|12|"};
    // Slot 1 marks Monday the 4th, slot 2 adds M there and slot 3 adds a second mark. Marks are
    // thus interleaved with ordinary entries by slot, not gathered at the start or end of the day.
    QTest::newRow("list: one line per red entry, in table order")
        << QStringList{"2024/3/3|a|12", "2024/3/4|M|9", "9999/3/3|b|12"} << 2024 << 3 << list
        << QStringList{"3|a/b|12|12|", "4|振替休日*1/M/振替休日*3|12|12|"};
    QTest::newRow("list: Sunday the 31st marks nothing")
        << QStringList{"2024/3/31|end|12"} << 2024 << 3 << list << QStringList{"31|end|12|12|"};
    // April 2024 begins on a Monday: March's last Sunday is not looked at.
    QTest::newRow("list: Monday the 1st is never marked") << QStringList{"2024/3/31|end|12", "2024/4/1|mon|0"}
                                                          << 2024 << 4 << list << QStringList{"1|mon|-1|0|"};
    QTest::newRow("list: red on a weekday marks nothing")
        << QStringList{"2024/3/13|wed|12"} << 2024 << 3 << list << QStringList{"13|wed|12|12|"};

    QTest::newRow("alarm: a later one replaces, an empty one does not")
        << QStringList{"2024/3/5|A|0|9:00", "2024/3/5|B|0", "2024/3/5|C|0|10:30", "2024/3/5|D|0"} << 2024 << 3
        << list << QStringList{"5|A/B/C/D|-1|0|10:30"};

    // March 2024 has Tuesdays on the 5th and 12th and Sundays on the 3rd and 10th, so the second
    // ones are the 12th and 10th. The December entry is absent, and the days come out in date
    // order, not in table order.
    QTest::newRow("recurring kinds") << QStringList{"9999/12/25|xmas|0", "9999/99/15|pay|0",
                                                    "9999/99/2tue|club|0", "9999/3/2sun|fair|0"}
                                     << 2024 << 3 << cal
                                     << QStringList{"10|fair|-1|0|", "12|club|-1|0|", "15|pay|-1|0|"};
    QTest::newRow("other year or month of one-offs")
        << QStringList{"2023/3/5|last year|1", "2024/4/5|next month|1"} << 2024 << 3 << cal << QStringList{};
    // The day is not moved to the 30th; an entry whose day does not exist in the month is left
    // out, as with 29 February in the next row.
    QTest::newRow("monthly 31st in a 30-day month")
        << QStringList{"9999/99/31|end|1"} << 2024 << 4 << cal << QStringList{};
    QTest::newRow("yearly 29 Feb, common year")
        << QStringList{"9999/2/29|leap|1"} << 2023 << 2 << cal << QStringList{};
    QTest::newRow("yearly 29 Feb, leap year")
        << QStringList{"9999/2/29|leap|1"} << 2024 << 2 << cal << QStringList{"29|leap|1|1|"};
    // Neither key can be resolved to a day: the first has no date parts and the second ends in an
    // unknown weekday code.
    QTest::newRow("damaged key") << QStringList{"abc|broken|1", "9999/99/2xyz|no weekday|1"} << 2024 << 3
                                 << list << QStringList{};
}

void TestMonthMarks::days()
{
    QFETCH(QStringList, entries);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(SubstitutePolicy, policy);
    QFETCH(QStringList, expected);

    ScheduleTable table = tableOf(entries);
    // Without a holidays argument national days off stay out of the result. The row with an entry
    // on 20 March 2024 depends on this, since that date is Vernal Equinox Day and would otherwise
    // gain a line.
    const MonthMarks marks = MonthMarks::build(table, year, month, policy);
    QCOMPARE(describe(marks), expected);
}

void TestMonthMarks::nationalHolidays_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<SubstitutePolicy>("policy");
    QTest::addColumn<NationalHolidayMarks>("holidays");
    QTest::addColumn<QStringList>("expected");

    const auto cal = SubstitutePolicy::Calendar;
    const auto list = SubstitutePolicy::MonthList;
    const auto shown = NationalHolidayMarks::Shown;
    const auto hidden = NationalHolidayMarks::Hidden;
    const QStringList none;

    // Days off as published: January 2024 (the 1st a Monday), January 2023
    // (the 1st a Sunday), May 2024 (the 5th a Sunday), May 2019 (the
    // enthronement), May 2009, May 1999 (a citizens' day off between two),
    // January 1999 (Coming of Age Day still on the 15th) and January 1967
    // (a Sunday 1st before substitute days existed).
    QTest::newRow("2024-01, empty table")
        << none << 2024 << 1 << cal << shown << QStringList{"1|元日#|12|12|", "8|成人の日#|12|12|"};
    QTest::newRow("2024-01, empty table, hidden") << none << 2024 << 1 << cal << hidden << QStringList{};
    // The table is empty, so the 振替休日 on the 2nd can only come from the holiday computation; hence
    // "#" and not a slot number.
    QTest::newRow("2023-01, the day off brings its own substitute")
        << none << 2023 << 1 << list << shown
        << QStringList{"1|元日#|12|12|", "2|振替休日#|12|12|", "9|成人の日#|12|12|"};
    QTest::newRow("2024-05") << none << 2024 << 5 << cal << shown
                             << QStringList{"3|憲法記念日#|12|12|", "4|みどりの日#|12|12|",
                                            "5|こどもの日#|12|12|", "6|振替休日#|12|12|"};
    // The 2nd is off because it lies between the days off on the 1st and 3rd. The 5th is a Sunday,
    // which brings the substitute on the 6th.
    QTest::newRow("2019-05, ten days off in a row")
        << none << 2019 << 5 << cal << shown
        << QStringList{"1|天皇の即位の日#|12|12|", "2|国民の休日#|12|12|", "3|憲法記念日#|12|12|",
                       "4|みどりの日#|12|12|",     "5|こどもの日#|12|12|", "6|振替休日#|12|12|"};
    // The 3rd is a Sunday, but the Monday and Tuesday after it are days off already, so the
    // substitute moves on to Wednesday the 6th.
    QTest::newRow("2009-05") << none << 2009 << 5 << cal << shown
                             << QStringList{"3|憲法記念日#|12|12|", "4|みどりの日#|12|12|",
                                            "5|こどもの日#|12|12|", "6|振替休日#|12|12|"};
    QTest::newRow("1999-05") << none << 1999 << 5 << cal << shown
                             << QStringList{"3|憲法記念日#|12|12|", "4|国民の休日#|12|12|",
                                            "5|こどもの日#|12|12|"};
    QTest::newRow("1999-01") << none << 1999 << 1 << cal << shown
                             << QStringList{"1|元日#|12|12|", "15|成人の日#|12|12|"};
    QTest::newRow("1967-01, no substitute yet")
        << none << 1967 << 1 << cal << shown << QStringList{"1|元日#|12|12|", "15|成人の日#|12|12|"};
    QTest::newRow("a month without days off")
        << QStringList{"2024/6/5|A|4"} << 2024 << 6 << cal << shown << QStringList{"5|A|4|4|"};
    // The entry sits on 1 January, where a computed 元日 would show as a line ahead of it; the same
    // holds for the 2100 row.
    QTest::newRow("1948: nothing computed")
        << QStringList{"1948/1/1|A|4"} << 1948 << 1 << cal << shown << QStringList{"1|A|4|4|"};
    QTest::newRow("2100: nothing computed")
        << QStringList{"2100/1/1|A|4"} << 2100 << 1 << cal << shown << QStringList{"1|A|4|4|"};

    // The day off leads, the table's lines follow and decide the colours.
    QTest::newRow("entry after the day off recolours the day")
        << QStringList{"2024/1/1|初詣|4"} << 2024 << 1 << cal << shown
        << QStringList{"1|元日#/初詣|4|4|", "8|成人の日#|12|12|"};
    // The computed line leads with 12 and the entry follows with 0: the non-black colour stays 12
    // and the last colour is 0.
    QTest::newRow("black entry after the day off keeps red")
        << QStringList{"9999/1/8|式|0"} << 2024 << 1 << cal << shown
        << QStringList{"1|元日#|12|12|", "8|成人の日#/式|12|0|"};
    QTest::newRow("entry alarm is kept") << QStringList{"2024/1/8|式|0|9:00"} << 2024 << 1 << list << shown
                                         << QStringList{"1|元日#|12|12|", "8|成人の日#/式|12|0|9:00"};

    // A day off typed in by the user is listed once, as the user's entry.
    QTest::newRow("same text on the day is shown once")
        << QStringList{"9999/1/1|元日|12"} << 2024 << 1 << cal << shown
        << QStringList{"1|元日|12|12|", "8|成人の日#|12|12|"};
    // A computed line gives way on equal text alone. Its colour goes with it, so the day reports 9
    // and no trace of 12.
    QTest::newRow("same text in another colour still replaces it")
        << QStringList{"2024/1/1|元日|9"} << 2024 << 1 << cal << shown
        << QStringList{"1|元日|9|9|", "8|成人の日#|12|12|"};
    // Only the computed line is dropped; entries of the table that repeat each other are both
    // kept.
    QTest::newRow("same text twice on the day")
        << QStringList{"2024/1/1|元日|12", "2024/1/1|元日|12"} << 2024 << 1 << cal << shown
        << QStringList{"1|元日/元日|12|12|", "8|成人の日#|12|12|"};
    QTest::newRow("same text on another day is no match")
        << QStringList{"2024/1/2|元日|4"} << 2024 << 1 << cal << shown
        << QStringList{"1|元日#|12|12|", "2|元日|4|4|", "8|成人の日#|12|12|"};
    // The comparison is on the text as written, so another spelling of the same day's name does
    // not replace the computed line.
    QTest::newRow("other text on the day") << QStringList{"2024/1/1|がんじつ|12"} << 2024 << 1 << cal << shown
                                           << QStringList{"1|元日#/がんじつ|12|12|", "8|成人の日#|12|12|"};

    // The substitute rules still follow the table's red entries; where their
    // mark lands on a computed substitute day, the day shows one.
    QTest::newRow("calendar: yearly red 元日 on a Sunday, one 振替休日")
        << QStringList{"9999/1/1|元日|12"} << 2023 << 1 << cal << shown
        << QStringList{"1|元日|12|12|", "2|振替休日*1|12|12|", "9|成人の日#|12|12|"};
    // The mark on the 2nd comes from the yearly red entry and so stays when days off are hidden,
    // while the computed 成人の日 on the 9th goes.
    QTest::newRow("calendar: yearly red 元日 on a Sunday, hidden")
        << QStringList{"9999/1/1|元日|12"} << 2023 << 1 << cal << hidden
        << QStringList{"1|元日|12|12|", "2|振替休日*1|12|12|"};
    // Calendar takes no mark from a one-off entry, so the computed substitute is left on the 2nd
    // and shows as "#". The next row has the same entry under MonthList, where the entry's own
    // mark takes its place as "*1".
    QTest::newRow("calendar: one-off red 元日 on a Sunday marks nothing itself")
        << QStringList{"2023/1/1|元日|12"} << 2023 << 1 << cal << shown
        << QStringList{"1|元日|12|12|", "2|振替休日#|12|12|", "9|成人の日#|12|12|"};
    QTest::newRow("list: one-off red 元日 on a Sunday, one 振替休日")
        << QStringList{"2023/1/1|元日|12"} << 2023 << 1 << list << shown
        << QStringList{"1|元日|12|12|", "2|振替休日*1|12|12|", "9|成人の日#|12|12|"};
    // The names differ, so both lines stay on Sunday the 5th. The entry still marks the Monday,
    // and that mark replaces the computed substitute on the 6th instead of joining it.
    QTest::newRow("calendar: red of another name on a Sunday day off")
        << QStringList{"9999/5/5|端午|12"} << 2024 << 5 << cal << shown
        << QStringList{"3|憲法記念日#|12|12|", "4|みどりの日#|12|12|", "5|こどもの日#/端午|12|12|",
                       "6|振替休日*1|12|12|"};
    QTest::newRow("calendar: red on an ordinary Sunday")
        << QStringList{"9999/1/14|祝|12"} << 2024 << 1 << cal << shown
        << QStringList{"1|元日#|12|12|", "8|成人の日#|12|12|", "14|祝|12|12|", "15|振替休日*1|12|12|"};
    // 1 January 1967 is a Sunday, and under MonthList a red entry there would mark the 2nd. The
    // computed line has the same colour but is no table entry, so the 2nd stays empty.
    QTest::newRow("computed days off mark no Monday")
        << none << 1967 << 1 << list << shown << QStringList{"1|元日#|12|12|", "15|成人の日#|12|12|"};
}

void TestMonthMarks::nationalHolidays()
{
    QFETCH(QStringList, entries);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(SubstitutePolicy, policy);
    QFETCH(NationalHolidayMarks, holidays);
    QFETCH(QStringList, expected);

    ScheduleTable table = tableOf(entries);
    const MonthMarks marks = MonthMarks::build(table, year, month, policy, holidays);
    QCOMPARE(describe(marks), expected);
}

void TestMonthMarks::nationalHolidaysLeaveTableAlone()
{
    const QStringList entries{"9999/1/1|元日|12", "9999/99/2mon|会|0", "2024/1/8|式|4"};
    ScheduleTable hidden = tableOf(entries);
    // Two equal tables are needed because each build rewrites recurring keys; comparing the two
    // results separates the effect of the holidays from that rewriting.
    ScheduleTable shown = tableOf(entries);
    MonthMarks::build(hidden, 2024, 1, SubstitutePolicy::Calendar, NationalHolidayMarks::Hidden);
    MonthMarks::Hooks hooks;
    QList<int> visited;
    hooks.visiting = [&](int index, int count) {
        // A failed QCOMPARE inside a lambda leaves only the lambda. The index is then not
        // recorded, but the test still counts as failed.
        QCOMPARE(count, 3);
        visited << index;
    };
    MonthMarks::build(shown, 2024, 1, SubstitutePolicy::Calendar, NationalHolidayMarks::Shown, hooks);
    QCOMPARE(shown.ScheduleCount(), 3);
    QCOMPARE(dumpTable(shown), dumpTable(hidden));
    // Three entries give four calls, from 0 up to and including the count. Computed days off add
    // no calls of their own.
    QCOMPARE(visited, QList<int>({0, 1, 2, 3}));
}

void TestMonthMarks::monthShape_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    // Weekdays run from 1 for Sunday to 7 for Saturday: 1 March 2024 is a Friday, hence 6.
    QTest::addColumn<int>("firstWeekday");

    QTest::newRow("March 2024") << 2024 << 3 << 31 << 6;
    QTest::newRow("April 2024") << 2024 << 4 << 30 << 2;
    QTest::newRow("February 2024") << 2024 << 2 << 29 << 5;
    QTest::newRow("February 2023") << 2023 << 2 << 28 << 4;
    QTest::newRow("May 1999") << 1999 << 5 << 31 << 7;
    // 1900 is divisible by 100 but not by 400 and has no 29 February; 2000 is divisible by 400 and
    // has one.
    QTest::newRow("February 1900") << 1900 << 2 << 28 << 5;
    QTest::newRow("February 2000") << 2000 << 2 << 29 << 3;
}

void TestMonthMarks::monthShape()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    QFETCH(int, firstWeekday);

    ScheduleTable table = tableOf({});
    const MonthMarks marks = MonthMarks::build(table, year, month, SubstitutePolicy::Calendar);
    QCOMPARE(marks.year(), year);
    QCOMPARE(marks.month(), month);
    QCOMPARE(marks.daysInMonth(), days);
    QCOMPARE(marks.firstWeekday(), firstWeekday);
    // Asking for a day just outside the month is allowed and gives an empty day, here day 0 and,
    // for a month of 31 days, day 32.
    QVERIFY(marks.day(0).isEmpty());
    QVERIFY(marks.day(days + 1).isEmpty());
}

void TestMonthMarks::holidayAndJoinedText()
{
    // Sunday the 10th holds a yearly red entry, so Monday the 11th gets a substitute mark without
    // having an entry itself. The checks below use it as a day whose text and holiday state rest
    // on the mark alone.
    ScheduleTable table = tableOf({"2024/3/5|A|4", "2024/3/5|B|12", "2024/3/6|C|0", "9999/3/10|D|12"});
    const MonthMarks marks = MonthMarks::build(table, 2024, 3, SubstitutePolicy::Calendar);
    QCOMPARE(marks.day(5).joinedText(u" : "), u"A : B"_s);
    QCOMPARE(marks.day(11).joinedText(u"\r\n"), u"振替休日"_s);
    QCOMPARE(marks.day(7).joinedText(u" : "), QString());
    QVERIFY(marks.day(5).hasHoliday());
    QVERIFY(!marks.day(6).hasHoliday());
    QVERIFY(marks.day(11).hasHoliday());
}

void TestMonthMarks::writesRecurringKeysBack()
{
    ScheduleTable table = tableOf({"9999/12/25|xmas|0", "9999/99/15|pay|0", "9999/99/2tue|club|0",
                                   "9999/99/31|end|0", "2023/4/5|old|0"});
    MonthMarks::build(table, 2024, 4, SubstitutePolicy::MonthList);
    // Recurring keys are rewritten even when they place nothing: xmas takes the year although it
    // is not April, and the 31st becomes 2024/4/31, which is no date. The Y and M flags stay set,
    // so the entries go on recurring although 9999 and 99 are gone from the key. The one-off key
    // is unchanged.
    QCOMPARE(dumpTable(table),
             QStringList({"2024/12/25|Y||0|0|xmas|0|", "2024/4/15|Y|M|0|0|pay|0|", "2024/4/9|Y|M|2|3|club|0|",
                          "2024/4/31|Y|M|0|0|end|0|", "2023/4/5|||0|0|old|0|"}));
}

void TestMonthMarks::monthThatNamesNoDateLeavesTableAlone()
{
    for (const auto &[year, month] :
         {std::pair{2024, 0}, std::pair{2024, 13}, std::pair{0, 5}, std::pair{10000, 5}}) {
        // A fresh table each round keeps the stored 9999 in the keys, so a rewrite for the
        // rejected month would show up in the comparison with before.
        ScheduleTable table = tableOf({"9999/12/25|xmas|0", "9999/99/15|pay|0"});
        const QStringList before = dumpTable(table);
        const MonthMarks marks = MonthMarks::build(table, year, month, SubstitutePolicy::Calendar);
        QCOMPARE(marks.daysInMonth(), 0);
        QCOMPARE(marks.firstWeekday(), 0);
        QVERIFY(marks.day(15).isEmpty());
        QCOMPARE(dumpTable(table), before);
    }
}

void TestMonthMarks::hooksSeeEverySlotAndEveryPlacedEntry()
{
    ScheduleTable table = tableOf({"2024/3/5|A|0", "2024/4/5|other month|0", "2024/3/6|B|0", "2024/3/7|C|0"});
    // The removed entry's slot stays in the table: count is still 4 and the slot is still visited,
    // but it places nothing. Of the other three, one belongs to April, which leaves two placed
    // entries.
    table.remove(3);
    QList<int> visited;
    int placed = 0;
    MonthMarks::Hooks hooks;
    hooks.visiting = [&](int index, int count) {
        QCOMPARE(count, 4);
        visited << index;
    };
    hooks.placed = [&] { ++placed; };
    MonthMarks::build(table, 2024, 3, SubstitutePolicy::Calendar, hooks);
    QCOMPARE(visited, QList<int>({0, 1, 2, 3, 4}));
    QCOMPARE(placed, 2);

    ScheduleTable empty = tableOf({});
    visited.clear();
    MonthMarks::build(empty, 2024, 3, SubstitutePolicy::Calendar, hooks);
    // An empty table makes no call at all, not even the one for 0, so a hook cannot rely on being
    // called once per build.
    QVERIFY(visited.isEmpty());
}

void TestMonthMarks::hookMayGrowOrEmptyTheTable()
{
    ScheduleTable table = tableOf({"2024/3/5|A|0", "2024/3/6|B|0", "2024/3/7|C|0"});
    MonthMarks::Hooks grow;
    // Thousands of appends move the table's storage under the walk.
    grow.placed = [&table] {
        // The entry is copied by value before the loop, because an append may move the storage
        // that a reference into the table would point to.
        const ScheduleEntry copy = table.at(1);
        for (int n = 0; n < 2000; ++n)
            table.append(copy);
    };
    const MonthMarks grown = MonthMarks::build(table, 2024, 3, SubstitutePolicy::Calendar, grow);
    // Each of the three placements appends 2000 copies of A, all dated 5 March. The 5th still
    // shows A once, so the walk covers the slots present when it began and not those added by a
    // hook.
    QCOMPARE(describe(grown), QStringList({"5|A|-1|0|", "6|B|-1|0|", "7|C|-1|0|"}));

    ScheduleTable shrinking = tableOf({"2024/3/5|A|0", "2024/3/6|B|0", "2024/3/7|C|0"});
    MonthMarks::Hooks empty;
    empty.placed = [&shrinking] { shrinking.resetToEmpty(); };
    const MonthMarks emptied = MonthMarks::build(shrinking, 2024, 3, SubstitutePolicy::Calendar, empty);
    // The hook empties the table after A is placed. The walk ends there without reading slots that
    // are gone, and the line already made for A stays in the result.
    QCOMPARE(describe(emptied), QStringList({"5|A|-1|0|"}));
}

// The checks compare values and open no window, so the guiless main, with its QCoreApplication, is
// enough.
QTEST_GUILESS_MAIN(TestMonthMarks)
#include "tst_monthmarks.moc"

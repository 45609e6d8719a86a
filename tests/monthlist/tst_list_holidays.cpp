// Japan's national days off in the month list: with the switch on each day
// off of the month is a pink row whose first line is its name, before the
// user's own entries; with it off the list is the schedule's alone.
#include "ListFixture.h"

using namespace Qt::StringLiterals;
using namespace TestEntries;
using namespace ListColors;

namespace {

// The expected look of one day, also used as the actual one, so a single comparison covers text
// and colours. The day is a field too, which lets a failure message name the row.
struct RowLook
{
    int day;
    QString text;
    QColor back;
    QColor marks; // date, weekday and alarm text
    QColor schedule;

    friend bool operator==(const RowLook &, const RowLook &) = default;
};

using Entries = QList<ScheduleEntry>;
using RowLooks = QList<RowLook>;

RowLook lookOf(const ListFixture &f, int d)
{
    const ListRow &row = f.row(d);
    return RowLook{d, row.schedule()->text(), row.schedule()->background(), row.date()->foreground(),
                   row.schedule()->foreground()};
}

// Every row as one text, heights and tops too, so a whole list compares.
// An empty cell's text colour shows nowhere, and a refill leaves the schedule
// cell's as the last entry there set it, so it is not part of the look.
QStringList listLook(const ListFixture &f)
{
    // One string per listed day and a last one for the panel. Tops and heights are included
    // because a leftover line would shift the later rows even if its text were gone.
    QStringList rows;
    for (int d = 1; d <= f.form()->listedDays(); ++d) {
        const ListRow &row = f.row(d);
        QStringList cells;
        for (ListCell *cell : row.cells()) {
            // A cell without text contributes an empty colour. Otherwise a refilled list could
            // differ from a fresh one in a colour that nobody can see.
            const QString colour = cell->text().isEmpty() ? QString() : cell->foreground().name();
            cells << cell->text() + u' ' + cell->background().name() + u' ' + colour;
        }
        rows << u"%1 top %2 height %3: %4"_s.arg(d).arg(row.top()).arg(row.height()).arg(cells.join(u" | "));
    }
    rows << u"pic %1 scroll %2"_s.arg(f.listPicHeight()).arg(f.scrollMaximum());
    return rows;
}

// Must run before open: it only sets the switch and fills the table, and the list takes both up
// when it is filled.
void fill(ListFixture &f, bool holidays, const Entries &entries)
{
    f.state.settings.NationalHolidays = holidays;
    for (const ScheduleEntry &e : entries)
        f.add(e);
}

} // namespace

Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(RowLooks)

namespace QTest {
// QCOMPARE uses this to print both sides when they differ. QTest frees the result with delete[],
// hence qstrdup. The four strings go into one arg call, so a percent sign followed by a digit in
// an entry's text is not taken for a placeholder.
template <> char *toString(const RowLook &look)
{
    return qstrdup(qPrintable(u"%1 '%2' back %3 marks %4 text %5"_s.arg(look.day).arg(
        look.text, look.back.name(), look.marks.name(), look.schedule.name())));
}
} // namespace QTest

class TestListHolidays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void daysOff_data();
    void daysOff();
    void rowsGrowByTheDayOffLine();
    void switchingBackRestoresTheList_data();
    void switchingBackRestoresTheList();
};

void TestListHolidays::daysOff_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("holidays");
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<RowLooks>("looks"); // the rows with text, and the days named with no text

    const Entries none;
    // January 2024 begins on a Monday, January 2023 on a Sunday, May 2024 on
    // a Wednesday (the 4th a Saturday), May 2019 on a Wednesday.
    QTest::newRow("January 2024, on") << 2024 << 1 << true << none
                                      << RowLooks{{1, u"元日"_s, SundayTint, LightRed, LightRed},
                                                  {2, QString(), WeekdayTint, Black, Black},
                                                  {8, u"成人の日"_s, SundayTint, LightRed, LightRed}};
    QTest::newRow("January 2024, off")
        << 2024 << 1 << false << none
        << RowLooks{{1, QString(), WeekdayTint, Black, Black}, {8, QString(), WeekdayTint, Black, Black}};
    // 1 January 2023 is a Sunday, so its day off carries over to Monday the 2nd. The second Monday
    // is then the 9th, against the 8th in 2024, where the 1st is itself a Monday.
    QTest::newRow("January 2023, on") << 2023 << 1 << true << none
                                      << RowLooks{{1, u"元日"_s, SundayTint, LightRed, LightRed},
                                                  {2, u"振替休日"_s, SundayTint, LightRed, LightRed},
                                                  {9, u"成人の日"_s, SundayTint, LightRed, LightRed}};
    QTest::newRow("May 2024, on") << 2024 << 5 << true << none
                                  << RowLooks{{3, u"憲法記念日"_s, SundayTint, LightRed, LightRed},
                                              {4, u"みどりの日"_s, SundayTint, LightRed, LightRed},
                                              {5, u"こどもの日"_s, SundayTint, LightRed, LightRed},
                                              {6, u"振替休日"_s, SundayTint, LightRed, LightRed},
                                              {7, QString(), WeekdayTint, Black, Black}};
    // The 4th is an ordinary Saturday with the switch off: light blue marks, but black for the
    // schedule cell, whose text colour does not follow the weekday.
    QTest::newRow("May 2024, off") << 2024 << 5 << false << none
                                   << RowLooks{{3, QString(), WeekdayTint, Black, Black},
                                               {4, QString(), SaturdayTint, LightBlue, Black},
                                               {6, QString(), WeekdayTint, Black, Black}};
    // The 2nd is off only because it lies between two days off, the 1st and the 3rd. The 5th is a
    // Sunday, which makes the 6th its substitute, so six days in a row are pink.
    QTest::newRow("May 2019, on") << 2019 << 5 << true << none
                                  << RowLooks{{1, u"天皇の即位の日"_s, SundayTint, LightRed, LightRed},
                                              {2, u"国民の休日"_s, SundayTint, LightRed, LightRed},
                                              {3, u"憲法記念日"_s, SundayTint, LightRed, LightRed},
                                              {4, u"みどりの日"_s, SundayTint, LightRed, LightRed},
                                              {5, u"こどもの日"_s, SundayTint, LightRed, LightRed},
                                              {6, u"振替休日"_s, SundayTint, LightRed, LightRed},
                                              {7, QString(), WeekdayTint, Black, Black}};
    // The switch is on, yet 1 January stays a plain weekday: a year without computed days off
    // lists like any month with the switch off.
    QTest::newRow("January 2100, on: nothing computed")
        << 2100 << 1 << true << none << RowLooks{{1, QString(), WeekdayTint, Black, Black}};

    // The name of the day off comes first in red, then the entry in colour 9 turns the whole
    // schedule cell light blue. The tint and the marks stay those of the holiday.
    QTest::newRow("an entry after the day off takes the text colour")
        << 2024 << 1 << true << Entries{oneOff(u"2024/1/1"_s, u"初詣"_s, 9, u"6:0"_s)}
        << RowLooks{{1, u"元日\r\n初詣"_s, SundayTint, LightRed, LightBlue}};
    QTest::newRow("an entry, off") << 2024 << 1 << false << Entries{oneOff(u"2024/1/1"_s, u"初詣"_s, 9)}
                                   << RowLooks{{1, u"初詣"_s, WeekdayTint, Black, LightBlue}};

    // A day off the user typed in shows once, and so does its Monday.
    QTest::newRow("user's red 元日 on a Sunday, on")
        << 2023 << 1 << true << Entries{oneOff(u"2023/1/1"_s, u"元日"_s, 12)}
        << RowLooks{{1, u"元日"_s, SundayTint, LightRed, LightRed},
                    {2, u"振替休日"_s, SundayTint, LightRed, LightRed},
                    {9, u"成人の日"_s, SundayTint, LightRed, LightRed}};
    // The yearly entry is matched by the date it falls on in 2024, so 元日 is not doubled here
    // either. The 1st is a Monday, and the 2nd gets no substitute line.
    QTest::newRow("user's yearly red 元日 on a Monday, on")
        << 2024 << 1 << true << Entries{yearly(u"9999/1/1"_s, u"元日"_s, 12)}
        << RowLooks{{1, u"元日"_s, SundayTint, LightRed, LightRed},
                    {2, QString(), WeekdayTint, Black, Black}};
    // With the switch off the user's red Sunday still marks its Monday, by the schedule's own
    // rule. The 9th shows that no computed day off is left.
    QTest::newRow("user's red 元日 on a Sunday, off")
        << 2023 << 1 << false << Entries{oneOff(u"2023/1/1"_s, u"元日"_s, 12)}
        << RowLooks{{1, u"元日"_s, SundayTint, LightRed, LightRed},
                    {2, u"振替休日"_s, SundayTint, LightRed, LightRed},
                    {9, QString(), WeekdayTint, Black, Black}};
    // Another name is not a duplicate, so the 5th has two lines. Monday still gets a single 振替休日,
    // although both the day off and the red entry call for one.
    QTest::newRow("user's red day of another name on a Sunday day off")
        << 2024 << 5 << true << Entries{oneOff(u"2024/5/5"_s, u"端午"_s, 12)}
        << RowLooks{{5, u"こどもの日\r\n端午"_s, SundayTint, LightRed, LightRed},
                    {6, u"振替休日"_s, SundayTint, LightRed, LightRed}};
}

void TestListHolidays::daysOff()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, holidays);
    QFETCH(Entries, entries);
    QFETCH(RowLooks, looks);

    ListFixture f;
    fill(f, holidays, entries);
    f.open(year, month);
    for (const RowLook &look : looks) {
        QCOMPARE(lookOf(f, look.day), look);
        QCOMPARE(f.row(look.day).day()->foreground(), look.marks);
        // The height follows from the text: two lines joined by one break need twice the line
        // height, and a day without text needs one.
        QCOMPARE(f.height(look.day), f.line() * (1 + int(look.text.count(u'\r'))));
    }
    // Days off are listed without being added to the table, which still holds just the user's
    // entries.
    QCOMPARE(f.state.table.ScheduleCount(), int(entries.size()));
}

// The line of a day off takes room just as an entry does. With a 220 line row 9 starts at -17 +
// 1624 + 220 = 1827, and the panel is 6496 + 220 = 6716 high.
void TestListHolidays::rowsGrowByTheDayOffLine()
{
    ListFixture f;
    fill(f, true, {oneOff(u"2024/1/8"_s, u"式"_s, 0, u"10:0"_s)});
    f.open(2024, 1);
    QCOMPARE(f.scheduleText(8), u"成人の日\r\n式"_s);
    QCOMPARE(f.row(8).alarm()->text(), u"10:0"_s);
    QCOMPARE(f.height(8), 2 * f.line());
    QCOMPARE(f.top(9), -17 + f.pitch() * 8 + f.line());
    QCOMPARE(f.listPicHeight(), f.pitch() * 32 + f.line());
}

void TestListHolidays::switchingBackRestoresTheList_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<Entries>("entries");

    // Covers both ways an entry meets a day off: on the 1st the names match and merge into one
    // line, on the 9th 式 goes below 成人の日.
    QTest::newRow("January 2023, user's 元日")
        << 2023 << 1 << Entries{oneOff(u"2023/1/1"_s, u"元日"_s, 12), oneOff(u"2023/1/9"_s, u"式"_s, 9)};
    QTest::newRow("May 2024") << 2024 << 5 << Entries{oneOff(u"2024/5/6"_s, u"会議"_s, 0, u"9:0"_s)};
}

void TestListHolidays::switchingBackRestoresTheList()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(Entries, entries);

    // Each setting as a list opened afresh with it shows it.
    ListFixture off;
    fill(off, false, entries);
    off.open(year, month);
    ListFixture on;
    fill(on, true, entries);
    on.open(year, month);
    // Without a difference between the two references, the comparisons below would pass even if
    // the switch did nothing.
    QVERIFY(listLook(on) != listLook(off));

    ListFixture f;
    fill(f, true, entries);
    f.open(year, month);
    QCOMPARE(listLook(f), listLook(on));
    // Only the switch changes between the fills; the table and the form are kept. Going off and on
    // again shows that neither direction leaves lines, tints or heights behind.
    f.state.settings.NationalHolidays = false;
    f.list.FillMonthList();
    QCOMPARE(listLook(f), listLook(off));
    f.state.settings.NationalHolidays = true;
    f.list.FillMonthList();
    QCOMPARE(listLook(f), listLook(on));
}

QTEST_MAIN(TestListHolidays)
#include "tst_list_holidays.moc"

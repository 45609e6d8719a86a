// Japan's national days off on the grid: with the switch on each day off of
// the month is a red day whose tool tip begins with its name, before the
// user's own entries; with it off the grid is the schedule's alone.
#include "CalendarTestSupport.h"

#include "app/AppState.h"
#include "schedule/DateRules.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace CalendarTest;
using namespace Qt::StringLiterals;

// Draws real months and compares each day cell's tool tip and text colour with what the row
// expects, and compares whole grids when the switch is turned in a running calendar.
class TestCalendarHolidays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void daysOff_data();
    void daysOff();
    void switchingBackRestoresTheGrid_data();
    void switchingBackRestoresTheGrid();

private:
    static std::unique_ptr<AppState> freshState(bool holidays, const Entries &entries);

    FakeDesktop m_desktop;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<CalendarFrm> m_calendar;
};

// Gives a state that depends on nothing but the two arguments. The three column colours are set to
// the known values of the test support, so that a cell without a day off can be compared with its
// column's colour.
std::unique_ptr<AppState> TestCalendarHolidays::freshState(bool holidays, const Entries &entries)
{
    auto state = std::make_unique<AppState>();
    state->settings.SundayColor = Sunday;
    state->settings.SaturdayColor = Saturday;
    state->settings.WeekdaysColor = Weekday;
    state->settings.NationalHolidays = holidays;
    // Emptied before the entries go in, so the table holds the given entries and no others.
    state->table.resetToEmpty();
    for (const ScheduleEntry &e : entries)
        state->table.append(e);
    return state;
}

void TestCalendarHolidays::init()
{
    m_desktop.readable = false;
}

void TestCalendarHolidays::cleanup()
{
    // The calendar goes first, as it was built on the state and reads its settings while drawing.
    m_calendar.reset();
    m_state.reset();
}

// A look is a day, its whole tool tip and a palette index. Only days that differ from a plain cell
// are listed; the others are checked too, for an empty tip and their column's colour.
void TestCalendarHolidays::daysOff_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<bool>("holidays");
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<DayLooks>("looks");

    // Days off as published for each month.
    QTest::newRow("January 2024, on")
        << u"2024/1/01"_s << true << Entries{} << DayLooks{{1, u"元日"_s, 12}, {8, u"成人の日"_s, 12}};
    QTest::newRow("January 2024, off") << u"2024/1/01"_s << false << Entries{} << DayLooks{};
    QTest::newRow("January 2023, on: the Sunday 1st brings Monday off")
        << u"2023/1/01"_s << true << Entries{}
        << DayLooks{{1, u"元日"_s, 12}, {2, u"振替休日"_s, 12}, {9, u"成人の日"_s, 12}};
    // A fixed date in 1999, whereas the rows for 2023 and 2024 have the second Monday, the 9th and
    // the 8th.
    QTest::newRow("January 1999, on: Coming of Age Day on the 15th")
        << u"1999/1/01"_s << true << Entries{} << DayLooks{{1, u"元日"_s, 12}, {15, u"成人の日"_s, 12}};
    // Two rules in one month: the 2nd is off because it lies between two days off, and the 6th
    // because the 5th is a Sunday.
    QTest::newRow("May 2019, on") << u"2019/5/01"_s << true << Entries{}
                                  << DayLooks{{1, u"天皇の即位の日"_s, 12}, {2, u"国民の休日"_s, 12},
                                              {3, u"憲法記念日"_s, 12},     {4, u"みどりの日"_s, 12},
                                              {5, u"こどもの日"_s, 12},     {6, u"振替休日"_s, 12}};
    QTest::newRow("May 2024, on") << u"2024/5/01"_s << true << Entries{}
                                  << DayLooks{{3, u"憲法記念日"_s, 12},
                                              {4, u"みどりの日"_s, 12},
                                              {5, u"こどもの日"_s, 12},
                                              {6, u"振替休日"_s, 12}};
    QTest::newRow("May 2024, off") << u"2024/5/01"_s << false << Entries{} << DayLooks{};
    QTest::newRow("May 1999, on: a citizens' day off between two")
        << u"1999/5/01"_s << true << Entries{}
        << DayLooks{{3, u"憲法記念日"_s, 12}, {4, u"国民の休日"_s, 12}, {5, u"こどもの日"_s, 12}};
    // An empty list is a strict expectation here: even 1 January must look like an ordinary day.
    QTest::newRow("January 2100, on: nothing computed") << u"2100/1/01"_s << true << Entries{} << DayLooks{};

    // The user's entries follow the day off and keep their colours.
    QTest::newRow("an entry after the day off, on")
        << u"2024/1/01"_s << true << Entries{oneOff(u"2024/1/1"_s, u"初詣"_s, 9)}
        << DayLooks{{1, u"元日 : 初詣"_s, 9}, {8, u"成人の日"_s, 12}};
    // With the switch off the same entry stands alone, without the name and the " : " in front;
    // its colour 9 is the same in both rows.
    QTest::newRow("an entry after the day off, off")
        << u"2024/1/01"_s << false << Entries{oneOff(u"2024/1/1"_s, u"初詣"_s, 9)}
        << DayLooks{{1, u"初詣"_s, 9}};
    // Colour 0 does not replace the red of the day off, unlike the 9 in the rows above, so the 4th
    // stays at 12 although its tip has grown.
    QTest::newRow("a black entry keeps the day red")
        << u"2024/5/01"_s << true << Entries{oneOff(u"2024/5/4"_s, u"散歩"_s, 0)}
        << DayLooks{{3, u"憲法記念日"_s, 12},
                    {4, u"みどりの日 : 散歩"_s, 12},
                    {5, u"こどもの日"_s, 12},
                    {6, u"振替休日"_s, 12}};

    // A day off the user typed in shows once, and so does its Monday.
    QTest::newRow("user's red 元日 on a Monday, on")
        << u"2024/1/01"_s << true << Entries{yearly(u"9999/1/1"_s, u"元日"_s, 12)}
        << DayLooks{{1, u"元日"_s, 12}, {8, u"成人の日"_s, 12}};
    // The 1st must read 元日 and not 元日 : 元日, and the Monday after it must not be named twice,
    // although both the entry and the computed day off call for it.
    QTest::newRow("user's red 元日 on a Sunday, on")
        << u"2023/1/01"_s << true << Entries{yearly(u"9999/1/1"_s, u"元日"_s, 12)}
        << DayLooks{{1, u"元日"_s, 12}, {2, u"振替休日"_s, 12}, {9, u"成人の日"_s, 12}};
    // The 2nd is still off with the switch off: a red yearly entry on a Sunday brings its own
    // 振替休日. The 9th is missing, as nothing in the table stands for it.
    QTest::newRow("user's red 元日 on a Sunday, off")
        << u"2023/1/01"_s << false << Entries{yearly(u"9999/1/1"_s, u"元日"_s, 12)}
        << DayLooks{{1, u"元日"_s, 12}, {2, u"振替休日"_s, 12}};
    // The names differ, so both are shown, the computed one first. The 6th follows from either of
    // them and still appears once.
    QTest::newRow("user's red day of another name on a Sunday day off")
        << u"2024/5/01"_s << true << Entries{yearly(u"9999/5/5"_s, u"端午"_s, 12)}
        << DayLooks{{3, u"憲法記念日"_s, 12},
                    {4, u"みどりの日"_s, 12},
                    {5, u"こどもの日 : 端午"_s, 12},
                    {6, u"振替休日"_s, 12}};
}

void TestCalendarHolidays::daysOff()
{
    QFETCH(QString, month);
    QFETCH(bool, holidays);
    QFETCH(Entries, entries);
    QFETCH(DayLooks, looks);

    m_state = freshState(holidays, entries);
    m_calendar = makeCalendar(*m_state, m_desktop);
    // Drawn twice: a second draw must not add to the first one's tool tips.
    m_calendar->DrawCalendarMonth(month);
    m_calendar->DrawCalendarMonth(month);

    const DateRules::KeyParts parts = DateRules::readParts(month);
    // The title and the weekday names take cells 0 to 7. January 2024 begins on a Monday, weekday
    // number 2, so the 1st lies in cell 9 and cell 16 is day 8.
    const int firstCell = 7 + DateRules::weekdayNumber(QDate(parts.year, parts.month, 1));
    for (int n = MonthGrid::FirstDayCell; n < MonthGrid::CellCount; ++n) {
        // Gives 0 or less before the 1st and numbers past the month's end after it. No look has
        // such a day, so those cells must have no tip and the plain column colour.
        const int day = n - firstCell + 1;
        QString tip;
        QColor colour = columnColour(n);
        for (const DayLook &look : looks) {
            if (look.day == day) {
                tip = look.tip;
                // A negative index leaves the column's colour in place, for a day that differs
                // only in its tip.
                colour = look.colour >= 0 ? PaletteColours[look.colour] : colour;
            }
        }
        const QLabel *label = textLabel(*m_calendar, n);
        QVERIFY2(label->toolTip() == tip, qPrintable(u"day %1: '%2'"_s.arg(day).arg(label->toolTip())));
        QVERIFY2(
            label->palette().color(QPalette::WindowText) == colour,
            qPrintable(u"day %1: %2"_s.arg(day).arg(label->palette().color(QPalette::WindowText).name())));
    }
    // The days off live in the drawing only.
    QCOMPARE(m_state->table.ScheduleCount(), int(entries.size()));
}

void TestCalendarHolidays::switchingBackRestoresTheGrid_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<Entries>("entries");

    QTest::newRow("January 2023, no entries") << u"2023/1/01"_s << Entries{};
    // The entries lie on the days off themselves, the 1st and the 9th, so names and entries must
    // be joined and separated again without loss.
    QTest::newRow("January 2023, user's 元日")
        << u"2023/1/01"_s << Entries{yearly(u"9999/1/1"_s, u"元日"_s, 12), oneOff(u"2023/1/9"_s, u"式"_s, 9)};
    // The entry is on the 6th, the Monday given for Sunday the 5th, and has the colour that leaves
    // a day off red.
    QTest::newRow("May 2024") << u"2024/5/01"_s << Entries{oneOff(u"2024/5/6"_s, u"会議"_s, 0)};
}

void TestCalendarHolidays::switchingBackRestoresTheGrid()
{
    QFETCH(QString, month);
    QFETCH(Entries, entries);

    // Each setting as a calendar drawn afresh with it shows it.
    const std::unique_ptr<AppState> offState = freshState(false, entries);
    // Each state is declared ahead of its calendar, so at the end of the test the calendar is
    // destroyed first.
    std::unique_ptr<CalendarFrm> off = makeCalendar(*offState, m_desktop);
    off->DrawCalendarMonth(month);
    const std::unique_ptr<AppState> onState = freshState(true, entries);
    std::unique_ptr<CalendarFrm> on = makeCalendar(*onState, m_desktop);
    on->DrawCalendarMonth(month);
    // Makes sure the two patterns differ; if they looked alike, the comparisons below would hold
    // even if the switch did nothing.
    QVERIFY(gridLook(*on) != gridLook(*off));

    // A single calendar goes from on to off and on again. Anything a drawing left behind in a tool
    // tip or colour would set it apart from the fresh ones.
    m_state = freshState(true, entries);
    m_calendar = makeCalendar(*m_state, m_desktop);
    m_calendar->DrawCalendarMonth(month);
    QCOMPARE(gridLook(*m_calendar), gridLook(*on));
    // Changed in the state only; the calendar picks it up with the drawing that follows.
    m_state->settings.NationalHolidays = false;
    m_calendar->DrawCalendarMonth(month);
    QCOMPARE(gridLook(*m_calendar), gridLook(*off));
    m_state->settings.NationalHolidays = true;
    m_calendar->DrawCalendarMonth(month);
    QCOMPARE(gridLook(*m_calendar), gridLook(*on));
}

QTEST_MAIN(TestCalendarHolidays)
#include "tst_calendar_holidays.moc"

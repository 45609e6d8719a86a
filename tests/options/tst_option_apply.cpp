// Applying the options dialog's state: what reaches the settings, and what
// the calendar is asked to do, in which order.
#include "FakeCalendarAppearance.h"
#include "support/FakeCalendarControl.h"

#include "app/AppState.h"
#include "options/OptionApply.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Both values lie above the largest qint32, so the cast makes them negative: Desktop appears in
// the log as -2147483647. The expected lines format the same constants and so match.
constexpr qint32 Desktop = qint32(0x80000001u);
constexpr qint32 WindowBackground = qint32(0x80000005u);

// Holds the settings, the doubles and one shared log for a single apply. Since both doubles write
// to the same list, the order between a calendar draw and an appearance call can be checked too.
struct ApplyWorld
{
    QStringList log;
    AppState state;
    FakeCalendarControl calendar{state, log};
    FakeCalendarAppearance appearance{state.settings, log};

    // The month is what a redraw names in the log, as in "draw 2024/5/01".
    ApplyWorld() { state.DisplayedMonth = u"2024/5/01"_s; }

    // The dialog's state as loaded from the default settings.
    PendingOptions unchanged() const
    {
        const Settings &s = state.settings;
        // transparency and colorsChanged are not set below and keep the defaults of
        // PendingOptions. A test that depends on either being true sets it itself.
        PendingOptions p;
        p.desktopBackground = true;
        p.backgroundColor = s.CalendarBackColor;
        // The position decides the meaning: weekdays, Saturday, Sunday, year, shadow, cursor. The
        // numbered colours in the tests rely on this order.
        p.colors = {s.WeekdaysColor, s.SaturdayColor, s.SundayColor,
                    s.YearColor,     s.ShadowColor,   s.CursorColor};
        p.boxColor = s.BoxColor;
        p.calendarBox = s.CalendarBox;
        p.monthIcon = s.MonthIcon;
        p.showTitle = s.ShowTitle;
        p.bottomView = s.BottomView;
        p.titleFont = {s.FontName, double(s.FontSize), s.FontItalic, s.FontBold};
        p.dayFont = {s.DayFontName, double(s.DayFontSize), s.DayFontItalic, s.DayFontBold};
        return p;
    }
    void apply(const PendingOptions &p) { OptionApply::apply(p, state, calendar, appearance); }
};

} // namespace

// Each test builds its own ApplyWorld, so no settings or log lines carry over. A slot ending in
// _data supplies the rows for the slot of the same name.
class TestOptionApply : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unchangedColoursStayAndNothingIsRedrawn();
    void changedColoursAreCopiedAndDrawn();
    void backgroundAndFrame_data();
    void backgroundAndFrame();
    void switchesAreStored();
    void fontsAreSetWhereTheyDiffer();
    void fontSizesRoundHalfToEven_data();
    void fontSizesRoundHalfToEven();
};

void TestOptionApply::unchangedColoursStayAndNothingIsRedrawn()
{
    ApplyWorld world;
    const Settings before = world.state.settings;
    PendingOptions p = world.unchanged();
    // Buttons that show other colours are not read without a colour pick.
    p.colors = {1, 2, 3, 4, 5, 6};
    p.boxColor = 7;
    world.apply(p);

    // The whole log is compared, so a draw, a title or shadow colour, or a font call would fail
    // the test as surely as a missing line.
    QCOMPARE(world.log, QStringList({u"background %1"_s.arg(Desktop), u"mark"_s, u"icons shown"_s}));
    QCOMPARE(world.state.settings, before);
}

void TestOptionApply::changedColoursAreCopiedAndDrawn()
{
    ApplyWorld world;
    PendingOptions p = world.unchanged();
    p.colorsChanged = true;
    p.desktopBackground = false;
    p.backgroundColor = 0x203040;
    // Every colour gets a different value, so two that were swapped on the way to the settings
    // would show up below.
    p.colors = {0x010101, 0x020202, 0x030303, 0x040404, 0x050505, 0x060606};
    p.boxColor = 0x070707;
    world.apply(p);

    const Settings &s = world.state.settings;
    QCOMPARE(s.CalendarBackColor, 0x203040);
    QCOMPARE(s.WeekdaysColor, 0x010101);
    QCOMPARE(s.SaturdayColor, 0x020202);
    QCOMPARE(s.SundayColor, 0x030303);
    QCOMPARE(s.YearColor, 0x040404);
    QCOMPARE(s.ShadowColor, 0x050505);
    QCOMPARE(s.CursorColor, 0x060606);
    QCOMPARE(s.BoxColor, 0x070707);
    // The redraw comes after the settings took the colours; the title and
    // the shadows, which a draw does not colour, follow it.
    QCOMPARE(world.log, QStringList({u"background %1"_s.arg(0x203040), u"draw 2024/5/01"_s,
                                     u"title colour %1"_s.arg(0x040404), u"shadow colour %1"_s.arg(0x050505),
                                     u"background %1"_s.arg(0x203040), u"mark"_s, u"icons shown"_s}));
}

// Covers all four combinations of the two switches. A desktop copy takes the place of the
// background line, the frame comes after either one and only when switched on, and the mark
// follows.
void TestOptionApply::backgroundAndFrame_data()
{
    QTest::addColumn<bool>("transparency");
    QTest::addColumn<bool>("calendarBox");
    QTest::addColumn<QStringList>("calls");

    const QString plain = u"background %1"_s.arg(Desktop);
    QTest::newRow("plain, no frame") << false << false << QStringList{plain, u"mark"_s};
    QTest::newRow("plain, frame") << false << true << QStringList{plain, u"frame"_s, u"mark"_s};
    QTest::newRow("desktop copy, no frame") << true << false << QStringList{u"copy desktop"_s, u"mark"_s};
    QTest::newRow("desktop copy, frame")
        << true << true << QStringList{u"copy desktop"_s, u"frame"_s, u"mark"_s};
}

void TestOptionApply::backgroundAndFrame()
{
    QFETCH(bool, transparency);
    QFETCH(bool, calendarBox);
    QFETCH(QStringList, calls);

    ApplyWorld world;
    // Both settings start as the opposite of what the row asks for, so a switch that was never
    // stored cannot pass by already having the right value.
    world.state.settings.Transparency = !transparency;
    world.state.settings.CalendarBox = !calendarBox;
    PendingOptions p = world.unchanged();
    p.transparency = transparency;
    p.calendarBox = calendarBox;
    // Starts with the wrong value on purpose. In a row with a desktop copy and a frame it is
    // false, and only the hook, run during the copy with the new setting in place, can make it
    // true.
    bool boxDuringCopy = !calendarBox;
    world.appearance.duringCopy = [&] { boxDuringCopy = world.state.settings.CalendarBox; };
    world.apply(p);

    // The icons line is the same for every row, so it is added here rather than in the table.
    QCOMPARE(world.log, calls + QStringList{u"icons shown"_s});
    QCOMPARE(world.state.settings.Transparency, transparency);
    QCOMPARE(world.state.settings.CalendarBox, calendarBox);
    // The copy draws the frame by the switch as it now stands.
    if (transparency)
        QCOMPARE(boxDuringCopy, calendarBox);
}

void TestOptionApply::switchesAreStored()
{
    ApplyWorld world;
    PendingOptions p = world.unchanged();
    p.monthIcon = false;
    p.showTitle = false;
    p.bottomView = true;
    p.desktopBackground = false;
    p.backgroundColor = WindowBackground;
    world.apply(p);

    const Settings &s = world.state.settings;
    QVERIFY(!s.MonthIcon);
    QVERIFY(!s.ShowTitle);
    QVERIFY(s.BottomView);
    // Without a colour pick the background still follows the option chosen.
    QCOMPARE(s.CalendarBackColor, WindowBackground);
    // Only the presence of these lines is checked; the tests that compare the whole log cover the
    // order.
    QVERIFY(world.log.contains(u"icons hidden"_s));
    QVERIFY(world.log.contains(u"background %1"_s.arg(WindowBackground)));
}

// Two of the four properties change in each font, a different pair each time, so the filtered logs
// show both that the changed ones are set and that the others are left alone.
void TestOptionApply::fontsAreSetWhereTheyDiffer()
{
    ApplyWorld world;
    PendingOptions p = world.unchanged();
    p.titleFont.family = u"DejaVu Serif"_s;
    p.titleFont.bold = true;
    p.dayFont.pointSize = 11;
    p.dayFont.italic = true;
    world.apply(p);

    // filter() keeps the lines containing the text, here those the double writes for one font
    // group, still in call order: family before bold, and size before italic below.
    QCOMPARE(world.log.filter(u"header "_s),
             QStringList({u"header family DejaVu Serif"_s, u"header bold 1"_s}));
    QCOMPARE(world.log.filter(u"days "_s), QStringList({u"days size 11"_s, u"days italic 1"_s}));
    const Settings &s = world.state.settings;
    QCOMPARE(s.FontName, u"DejaVu Serif"_s);
    QVERIFY(s.FontBold);
    QCOMPARE(s.DayFontSize, 11);
    QVERIFY(s.DayFontItalic);
    QCOMPARE(s.DayFontName, world.unchanged().dayFont.family);

    // Applied again, nothing differs any more.
    world.log.clear();
    // The second run meets the values the first one left in the settings and in the double, which
    // returns the fonts it was given. The log is cleared first because the old lines would match
    // the filters.
    world.apply(p);
    QVERIFY(world.log.filter(u"header "_s).isEmpty());
    QVERIFY(world.log.filter(u"days "_s).isEmpty());
}

// The two halves are needed together: rounding half up would turn 8.5 into 9, and cutting off the
// fraction would turn 9.5 into 9. Half to even gives 8 and 10. 10.25 is no tie and goes to the
// nearest whole number.
void TestOptionApply::fontSizesRoundHalfToEven_data()
{
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("stored");

    QTest::newRow("8.5") << 8.5 << 8;
    QTest::newRow("9.5") << 9.5 << 10;
    QTest::newRow("10.25") << 10.25 << 10;
    QTest::newRow("14, outside the list") << 14.0 << 14;
}

void TestOptionApply::fontSizesRoundHalfToEven()
{
    QFETCH(double, shown);
    QFETCH(int, stored);

    ApplyWorld world;
    PendingOptions p = world.unchanged();
    // Both fonts get the same size, so one row checks the rounding for each of them.
    p.titleFont.pointSize = shown;
    p.dayFont.pointSize = shown;
    world.apply(p);
    QCOMPARE(world.state.settings.FontSize, stored);
    QCOMPARE(world.state.settings.DayFontSize, stored);
}

// Supplies main(), which runs the slots. The include after it must stay, because the Q_OBJECT
// class is defined in this source file and its generated code has to be compiled here.
QTEST_MAIN(TestOptionApply)
#include "tst_option_apply.moc"

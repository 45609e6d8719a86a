// The options dialog applied to the real calendar window, offscreen: what
// the user sees change on the calendar after "更新" and "&OK".
#include "ScriptedColorChooser.h"
#include "support/FakeDesktop.h"
#include "support/ScriptedMessageBox.h"

#include "app/AppState.h"
#include "calendar/CalendarAppearanceAdapter.h"
#include "calendar/CalendarFrm.h"
#include "calendar/MonthGrid.h"
#include "options/ColorButton.h"
#include "options/OptionsDialog.h"
#include "platform/Units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// 12 May 2024 is a Sunday; May 2024 begins on a Wednesday (weekday 4).
constexpr int TodayCell = 12 + 6 + 4;

// The member order matters: the calendar binds to state and desktop, and the dialog to everything
// above it, so each must be constructed earlier and destroyed later than what refers to it.
struct CalendarWorld
{
    AppState state;
    FakeDesktop desktop;
    CalendarFrm calendar{state, desktop};
    CalendarAppearanceAdapter appearance{state, calendar};
    ScriptedColorChooser chooser;
    ScriptedMessageBox messages;
    // The lambda reads desktop.readable when it is called, not when it is created, so a value set
    // in the constructor body still reaches the form.
    OptionsDialog dialog{state, calendar, appearance, chooser, desktop, messages, [this] {
                             return OptionFrm::Environment{{u"DejaVu Sans"_s, u"DejaVu Serif"_s},
                                                           desktop.readable,
                                                           QDate(2024, 5, 12),
                                                           u"/usr/bin/kumomado"_s};
                         }};

    // The readable flag is set before dialog.show(), because the form takes its environment from
    // it. The month is drawn and shown first, so the dialog opens over a calendar that already has
    // its cells.
    explicit CalendarWorld(bool screenReadable = false)
    {
        desktop.readable = screenReadable;
        calendar.setToday(QDate(2024, 5, 12));
        calendar.DrawCalendarMonth(u"2024/5/01"_s);
        calendar.show();
        dialog.show();
    }
    // Dereferences the form unchecked, which holds here because the constructor has already shown
    // the dialog.
    const OptionControls &c() const { return dialog.form()->controls(); }
    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    GridCell &cell(int n) { return calendar.grid().cell(n); }
    QColor shadowColour(int n) { return cell(n).shadow()->palette().color(QPalette::WindowText); }
    // Reads the image the picture holds instead of grabbing the widget, so the test sees what was
    // painted on the panel itself.
    QColor panelPixel(const QPoint &pixel) const
    {
        return calendar.picture()->image().toImage().pixelColor(pixel);
    }
    // The offsets are added in units and converted once. Converting 50 units alone would give 3
    // pixels for 3.33, and adding rounded parts could miss the centre by a pixel.
    QPoint todayMarkCentre()
    {
        const QPoint shadow = cell(TodayCell).shadowUnits();
        return QPoint(Units::toPixels(shadow.x() + 50), Units::toPixels(shadow.y() + 100));
    }
};

} // namespace

// Each test builds its own CalendarWorld, so no setting or window carries over from one to the
// next.
class TestOptionCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void applyColoursTheCalendar();
    void okMovesTheTitleAndHidesThePictures();
    void fontsReachTheirGroupOnly();
    void backgroundAndFrameReachThePanel();
    void transparencyShowsTheDesktopUnderTheCalendar();
};

void TestOptionCalendar::applyColoursTheCalendar()
{
    CalendarWorld world;
    QCOMPARE(world.cell(TodayCell).caption(), u"12"_s);
    // Six different colours in the order of the buttons: weekdays, Saturday, Sunday, title,
    // shadow, today's mark. As no two are alike, a colour sent to the wrong place shows up.
    const QList<QColor> picks{QColor(10, 11, 12), QColor(20, 21, 22), QColor(30, 31, 32),
                              QColor(40, 41, 42), QColor(50, 51, 52), QColor(60, 61, 62)};
    for (int i = 0; i < 6; ++i) {
        world.chooser.pick(picks[i]);
        world.click(world.c().colors[std::size_t(i)]);
    }
    world.click(world.c().buttons[1]);

    // Starts at 1 because the weekday headings follow their column's colour just as the days do.
    // Cell 22, today, is in column 1 and so takes the Sunday colour.
    for (int n = 1; n < MonthGrid::CellCount; ++n) {
        const int column = MonthGrid::columnOf(n);
        const QColor expected = column == 1 ? picks[2] : column == 7 ? picks[1] : picks[0];
        QCOMPARE(world.cell(n).textColor(), expected);
    }
    QCOMPARE(world.cell(0).textColor(), picks[3]);
    // Starts at 0, since the title shares the one shadow colour with the other cells.
    for (int n = 0; n < MonthGrid::CellCount; ++n)
        QCOMPARE(world.shadowColour(n), picks[4]);
    QCOMPARE(world.panelPixel(world.todayMarkCentre()), picks[5]);
    // Settings keep red in the lowest byte: 20 + 5376 + 1441792 = 1447188.
    QCOMPARE(world.state.settings.SaturdayColor, 20 + 256 * 21 + 65536 * 22);
}

void TestOptionCalendar::okMovesTheTitleAndHidesThePictures()
{
    CalendarWorld world;
    QCOMPARE(world.cell(0).shadow()->pos(), QPoint(10, 3)); // 150, 50 units
    world.click(world.c().checks[2]);
    world.click(world.c().buttons[0]);

    // At 15 units to a pixel, 400 units are 26.67 and round to 27. The text lies 16 units up and
    // left of its shadow, so 384 units give 26.
    QCOMPARE(world.cell(0).shadow()->pos(), QPoint(27, 3)); // 400, 50
    QCOMPARE(world.cell(0).text()->pos(), QPoint(26, 2));   // 384, 34
    for (const QString &name : {u"Image1"_s, u"Image2"_s}) {
        // A picture that cannot be found counts as hidden.
        if (QWidget *picture = world.calendar.picture()->findChild<QWidget *>(name))
            QVERIFY(!picture->isVisible());
    }
    QVERIFY(!world.state.settings.MonthIcon);
    // The calendar is disabled while the dialog is open, so OK has to enable it again.
    QVERIFY(world.calendar.isEnabled());
}

void TestOptionCalendar::fontsReachTheirGroupOnly()
{
    CalendarWorld world;
    // Taken before the change, as the reference for the day cells, which the title and heading
    // font must leave alone.
    const QFont dayFont = world.cell(8).text()->font();
    world.c().tabStrip1->setCurrentIndex(1);
    world.c().fontName->setCurrentIndex(world.c().fontName->findText(u"DejaVu Serif"_s));
    world.c().fontSize->setCurrentIndex(world.c().fontSize->findText(u"11"_s));
    world.click(world.c().buttons[0]);

    for (int n = 0; n <= 7; ++n) {
        for (QLabel *label : {world.cell(n).text(), world.cell(n).shadow()}) {
            QCOMPARE(label->font().family(), u"DejaVu Serif"_s);
            QCOMPARE(label->font().pointSize(), 11);
        }
    }
    for (int n = 8; n < MonthGrid::CellCount; ++n)
        QCOMPARE(world.cell(n).shadow()->font(), dayFont);
    QCOMPARE(world.state.settings.FontName, u"DejaVu Serif"_s);
    QCOMPARE(world.state.settings.FontSize, 11);
}

void TestOptionCalendar::backgroundAndFrameReachThePanel()
{
    CalendarWorld world;
    world.c().tabStrip1->setCurrentIndex(2);
    world.chooser.pick(QColor(90, 0, 90));
    // Clicking a colour button also selects the option beside it, so neither "chosen colour" nor
    // "show frame" is clicked here.
    world.click(world.c().backgroundColor);
    world.chooser.pick(QColor(0, 250, 0));
    world.click(world.c().frameColor);
    world.click(world.c().buttons[1]);

    QCOMPARE(world.panelPixel(QPoint(1, 1)), QColor(0, 250, 0));   // the frame's corner
    QCOMPARE(world.panelPixel(QPoint(20, 40)), QColor(90, 0, 90)); // plain background
    // The mark keeps its default colour, 13172580 = 100 + 256 * 255 + 65536 * 200.
    QCOMPARE(world.panelPixel(world.todayMarkCentre()), QColor(100, 255, 200));
    QVERIFY(world.state.settings.CalendarBox);
}

void TestOptionCalendar::transparencyShowsTheDesktopUnderTheCalendar()
{
    CalendarWorld world(true);
    // Away from the screen's origin, local and global coordinates differ, so a copy taken from the
    // wrong place would not match.
    world.calendar.move(200, 100);
    QVERIFY(QTest::qWaitForWindowExposed(&world.calendar));
    QCheckBox *transparency = world.c().checks[0];
    QVERIFY(transparency->isVisible());
    world.click(transparency);
    world.click(world.c().buttons[0]);

    QVERIFY(world.state.settings.Transparency);
    // The expected colour is computed from the global place of each pixel: with the window's
    // content at (200, 100), pixel (20, 40) must show the desktop at (220, 140).
    const QPoint place = world.calendar.mapToGlobal(QPoint(0, 0));
    for (const QPoint &pixel : {QPoint(20, 40), QPoint(60, 90)})
        QCOMPARE(world.panelPixel(pixel),
                 FakeDesktop::colourAt(place.x() + pixel.x(), place.y() + pixel.y()));
    // Today's mark is drawn over the copy.
    QCOMPARE(world.panelPixel(world.todayMarkCentre()), QColor(100, 255, 200));
}

// Supplies main() with an application object and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestOptionCalendar)
#include "tst_option_calendar.moc"

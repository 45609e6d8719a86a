// What the user typed into the editor of the real program stays there when
// the user looks elsewhere for a moment: a click on the calendar, which is
// disabled while the editor is open, or the tray menu opened and dismissed.
// Under openbox both hand the activation around in ways a desktop that
// never activates a disabled window or a popup menu would not.
#include "CalendarCells.h"
#include "ScreenGrab.h"
#include "support/SystemFixture.h"
#include "support/TodaySpan.h"

#include <QDate>
#include <QImage>
#include <QStringList>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

enum class Detour { CalendarClick, TrayMenu };

// A weekday in the month's second week, and another day of that week. In the
// next month the same cells hold two weekdays of a week as well.
QDate weekdayOfSecondWeek(const QDate &month)
{
    QDate day(month.year(), month.month(), 9);
    while (day.dayOfWeek() > 4)
        day = day.addDays(1);
    return day;
}

} // namespace

class TestEditorKeepsText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedTextOutlivesADetour_data();
    void typedTextOutlivesADetour();
};

void TestEditorKeepsText::typedTextOutlivesADetour_data()
{
    QTest::addColumn<Detour>("detour");
    QTest::addColumn<int>("tab");
    QTest::newRow("click on the disabled calendar, tab 1") << Detour::CalendarClick << 1;
    QTest::newRow("click on the disabled calendar, tab 4") << Detour::CalendarClick << 4;
    QTest::newRow("tray menu dismissed with Escape, tab 1") << Detour::TrayMenu << 1;
    QTest::newRow("tray menu dismissed with Escape, tab 4") << Detour::TrayMenu << 4;
}

void TestEditorKeepsText::typedTextOutlivesADetour()
{
    QFETCH(Detour, detour);
    QFETCH(int, tab);

    // Taken before the program reads its clock: it shows the month of the
    // day the test began on, or of the next day when a month ends meanwhile.
    const TodaySpan today;
    SystemFixture fixture({.schedule = QByteArray(), .settings = PlacedCalendarSettings, .tray = true});
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();
    const QPoint calendar = PlacedCalendar;
    const QString trayIcon = fixture.program().waitForTrayIcon();
    QVERIFY2(!trayIcon.isEmpty(), "no tray icon appeared");

    const QDate day = weekdayOfSecondWeek(today.first());
    const QPoint dayPoint = dayLabelPoint(day);
    session.clickAt(calendar + dayPoint);
    const QString editor = session.waitForWindowNamed(pid, u"予定編集"_s);
    QVERIFY2(!editor.isEmpty(), "a click on a day opened no editor");
    QVERIFY2(session.waitForActive(editor), "the editor did not become the active window");

    // The tab strip comes before the text box in the tab order; each tab
    // chosen there hands the focus back to the text box.
    for (int i = 1; i < tab; ++i)
        session.xdotool({u"key"_s, u"shift+Tab"_s, u"Right"_s});
    session.xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"txt"_s});
    const QRect form = session.geometry(editor);
    if (tab == 1 && detour == Detour::CalendarClick) {
        const QImage shot = grabScreen(session, form);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(QStringLiteral(SCREENSHOT_PATH)));
    }

    const int windowsBefore = int(session.visibleWindowsOfPid(pid).size());
    if (detour == Detour::CalendarClick) {
        session.clickAt(calendar + dayLabelPoint(day.addDays(1)));
    } else {
        session.xdotool({u"mousemove"_s, u"--window"_s, trayIcon, u"8"_s, u"8"_s, u"click"_s, u"3"_s});
        QVERIFY2(
            XSession::waitFor([&] { return session.visibleWindowsOfPid(pid).size() > windowsBefore; }, 5000),
            "the tray menu did not open");
        session.xdotool({u"key"_s, u"Escape"_s});
        QVERIFY2(
            XSession::waitFor([&] { return session.visibleWindowsOfPid(pid).size() == windowsBefore; }, 5000),
            "the tray menu did not close");
    }
    // Time for the window manager to hand the focus around, which nothing
    // announces: the typed text has to outlive whatever it does.
    QTest::qWait(300);

    // Back into the text box, and save.
    session.clickAt(form.topLeft() + QPoint(60, 80));
    QVERIFY2(session.waitForActive(editor), "a click into the editor did not make it active");
    session.xdotool({u"key"_s, u"alt+s"_s});
    const bool saved =
        XSession::waitFor([&] { return !session.visibleWindowsOfPid(pid).contains(editor); }, 5000);
    if (!saved) {
        session.xdotool({u"key"_s, u"Return"_s}); // whatever message came up instead
        QFAIL("保存(&S) did not close the editor: the typed text was lost");
    }

    QVERIFY(fixture.program().endWith(SIGTERM));
    // The entry is on the day the clicked cell held in the month shown.
    QStringList expected;
    for (const QDate &month : today.months()) {
        const QDate clicked = dayAtLabelPoint(dayPoint, month);
        const QString key = tab == 1
                                ? u"%1/%2/%3"_s.arg(clicked.year()).arg(clicked.month()).arg(clicked.day())
                                : u"9999/99/%1"_s.arg(clicked.day());
        expected << u"\"%1\",\"txt\",0,\"\"\r\n"_s.arg(key);
    }
    const QString written = QString::fromUtf8(fixture.world().readScheduleFile());
    QVERIFY2(expected.contains(written), qPrintable(written + u" is none of: "_s + expected.join(u' ')));
}

QTEST_GUILESS_MAIN(TestEditorKeepsText)
#include "tst_editor_keeps_text.moc"

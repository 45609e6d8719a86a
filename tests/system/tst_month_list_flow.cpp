// The month list with the real program: a click on the calendar's title
// opens it for the shown month, a click on a row and Ctrl+N open the editor
// for that day, the saved entry shows in the list, and the list's exit ends
// the program with the entry in Cal.ini.
#include "ScreenGrab.h"
#include "support/ScreenWait.h"
#include "support/SystemFixture.h"
#include "support/TodaySpan.h"

#include <QDate>
#include <QImage>
#include <QStringList>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The highlight is the only strongly blue colour of the list; the Saturday
// tint is pale and the blue texts are thin.
bool isHighlight(QRgb pixel)
{
    return qBlue(pixel) > qRed(pixel) + 60 && qBlue(pixel) > 120 && qGreen(pixel) > 60;
}

struct Band
{
    int top = -1;
    int bottom = -1;
    bool found() const { return top >= 0; }
    bool contains(int y) const { return found() && top <= y && y <= bottom; }
};

// The pixel rows of the highlighted row at column x of the image.
Band highlightedBand(const QImage &image, int x)
{
    Band band;
    for (int y = 0; y < image.height(); ++y) {
        if (isHighlight(image.pixel(x, y))) {
            if (!band.found())
                band.top = y;
            band.bottom = y;
        }
    }
    return band;
}

int lightPixels(const QImage &image, const QRect &area)
{
    return countPixels(image, area, [](QRgb pixel) { return qGray(pixel) > 200; });
}

} // namespace

class TestMonthListFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleClickRowNewEntryAndExit();
};

void TestMonthListFlow::titleClickRowNewEntryAndExit()
{
    SystemFixture fixture({.schedule = QByteArray(), .settings = PlacedCalendarSettings});
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();
    const QRect place = fixture.calendarPlace();

    // The title lies along the top of the calendar, from 150 or 400 units in.
    const TodaySpan today;
    session.clickAt(place.topLeft() + QPoint(40, 8));
    // The list opens on the program's month: the days of it today may be.
    const auto captionOf = [](const QDate &day) { return u"%1年 %2月"_s.arg(day.year()).arg(day.month()); };
    QList<QDate> listedToday;
    const QString list = session.waitForWindowOf(pid, [&](const QString &window) {
        const QString name = session.windowName(window);
        listedToday.clear();
        for (const QDate &day : today.days()) {
            if (captionOf(day) == name)
                listedToday << day;
        }
        return !listedToday.isEmpty();
    });
    QVERIFY2(!list.isEmpty(), qPrintable(u"no window captioned "_s + captionOf(today.first())));

    // Today's row is highlighted; the next row down (or up, on the last
    // day) is pressed.
    const QRect listPlace = session.geometry(list);
    const int scheduleX = 60; // inside the schedule column
    QImage shot;
    SCREEN_TRY_VERIFY2(highlightedBand(shot = grabScreen(session, listPlace), scheduleX).found(),
                       "today's row is not highlighted", 10000);
    shot.save(QStringLiteral(SCREENSHOT_DIR "/monthlist-x11.png"));
    const Band todayRow = highlightedBand(shot, scheduleX);
    // The row above on a month's last day: whichever day the program took,
    // the pressed row is one of the month's.
    const bool lastDay = std::any_of(listedToday.cbegin(), listedToday.cend(),
                                     [](const QDate &day) { return day.day() == day.daysInMonth(); });
    const int pitch = 14; // 203 units from one row to the next
    const int clickY = (todayRow.top + todayRow.bottom) / 2 + (lastDay ? -pitch : pitch);
    session.clickAt(listPlace.topLeft() + QPoint(scheduleX, clickY));
    SCREEN_TRY_VERIFY2(highlightedBand(shot = grabScreen(session, listPlace), scheduleX).contains(clickY),
                       "the pressed row is not highlighted", 10000);
    const Band pressedRow = highlightedBand(shot, scheduleX);
    const QRect rowText(scheduleX - 30, pressedRow.top + 2, 120, pressedRow.bottom - pressedRow.top - 3);
    QCOMPARE(lightPixels(shot, rowText), 0);

    session.xdotool({u"key"_s, u"ctrl+n"_s});
    const QString editor = session.waitForWindowNamed(pid, u"予定編集"_s);
    QVERIFY2(!editor.isEmpty(), "Ctrl+N opened no editor");
    session.xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"kaigi"_s});
    session.xdotool({u"key"_s, u"alt+s"_s});
    QVERIFY2(XSession::waitFor([&] { return !session.visibleWindowsOfPid(pid).contains(editor); }, 5000),
             "保存(&S) did not close the editor");

    // The entry stands in the row, in the highlight's text colour.
    SCREEN_TRY_VERIFY2(lightPixels(shot = grabScreen(session, listPlace), rowText) > 5,
                       "the saved entry does not show in the list", 10000);
    shot.save(QStringLiteral(SCREENSHOT_DIR "/monthlist-x11-saved.png"));

    // "Kumomadoの終了(&X)" of the list's file menu ends the program.
    session.xdotool({u"windowactivate"_s, u"--sync"_s, list});
    session.xdotool({u"key"_s, u"--delay"_s, u"200"_s, u"alt+f"_s, u"x"_s});
    QVERIFY2(fixture.program().waitForExit(10000), "the list's exit did not end the program");
    QCOMPARE(fixture.program().process().exitCode(), 0);
    QStringList saved;
    for (const QDate &day : listedToday) {
        const QDate pressed = day.addDays(lastDay ? -1 : 1);
        saved << u"\"%1/%2/%3\",\"kaigi\",0,\"\"\r\n"_s.arg(pressed.year())
                     .arg(pressed.month())
                     .arg(pressed.day());
    }
    const QString written = QString::fromUtf8(fixture.world().readScheduleFile());
    QVERIFY2(saved.contains(written), qPrintable(written + u" is none of: "_s + saved.join(u' ')));
}

QTEST_GUILESS_MAIN(TestMonthListFlow)
#include "tst_month_list_flow.moc"

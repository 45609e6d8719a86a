// The whole road of one entry with the real program: a click on a day opens
// the editor, a text saved in red colours the day and becomes its tool tip,
// and the exit writes it to Cal.ini.
#include "CalendarCells.h"
#include "ScreenGrab.h"
#include "support/ScreenWait.h"
#include "support/SystemFixture.h"
#include "support/TodaySpan.h"

#include <QDate>
#include <QImage>
#include <QStringList>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// A red entry's colour, and the default one of weekday digits.
int redPixels(const QImage &image, const QRect &area)
{
    return countPixels(image, area, qRgb(255, 0, 0));
}

int whitePixels(const QImage &image, const QRect &area)
{
    return countPixels(image, area, qRgb(255, 255, 255));
}

} // namespace

class TestEditorFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clickSaveAndExit();
    void pastAlarmRingsOnceAtTheFirstTick();
};

void TestEditorFlow::clickSaveAndExit()
{
    for (int run = 1;; ++run) {
        // Taken before the program reads its clock: it shows the month of the
        // day the test began on, or of the next day when a month ends meanwhile.
        const TodaySpan today;
        SystemFixture fixture({.schedule = QByteArray(), .settings = PlacedCalendarSettings});
        QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
        const XSession &session = fixture.session();
        const qint64 pid = fixture.program().pid();
        const QRect place = fixture.calendarPlace();

        // A weekday of this month's second week: Sundays are red already. In the
        // next month the same cell holds a weekday as well.
        QDate day(today.first().year(), today.first().month(), 12);
        while (day.dayOfWeek() > 5)
            day = day.addDays(1);
        const QPoint dayPoint = dayLabelPoint(day);
        const QPoint onDay = place.topLeft() + dayPoint;
        const QRect dayArea(dayPoint - QPoint(4, 6), QSize(16, 14));
        QImage before;
        SCREEN_TRY_VERIFY2(whitePixels(before = grabScreen(session, place), dayArea) > 3,
                           "the day's number is not drawn in white", 10000);
        QCOMPARE(redPixels(before, dayArea), 0);

        session.clickAt(onDay);
        const QString editor = session.waitForWindowNamed(pid, u"予定編集"_s);
        QVERIFY2(!editor.isEmpty(), "a click on a day opened no editor");

        session.xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"kaigi"_s});
        // The colour chooser ImageCombo1 lies at 720, 2280 units in the form;
        // its fifth item is "赤".
        const QRect form = session.geometry(editor);
        const QPoint combo = form.topLeft() + QPoint(720 / 15 + 20, 2280 / 15 + 10);
        const int withoutList = int(session.visibleWindowsOfPid(pid).size());
        session.clickAt(combo);
        QVERIFY2(
            XSession::waitFor([&] { return session.visibleWindowsOfPid(pid).size() > withoutList; }, 5000),
            "the colour list did not open");
        session.xdotool(
            {u"key"_s, u"--delay"_s, u"50"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
        QVERIFY2(
            XSession::waitFor([&] { return session.visibleWindowsOfPid(pid).size() == withoutList; }, 5000),
            "the colour list did not close");
        session.xdotool({u"key"_s, u"alt+s"_s});
        QVERIFY2(XSession::waitFor([&] { return !session.visibleWindowsOfPid(pid).contains(editor); }, 5000),
                 "保存(&S) did not close the editor");

        // A month that ended after the click turns the calendar to the new one,
        // where the entry is not: what it shows then says nothing of the entry,
        // and the run is made again in the new month.
        const auto monthTurned = [&] { return today.months().size() > 1 && run == 1; };
        // The day is drawn in red now.
        const bool red =
            XSession::waitFor([&] { return redPixels(grabScreen(session, place), dayArea) > 3; }, 5000);
        if (!red && monthTurned()) {
            QVERIFY(fixture.program().endWith(SIGTERM));
            continue;
        }
        QVERIFY2(red, "the day did not turn red");
        // And shows a tool tip when the pointer rests on it.
        const int windowsBefore = int(session.visibleWindowsOfPid(pid).size());
        // The pointer comes onto the day and moves a little there, as a hand does.
        session.xdotool({u"mousemove"_s, QString::number(onDay.x() + 1), QString::number(onDay.y()),
                         u"sleep"_s, u"0.2"_s, u"mousemove"_s, QString::number(onDay.x() + 2),
                         QString::number(onDay.y())});
        const bool tipShown =
            XSession::waitFor([&] { return session.visibleWindowsOfPid(pid).size() > windowsBefore; }, 5000);
        if (!tipShown && monthTurned()) {
            QVERIFY(fixture.program().endWith(SIGTERM));
            continue;
        }
        QVERIFY2(tipShown, "no tool tip on the day");

        QVERIFY(fixture.program().endWith(SIGTERM));
        // The entry is on the day the clicked cell held in the month shown.
        QStringList saved;
        for (const QDate &month : today.months()) {
            const QDate clicked = dayAtLabelPoint(dayPoint, month);
            saved << u"\"%1/%2/%3\",\"kaigi\",12,\"\"\r\n"_s.arg(clicked.year())
                         .arg(clicked.month())
                         .arg(clicked.day());
        }
        const QString written = QString::fromUtf8(fixture.world().readScheduleFile());
        QVERIFY2(saved.contains(written), qPrintable(written + u" is none of: "_s + saved.join(u' ')));
        break;
    }
}

void TestEditorFlow::pastAlarmRingsOnceAtTheFirstTick()
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const QString key = u"%1/%2/%3"_s.arg(yesterday.year()).arg(yesterday.month()).arg(yesterday.day());
    SystemFixture fixture({.schedule = u"\"%1\",\"歯医者\",0,\"9:5\"\r\n"_s.arg(key).toUtf8(),
                           .settings = u"[General]\nShowTitle=False\n"_s});
    QVERIFY2(fixture.startCalendar(), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();

    // The timer ticks every ten seconds; yesterday's alarm is due at the first,
    // and stays due whichever later day the program takes for today.
    const QString title =
        u"アラーム - '%1年%2月%3日 9時05分"_s.arg(yesterday.year() % 100, 2, 10, QLatin1Char('0'))
            .arg(yesterday.month())
            .arg(yesterday.day());
    const QString alarm = session.waitForWindowNamed(pid, title);
    QVERIFY2(!alarm.isEmpty(), qPrintable(u"no window titled "_s + title));
    QVERIFY(session.pressKeyIn(alarm, u"Return"_s));
    QVERIFY(XSession::waitFor([&] { return !session.visibleWindowsOfPid(pid).contains(alarm); }, 5000));

    QVERIFY(fixture.program().endWith(SIGTERM));
    // Rung once: the alarm is gone, the entry stays.
    QCOMPARE(QString::fromUtf8(fixture.world().readScheduleFile()),
             u"\"%1\",\"歯医者\",0,\"\"\r\n"_s.arg(key));
}

QTEST_GUILESS_MAIN(TestEditorFlow)
#include "tst_editor_flow.moc"

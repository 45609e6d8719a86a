// The whole road of one entry with the real program: a click on a day opens
// the editor, a text saved in red colours the day and becomes its tool tip,
// and the exit writes it to Cal.ini.
#include "ScreenGrab.h"
#include "support/KumomadoProcess.h"

#include <QDate>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

const QSize CalendarSize(111, 118);

// Where a day's number lies in the window, in pixels: its text label is 16
// units left of and above the shadow's place in the grid.
QPoint dayLabelPoint(const QDate &day)
{
    const int firstWeekday = QDate(day.year(), day.month(), 1).dayOfWeek() % 7 + 1; // 1 = Sunday
    const int cell = firstWeekday + day.day() + 6;
    const int row = (cell - 1) / 7;
    const int column = (cell - 1) % 7 + 1;
    const int leftUnits = 100 + 230 * (column - 1) - 16;
    const int topUnits = 400 + 200 * row - 16;
    return QPoint(leftUnits / 15 + 4, topUnits / 15 + 6);
}

int redPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && image.pixel(x, y) == qRgb(255, 0, 0))
                ++count;
    return count;
}

QString waitForNamedWindow(const XSession &session, qint64 pid, const QString &name)
{
    QString found;
    XSession::waitFor(
        [&] {
            for (const QString &id : session.visibleWindowsOfPid(pid)) {
                if (session.windowName(id) == name) {
                    found = id;
                    return true;
                }
            }
            return false;
        },
        10000);
    return found;
}

void xdotool(const XSession &session, const QStringList &arguments)
{
    session.run(u"xdotool"_s, arguments);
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
    XSession session;
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    QVERIFY(home.writeScheduleFile(QByteArray()));
    QVERIFY(home.writeSettings(u"[General]\nLeft=1500\nTop=750\nShowTitle=False\n"_s));
    KumomadoProcess program(session, home);
    QVERIFY(program.start());
    const QString calendar = program.waitForWindow(CalendarSize);
    QVERIFY(!calendar.isEmpty());
    const QRect place = session.geometry(calendar);

    const QDate today = QDate::currentDate();
    const QDate day12(today.year(), today.month(), 12);
    const QPoint onDay = place.topLeft() + dayLabelPoint(day12);
    const QRect dayArea(dayLabelPoint(day12) - QPoint(4, 6), QSize(16, 14));
    QCOMPARE(redPixels(grabScreen(session, place), dayArea), 0);

    xdotool(session,
            {u"mousemove"_s, QString::number(onDay.x()), QString::number(onDay.y()), u"click"_s, u"1"_s});
    const QString editor = waitForNamedWindow(session, program.pid(), u"予定編集"_s);
    QVERIFY2(!editor.isEmpty(), "a click on day 12 opened no editor");

    xdotool(session, {u"type"_s, u"--delay"_s, u"20"_s, u"kaigi"_s});
    // The colour chooser ImageCombo1 lies at 720, 2280 units in the form;
    // its fifth item is "赤".
    const QRect form = session.geometry(editor);
    const QPoint combo = form.topLeft() + QPoint(720 / 15 + 20, 2280 / 15 + 10);
    xdotool(session,
            {u"mousemove"_s, QString::number(combo.x()), QString::number(combo.y()), u"click"_s, u"1"_s});
    QTest::qWait(300);
    xdotool(session,
            {u"key"_s, u"--delay"_s, u"50"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
    QTest::qWait(300);
    xdotool(session, {u"key"_s, u"alt+s"_s});
    QVERIFY2(
        XSession::waitFor([&] { return !session.visibleWindowsOfPid(program.pid()).contains(editor); }, 5000),
        "保存(&S) did not close the editor");

    // The day is drawn in red now.
    QVERIFY2(XSession::waitFor([&] { return redPixels(grabScreen(session, place), dayArea) > 3; }, 5000),
             "day 12 did not turn red");
    // And shows a tool tip when the pointer rests on it.
    const int windowsBefore = session.visibleWindowsOfPid(program.pid()).size();
    // The pointer comes onto the day and moves a little there, as a hand does.
    xdotool(session, {u"mousemove"_s, QString::number(onDay.x() + 1), QString::number(onDay.y()), u"sleep"_s,
                      u"0.2"_s, u"mousemove"_s, QString::number(onDay.x() + 2), QString::number(onDay.y())});
    const bool tipShown = XSession::waitFor(
        [&] { return session.visibleWindowsOfPid(program.pid()).size() > windowsBefore; }, 5000);
    QVERIFY2(tipShown, "no tool tip on day 12");

    QVERIFY(program.endWith(SIGTERM));
    const QString key = u"%1/%2/12"_s.arg(today.year()).arg(today.month());
    QCOMPARE(QString::fromUtf8(home.readScheduleFile()), u"\"%1\",\"kaigi\",12,\"\"\r\n"_s.arg(key));
}

void TestEditorFlow::pastAlarmRingsOnceAtTheFirstTick()
{
    XSession session;
    QVERIFY2(session.isReady(), qPrintable(session.error()));
    TestWorld home;
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const QString key = u"%1/%2/%3"_s.arg(yesterday.year()).arg(yesterday.month()).arg(yesterday.day());
    QVERIFY(home.writeScheduleFile(u"\"%1\",\"歯医者\",0,\"9:5\"\r\n"_s.arg(key).toUtf8()));
    QVERIFY(home.writeSettings(u"[General]\nShowTitle=False\n"_s));
    KumomadoProcess program(session, home);
    QVERIFY(program.start());
    QVERIFY(!program.waitForWindow(CalendarSize).isEmpty());

    // The timer ticks every ten seconds; yesterday's alarm is due at the first.
    const QString title =
        u"アラーム - '%1年%2月%3日 9時05分"_s.arg(yesterday.year() % 100, 2, 10, QLatin1Char('0'))
            .arg(yesterday.month())
            .arg(yesterday.day());
    QString alarm;
    XSession::waitFor(
        [&] {
            for (const QString &id : session.visibleWindowsOfPid(program.pid())) {
                if (session.windowName(id) == title)
                    alarm = id;
            }
            return !alarm.isEmpty();
        },
        15000);
    QVERIFY2(!alarm.isEmpty(), qPrintable(u"no window titled "_s + title));
    xdotool(session, {u"windowactivate"_s, u"--sync"_s, alarm});
    xdotool(session, {u"key"_s, u"Return"_s});
    QVERIFY(
        XSession::waitFor([&] { return !session.visibleWindowsOfPid(program.pid()).contains(alarm); }, 5000));

    QVERIFY(program.endWith(SIGTERM));
    // Rung once: the alarm is gone, the entry stays.
    QCOMPARE(QString::fromUtf8(home.readScheduleFile()), u"\"%1\",\"歯医者\",0,\"\"\r\n"_s.arg(key));
}

QTEST_GUILESS_MAIN(TestEditorFlow)
#include "tst_editor_flow.moc"

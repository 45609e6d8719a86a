// The real program's message boxes speak Japanese like the rest of its
// interface: the buttons of a question, read over the accessibility bus as
// a screen reader reads them, carry the toolkit's Japanese texts. And they
// stand in the middle of the screen, not over the calendar.
#include "AccessibilityBus.h"
#include "CalendarCells.h"
#include "ScreenGrab.h"
#include "support/ScreenWait.h"
#include "support/SystemFixture.h"
#include "support/TodaySpan.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// The program shows the month of the day it takes for today: the month the
// test began in, or the next once that month has ended. An entry on the 10th
// of the first, and one on the day the same cell holds in the next, for a
// deletion to ask about whichever month the calendar shows.
struct EntryCell
{
    QPoint point;               // of the day's number in the calendar window
    QMap<QDate, QString> lines; // the first of each month, and its entry's line in Cal.ini

    explicit EntryCell(const QDate &first) : point(dayLabelPoint(QDate(first.year(), first.month(), 10)))
    {
        for (const QDate &month : {first, first.addMonths(1)}) {
            const QDate day = dayAtLabelPoint(point, month);
            lines.insert(
                month, u"\"%1/%2/%3\",\"会議\",9,\"\"\r\n"_s.arg(day.year()).arg(day.month()).arg(day.day()));
        }
    }
    QByteArray schedule() const { return lines.values().join(QString()).toUtf8(); }
};

// Cal.ini's lines, in any order.
QStringList sortedLines(const QByteArray &file)
{
    QStringList lines = QString::fromUtf8(file).split(u"\r\n"_s, Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

QStringList namesOf(const AccessibilityBus &bus, qint64 pid)
{
    QStringList names;
    for (const AccessibleNode &node : bus.nodesOf(pid))
        names << node.name;
    return names;
}

} // namespace

class TestMessageBoxTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void questionButtonsAreJapanese_data();
    void questionButtonsAreJapanese();
    void boxesStandInTheMiddleOfTheScreen_data();
    void boxesStandInTheMiddleOfTheScreen();
};

void TestMessageBoxTexts::questionButtonsAreJapanese_data()
{
    QTest::addColumn<QString>("answerKey");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("いいえ keeps the entry") << u"n"_s << false;
    QTest::newRow("はい deletes it") << u"y"_s << true;
}

void TestMessageBoxTexts::questionButtonsAreJapanese()
{
    QFETCH(QString, answerKey);
    QFETCH(bool, deleted);

    const TodaySpan today; // before the program reads its clock
    const EntryCell entries(QDate(today.first().year(), today.first().month(), 1));
    SystemFixture fixture({.schedule = entries.schedule(), .settings = PlacedCalendarSettings});
    QVERIFY2(fixture.isReady(), qPrintable(fixture.error()));
    const AccessibilityBus bus(fixture.session());
    QVERIFY2(bus.isReady(), qPrintable(bus.error()));
    bus.exportToPrograms();
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();

    // The day's popup menu, and its deletion item by its access key.
    const QPoint day = PlacedCalendar + entries.point;
    session.xdotool({u"mousemove"_s, QString::number(day.x()), QString::number(day.y()), u"click"_s, u"3"_s});
    QVERIFY2(XSession::waitFor([&] { return session.visibleWindowsOfPid(pid).size() > 1; }, 10000),
             "no popup menu opened");
    session.xdotool({u"key"_s, u"d"_s});
    const QString question = session.waitForWindowNamed(pid, u"予定の削除"_s);
    QVERIFY2(!question.isEmpty(), "the deletion asked nothing");

    QStringList names;
    const bool japanese = XSession::waitFor(
        [&] {
            names = namesOf(bus, pid);
            return names.contains(u"はい(Y)"_s) && names.contains(u"いいえ(N)"_s);
        },
        10000);
    QVERIFY2(japanese, qPrintable(names.join(u" | ")));
    QVERIFY2(!names.contains(u"Yes"_s) && !names.contains(u"No"_s) && !names.contains(u"&Yes"_s),
             qPrintable(names.join(u" | ")));

    // The access keys the captions show are the ones that answer.
    QVERIFY(session.waitForActive(question));
    session.xdotool({u"key"_s, u"alt+"_s + answerKey});
    QVERIFY2(XSession::waitFor([&] { return session.visibleWindowsOfPid(pid).size() == 1; }, 10000),
             "the question stayed");
    QVERIFY(fixture.program().endWith(SIGTERM));
    // はい deletes the entry of the month shown, いいえ keeps both.
    const QStringList written = sortedLines(fixture.world().readScheduleFile());
    QList<QStringList> expected;
    for (const QDate &month : deleted ? today.months() : QList<QDate>{QDate()}) {
        QMap<QDate, QString> left = entries.lines;
        left.remove(month);
        expected << sortedLines(left.values().join(QString()).toUtf8());
    }
    QVERIFY2(expected.contains(written), qPrintable(written.join(u" | ")));
}

void TestMessageBoxTexts::boxesStandInTheMiddleOfTheScreen_data()
{
    QTest::addColumn<bool>("alarm"); // an alarm; otherwise a deletion of a day without entries
    QTest::addColumn<QPoint>("calendarAt");

    QTest::newRow("an alarm") << true << PlacedCalendar;
    QTest::newRow("nothing to delete, the calendar at the top left") << false << QPoint(0, 0);
}

void TestMessageBoxTexts::boxesStandInTheMiddleOfTheScreen()
{
    QFETCH(bool, alarm);
    QFETCH(QPoint, calendarAt);

    // An alarm of yesterday rings at the first tick; its title is the
    // longest of the program's.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const QByteArray schedule =
        alarm ? u"\"%1/%2/%3\",\"会議の時間です\",0,\"6:33\"\r\n"_s.arg(yesterday.year())
                    .arg(yesterday.month())
                    .arg(yesterday.day())
                    .toUtf8()
              : QByteArray();
    const QString title =
        alarm ? u"アラーム - '%1年%2月%3日 6時33分"_s.arg(yesterday.year() % 100, 2, 10, QChar(u'0'))
                    .arg(yesterday.month())
                    .arg(yesterday.day())
              : u"予定の削除"_s;
    SystemFixture fixture(
        {.schedule = schedule,
         .settings = u"[General]\nLeft=%1\nTop=%2\nShowTitle=False\n"_s.arg(calendarAt.x() * 15)
                         .arg(calendarAt.y() * 15)});
    QVERIFY2(fixture.startCalendarAt(calendarAt), qPrintable(fixture.error()));
    XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();
    if (!alarm) {
        // The 23rd's popup menu, and its deletion item by its access key. In
        // the month before or after, the cell holds another day without
        // entries: the box is the same whichever month the calendar shows.
        const QDate today = QDate::currentDate();
        const QPoint day = calendarAt + dayLabelPoint(QDate(today.year(), today.month(), 23));
        session.xdotool(
            {u"mousemove"_s, QString::number(day.x()), QString::number(day.y()), u"click"_s, u"3"_s});
        QVERIFY2(XSession::waitFor([&] { return session.visibleWindowsOfPid(pid).size() > 1; }, 10000),
                 "no popup menu opened");
        session.xdotool({u"key"_s, u"d"_s});
    }
    const QString box = session.waitForWindowNamed(pid, title);
    QVERIFY2(!box.isEmpty(), qPrintable(u"no box titled "_s + title));

    // The frame around it, as the window manager tells it: left, right, top, bottom.
    QList<int> frame;
    QVERIFY(XSession::waitFor([&] {
        const QString extents = session.property(box, u"_NET_FRAME_EXTENTS"_s).section(u'=', 1);
        frame.clear();
        for (const QString &number : extents.split(u',', Qt::SkipEmptyParts))
            frame << number.trimmed().toInt();
        return frame.size() == 4;
    }));
    const auto framed = [&] {
        return session.geometry(box).adjusted(-frame[0], -frame[2], frame[1], frame[3]);
    };
    const QPoint screenCentre = QRect(0, 0, 1024, 768).center();
    const auto offCentre = [&] { return (framed().center() - screenCentre).manhattanLength(); };
    // Within a pixel of rounding.
    SCREEN_TRY_VERIFY2(offCentre() <= 2,
                       qPrintable(u"the box stands at %1,%2 %3x%4 with its frame"_s.arg(framed().x())
                                      .arg(framed().y())
                                      .arg(framed().width())
                                      .arg(framed().height())),
                       10000);
    QVERIFY(!framed().intersects(fixture.calendarPlace()));
    if (alarm) {
        // A picture of the alarm for a person to read its whole title.
        const QImage shot = settledGrab(session, framed().adjusted(-20, -20, 20, 20));
        QVERIFY(shot.save(QStringLiteral(ALARM_SCREENSHOT_PATH)));
    }
    QVERIFY(fixture.program().endWith(SIGTERM));
}

QTEST_GUILESS_MAIN(TestMessageBoxTexts)
#include "tst_message_box_texts.moc"

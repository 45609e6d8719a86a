// The sync through the running program, against a real Radicale on this
// machine, with the password in a keyring of the test's own and python3-caldav
// as the other device: an entry made in the editor reaches the server, and an
// event the other device makes shows on the calendar's grid after
// "今すぐ同期(&S)".
#include "CalendarCells.h"
#include "ScreenGrab.h"
#include "caldav/DavServer.h"
#include "caldav/SyncTestKit.h"
#include "support/MenuChoice.h"
#include "support/PrivateKeyring.h"
#include "support/SystemFixture.h"

#include "caldav/CalDavDiscovery.h"
#include "caldav/DavClient.h"
#include "platform/Keyring.h"

#include <QDate>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

int redPixels(const QImage &image, const QRect &area)
{
    return countPixels(image, area, qRgb(255, 0, 0));
}

QByteArray otherDevice(const QUrl &calendar, const DavServer &server, const QStringList &arguments,
                       const QByteArray &input = {})
{
    return SyncTestKit::otherDevice(calendar, server.user(), server.password(), arguments, input);
}

QStringList summariesThere(const QUrl &calendar, const DavServer &server)
{
    QStringList summaries;
    for (const QJsonValue &event :
         QJsonDocument::fromJson(otherDevice(calendar, server, {u"list"_s})).array())
        summaries << event.toObject().value(u"summary"_s).toString();
    return summaries;
}

// A weekday of the month's second or third week, from the 12th on.
QDate weekdayFrom(const QDate &month, int day)
{
    QDate date(month.year(), month.month(), day);
    while (date.dayOfWeek() > 5)
        date = date.addDays(1);
    return date;
}

} // namespace

class TestSyncInProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entriesGoUpAndEventsComeIn();
};

void TestSyncInProgram::entriesGoUpAndEventsComeIn()
{
    QTemporaryDir keyringHome;
    PrivateKeyring keyring;
    QVERIFY2(keyring.startKeyring(keyringHome.filePath(u"data"_s), keyringHome.filePath(u"runtime"_s)),
             qPrintable(keyring.error()));
    // This process stores the password there, as the dialog would.
    qputenv("DBUS_SESSION_BUS_ADDRESS", keyring.busAddress().toLocal8Bit());
    DavServer server(DavServer::Kind::Radicale);
    QVERIFY2(server.start(), qPrintable(server.error()));

    // The calendar the user chose, made on the server beforehand.
    QUrl calendar;
    {
        DavClient client(DavAccount(server.root(), server.user(), server.password()));
        const CalDavDiscovery::Result found = CalDavDiscovery::discover(client, server.root());
        QVERIFY2(found.ok, qPrintable(found.error));
        QString error;
        calendar = CalDavDiscovery::createCalendar(client, found.home, u"Kumomado"_s, &error);
        QVERIFY2(!calendar.isEmpty(), qPrintable(error));
    }
    const Keyring::Result stored = Keyring::storePassword(server.user(), server.root(), server.password());
    QVERIFY2(stored.ok, qPrintable(stored.error));

    const QDate today = QDate::currentDate();
    const QString settings = PlacedCalendarSettings +
                             u"[Sync]\nServer=%1\nUser=%2\nCalendar=%3\nCalendarName=Kumomado\n"
                             u"IntervalMinutes=15\nEnabled=True\n"_s.arg(server.root().toString(),
                                                                         server.user(), calendar.toString());
    SystemFixture fixture({.schedule = QByteArray(),
                           .settings = settings,
                           .environment = {{u"DBUS_SESSION_BUS_ADDRESS"_s, keyring.busAddress()}}});
    QVERIFY2(fixture.startCalendarAt(PlacedCalendar), qPrintable(fixture.error()));
    const XSession &session = fixture.session();
    const qint64 pid = fixture.program().pid();
    const QRect place = fixture.calendarPlace();
    if (QDate::currentDate().month() != today.month())
        QSKIP("the month turned while the calendar started");

    // An entry made in the editor goes up a short while after its save.
    const QDate mine = weekdayFrom(today, 12);
    session.clickAt(place.topLeft() + dayLabelPoint(mine));
    const QString editor = session.waitForWindowNamed(pid, u"予定編集"_s);
    QVERIFY2(!editor.isEmpty(), "a click on a day opened no editor");
    session.xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"kaigi"_s});
    session.xdotool({u"key"_s, u"alt+s"_s});
    QVERIFY2(XSession::waitFor([&] { return !session.visibleWindowsOfPid(pid).contains(editor); }, 5000),
             "保存(&S) did not close the editor");
    QVERIFY2(XSession::waitFor([&] { return summariesThere(calendar, server).contains(u"kaigi"_s); }, 60000),
             qPrintable(u"the server holds "_s + summariesThere(calendar, server).join(u", "_s)));

    // The other device adds a red all-day event; after "今すぐ同期(&S)" its
    // day is drawn in red.
    const QDate theirs = weekdayFrom(today, 19);
    const QPoint theirPoint = dayLabelPoint(theirs);
    const QRect theirArea(theirPoint - QPoint(4, 6), QSize(16, 14));
    QCOMPARE(redPixels(grabScreen(session, place), theirArea), 0);
    const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other device//EN\r\nBEGIN:VEVENT\r\n"
                           "UID:from-phone@other\r\nDTSTAMP:20240101T000000Z\r\nDTSTART;VALUE=DATE:" +
                           theirs.toString(u"yyyyMMdd"_s).toLatin1() +
                           "\r\nSUMMARY:from-phone\r\nCOLOR:red\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    QVERIFY(otherDevice(calendar, server, {u"add"_s}, ics) != "FAILED");
    QVERIFY2(MenuChoice::fromCalendar(session, pid, place, u"s"_s), "the popup menu did not open");
    QVERIFY2(XSession::waitFor([&] { return redPixels(grabScreen(session, place), theirArea) > 3; }, 60000),
             qPrintable(u"the other device's event did not show on the calendar; Cal.ini holds "_s +
                        QString::fromUtf8(fixture.world().readScheduleFile()) + u"; the program said "_s +
                        fixture.program().standardError()));

    // The menu's exit saves both in Cal.ini.
    QVERIFY2(MenuChoice::fromCalendar(session, pid, place, u"x"_s), "the popup menu did not open");
    QVERIFY(fixture.program().waitForExit(30000));
    const QString written = QString::fromUtf8(fixture.world().readScheduleFile());
    QVERIFY2(written.contains(u"\"kaigi\""_s) && written.contains(u"\"from-phone\",12,"_s),
             qPrintable(written));

    // The password is in no file the program wrote.
    QCOMPARE(fixture.world().filesHolding(server.password().toUtf8()), QStringList());
}

QTEST_GUILESS_MAIN(TestSyncInProgram)
#include "tst_sync_in_program.moc"

/*
 * Feeds PlatformChoice::forSession the platform asked for, the Wayland display and the session
 * type, and compares the platform it names. The answer xcb sends the toolkit to X11; an empty one
 * means that no choice is made and the request stands as it was. The values come from the table,
 * so the result does not depend on the session the test runs in.
 */
#include "app/PlatformChoice.h"

#include <QTest>

// In a Wayland session the calendar runs through Xwayland, whatever the
// session asks the toolkit for; a platform asked for by name that is not
// Wayland, and every X11 session, are left alone.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forSession_data();
    void forSession();
};

void TestPlatformChoice::forSession_data()
{
    QTest::addColumn<QByteArray>("requested");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("chosen");

    QTest::newRow("X11 session") << QByteArray() << QByteArray() << QByteArray("x11") << QByteArray();
    QTest::newRow("X11 session asking for wayland")
        << QByteArray("wayland") << QByteArray() << QByteArray("x11") << QByteArray();
    QTest::newRow("Wayland session, nothing asked")
        << QByteArray() << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray("xcb");
    // Either sign is enough for a Wayland session: here only the display is set, in the next row
    // only the session type.
    QTest::newRow("socket without session type")
        << QByteArray() << QByteArray("/run/user/1000/wayland-0") << QByteArray() << QByteArray("xcb");
    QTest::newRow("session type without socket")
        << QByteArray() << QByteArray() << QByteArray("wayland") << QByteArray("xcb");
    QTest::newRow("session asks for wayland")
        << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray("xcb");
    QTest::newRow("wayland first in a list")
        << QByteArray("wayland;xcb") << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray("xcb");
    // Wayland counts at any place in the list: this request already begins with xcb, yet the
    // answer is xcb alone and not the empty one that plain xcb gets below.
    QTest::newRow("wayland as the fallback")
        << QByteArray("xcb;wayland") << QByteArray("wayland-0") << QByteArray() << QByteArray("xcb");
    // A variant's suffix and an option after the colon must not hide that Wayland is meant.
    QTest::newRow("wayland-egl with an option")
        << QByteArray("wayland-egl:foo") << QByteArray("wayland-0") << QByteArray() << QByteArray("xcb");
    QTest::newRow("offscreen asked for by name")
        << QByteArray("offscreen") << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray();
    QTest::newRow("xcb asked for by name")
        << QByteArray("xcb") << QByteArray("wayland-0") << QByteArray("wayland") << QByteArray();
}

void TestPlatformChoice::forSession()
{
    QFETCH(QByteArray, requested);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, chosen);
    QCOMPARE(PlatformChoice::forSession(requested, waylandDisplay, sessionType), chosen);
}

QTEST_GUILESS_MAIN(TestPlatformChoice)
#include "tst_platform_choice.moc"

#include "platform/DesktopWindowing.h"
#include "platform/FontCatalog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWidget>

// The plain desktop, as on the offscreen platform (and Wayland): no hints to
// set, a screen that cannot be read, and places as Qt knows them.
class TestDesktopWindowing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void screenCannotBeRead();
    void hintsLeaveTheWindowAlone();
    void onScreenFollowsVisibility();
    void placeOfAShownWindow();
    void screensOutsideFallBackToThePrimary_data();
    void screensOutsideFallBackToThePrimary();
    void fontFamiliesAnyLetterCase();
    void pendingWorkRuns();

private:
    std::unique_ptr<DesktopWindowing> m_desktop;
};

void TestDesktopWindowing::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    m_desktop = DesktopWindowing::create();
    QVERIFY(m_desktop);
}

void TestDesktopWindowing::screenCannotBeRead()
{
    QVERIFY(!m_desktop->canReadScreen());
}

void TestDesktopWindowing::hintsLeaveTheWindowAlone()
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(30, 40, 111, 118);
    const Qt::WindowFlags flags = window.windowFlags();
    m_desktop->setSkipTaskbar(&window);
    m_desktop->setKeepBelow(&window, true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    m_desktop->setKeepBelow(&window, false);
    m_desktop->lowerToBottom(&window);
    QCOMPARE(window.windowFlags(), flags);
    QVERIFY(window.isVisible());
    QCOMPARE(window.geometry(), QRect(30, 40, 111, 118));

    // No window at all is no fault either.
    m_desktop->setSkipTaskbar(nullptr);
    m_desktop->setKeepBelow(nullptr, true);
    m_desktop->lowerToBottom(nullptr);
}

void TestDesktopWindowing::onScreenFollowsVisibility()
{
    QWidget window;
    QVERIFY(!m_desktop->isOnScreen(&window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(m_desktop->isOnScreen(&window));
    window.hide();
    QVERIFY(!m_desktop->isOnScreen(&window));
    QVERIFY(!m_desktop->isOnScreen(nullptr));
}

void TestDesktopWindowing::placeOfAShownWindow()
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(100, 50, 111, 118);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(m_desktop->windowPlace(&window), QRect(100, 50, 111, 118));
    window.move(300, 150);
    QTRY_COMPARE(m_desktop->windowPlace(&window), QRect(300, 150, 111, 118));
    QCOMPARE(m_desktop->windowPlace(nullptr), QRect());
}

void TestDesktopWindowing::screensOutsideFallBackToThePrimary_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::newRow("top left corner") << QPoint(0, 0);
    QTest::newRow("far left") << QPoint(-5000, 10);
    QTest::newRow("far below") << QPoint(10, 100000);
}

void TestDesktopWindowing::screensOutsideFallBackToThePrimary()
{
    QFETCH(QPoint, point);
    const QScreen *primary = QGuiApplication::primaryScreen();
    QVERIFY(primary);
    // The offscreen platform has the one screen.
    QCOMPARE(m_desktop->screenGeometryAt(point), primary->geometry());
    QCOMPARE(m_desktop->availableGeometry(), primary->availableGeometry());
    QVERIFY(!m_desktop->screenGeometryAt(point).isEmpty());
}

void TestDesktopWindowing::fontFamiliesAnyLetterCase()
{
    const QStringList &families = m_desktop->fontFamilies();
    QVERIFY(!families.isEmpty());
    // Each family once by its own name, also one that several foundries
    // make (the install script brings C059 from two).
    const QStringList database = QFontDatabase::families();
    QVERIFY2(database.contains(QStringLiteral("C059 [urw]")), "no family from two foundries here");
    QCOMPARE(families.count(QStringLiteral("C059")), 1);
    for (const QString &name : database) {
        // Listed as named, or by its family, never both.
        const QString family = FontCatalog::withoutFoundry(name);
        const qsizetype listed = families.count(name) + (family == name ? 0 : families.count(family));
        QVERIFY2(listed == 1, qPrintable(name));
    }
    QCOMPARE(QSet<QString>(families.cbegin(), families.cend()).size(), families.size());
    // A name stored with its foundry is still an installed font.
    QVERIFY(m_desktop->hasFontFamily(QStringLiteral("C059 [urw]")));
    // Read once: the same list every time.
    QCOMPARE(&m_desktop->fontFamilies(), &families);

    QVERIFY(m_desktop->hasFontFamily(families.first()));
    QVERIFY(m_desktop->hasFontFamily(families.first().toUpper()));
    QVERIFY(m_desktop->hasFontFamily(families.first().toLower()));
    QVERIFY(!m_desktop->hasFontFamily(QStringLiteral("No Such Font Family 1f0c")));
    QVERIFY(!m_desktop->hasFontFamily(QString()));
}

void TestDesktopWindowing::pendingWorkRuns()
{
    int ran = 0;
    QTimer::singleShot(0, this, [&] { ++ran; });
    m_desktop->letEventsRun();
    QCOMPARE(ran, 1);
    QTimer::singleShot(0, this, [&] { ++ran; });
    m_desktop->letEventsRun(50);
    QCOMPARE(ran, 2);
    // Held-back input is no reason to hold back the program's own work.
    QTimer::singleShot(0, this, [&] { ++ran; });
    m_desktop->letWindowEventsRun();
    QCOMPARE(ran, 3);
}

QTEST_MAIN(TestDesktopWindowing)
#include "tst_desktop_windowing.moc"

/*
 * Checks the conversion between stored units and screen pixels in both directions. Each table
 * fixes one direction by examples, chiefly at the halves, where rounding rules differ, and the
 * last test joins the two by sending whole pixels to units and back. The functions are called with
 * plain numbers and no window or screen is involved, so the test runs without a GUI.
 */
#include "platform/Units.h"

#include <QTest>

// Window places and sizes are stored in units of 1/1440 inch and shown in
// pixels, 15 units to the pixel, halves rounded to the even neighbour.
class TestUnits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toPixels_data();
    void toPixels();
    void toUnits_data();
    void toUnits();
    void everyPixelSurvivesTheRoundTrip();
};

void TestUnits::toPixels_data()
{
    QTest::addColumn<double>("units");
    QTest::addColumn<int>("pixels");

    QTest::newRow("nothing") << 0.0 << 0;
    QTest::newRow("one pixel") << 15.0 << 1;
    QTest::newRow("an inch") << 1440.0 << 96;
    QTest::newRow("splash window width") << 1815.0 << 121;
    QTest::newRow("editor width") << 5490.0 << 366;
    QTest::newRow("below a half") << 7.0 << 0;
    QTest::newRow("above a half") << 8.0 << 1;
    QTest::newRow("an inch and a bit less than half") << 1447.0 << 96;
    QTest::newRow("an inch and a bit more than half") << 1448.0 << 97;
    // 7.5 / 15 = 0.5. Rounding halves away from zero would give 1 here and 3 for 37.5, so these
    // two rows tell the rules apart; 22.5 and 52.5 give 2 and 4 either way.
    QTest::newRow("0.5 to even 0") << 7.5 << 0;
    QTest::newRow("1.5 to even 2") << 22.5 << 2;
    QTest::newRow("2.5 to even 2") << 37.5 << 2;
    QTest::newRow("3.5 to even 4") << 52.5 << 4;
    QTest::newRow("-0.5 to even 0") << -7.5 << 0;
    QTest::newRow("-1.5 to even -2") << -22.5 << -2;
    QTest::newRow("-2.5 to even -2") << -37.5 << -2;
    QTest::newRow("left of the screen") << -1800.0 << -120;
    // -32768 / 15 is about -2184.53 and 32767 / 15 about 2184.47, so the two ends round to
    // different magnitudes.
    QTest::newRow("lowest stored place") << -32768.0 << -2185;
    QTest::newRow("highest stored place") << 32767.0 << 2184;
}

void TestUnits::toPixels()
{
    QFETCH(double, units);
    QFETCH(int, pixels);
    QCOMPARE(Units::toPixels(units), pixels);
}

void TestUnits::toUnits_data()
{
    QTest::addColumn<double>("pixels");
    QTest::addColumn<int>("units");

    QTest::newRow("nothing") << 0.0 << 0;
    QTest::newRow("one pixel") << 1.0 << 15;
    QTest::newRow("dragged to 300") << 300.0 << 4500;
    QTest::newRow("left of the screen") << -120.0 << -1800;
    QTest::newRow("half a pixel, 7.5 to even 8") << 0.5 << 8;
    // 1.5 * 15 = 22.5, which rounding away from zero would turn into 23.
    QTest::newRow("1.5 pixels, 22.5 to even 22") << 1.5 << 22;
    QTest::newRow("2.5 pixels, 37.5 to even 38") << 2.5 << 38;
    QTest::newRow("-0.5 pixels, -7.5 to even -8") << -0.5 << -8;
    QTest::newRow("a quarter pixel") << 0.25 << 4;
}

void TestUnits::toUnits()
{
    QFETCH(double, pixels);
    QFETCH(int, units);
    QCOMPARE(Units::toUnits(pixels), units);
}

void TestUnits::everyPixelSurvivesTheRoundTrip()
{
    // A place dragged to on the screen and stored comes back to the same pixel.
    for (int pixels = -3000; pixels <= 3000; ++pixels) {
        const int units = Units::toUnits(pixels);
        // Whole pixels give exact multiples of 15, so no rounding may show. The ends reach 45000
        // units either way, past the stored places tested above, so a result clamped to that range
        // would fail.
        QCOMPARE(units, pixels * 15);
        QCOMPARE(Units::toPixels(units), pixels);
    }
}

QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"

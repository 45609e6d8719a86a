/*
 * Checks that rounding to a whole number sends exact halves to the even neighbour and other values
 * to the nearest one, for either sign, whatever floating-point rounding mode is in force.
 */
#include "schedule/Rounding.h"

#include <QTest>

#include <cfenv>

class TestRounding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void halfToEven_data();
    void halfToEven();
    void ignoresTheRoundingMode();
};

void TestRounding::halfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");

    QTest::newRow("0.5 down to 0") << 0.5 << 0.0;
    QTest::newRow("1.5 up to 2") << 1.5 << 2.0;
    QTest::newRow("2.5 down to 2") << 2.5 << 2.0;
    QTest::newRow("3.5 up to 4") << 3.5 << 4.0;
    QTest::newRow("-0.5 to 0") << -0.5 << 0.0;
    QTest::newRow("-2.5 to -2") << -2.5 << -2.0;
    QTest::newRow("-3.5 to -4") << -3.5 << -4.0;
    QTest::newRow("2.4999 down") << 2.4999 << 2.0;
    QTest::newRow("2.5001 up") << 2.5001 << 3.0;
    QTest::newRow("-2.6 to -3") << -2.6 << -3.0;
    QTest::newRow("whole stays") << 7.0 << 7.0;
    // 6496 - 2415 = 4081 over steps of 100: the month list's scroll range.
    QTest::newRow("40.81 to 41") << 40.81 << 41.0;
    // 7.5 / 15 is exactly 0.5 and 22.5 / 15 exactly 1.5, so this row and the next are ties.
    QTest::newRow("pixels of 7.5 units") << 7.5 / 15 << 0.0;
    QTest::newRow("pixels of 22.5 units") << 22.5 / 15 << 2.0;
    QTest::newRow("beyond int") << 1e12 + 0.5 << 1e12;
}

void TestRounding::halfToEven()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(Rounding::halfToEven(value), rounded);
}

void TestRounding::ignoresTheRoundingMode()
{
    const int saved = std::fegetround();
    // A function that follows the mode, such as std::nearbyint, would now turn both 2.5 and 2.2
    // into 3.
    std::fesetround(FE_UPWARD);
    const double down = Rounding::halfToEven(2.5);
    const double nearest = Rounding::halfToEven(2.2);
    // Restored before the comparisons because a failing QCOMPARE returns at once and would leave
    // upward rounding on.
    std::fesetround(saved);
    QCOMPARE(down, 2.0);
    QCOMPARE(nearest, 2.0);
}

QTEST_GUILESS_MAIN(TestRounding)
#include "tst_rounding.moc"

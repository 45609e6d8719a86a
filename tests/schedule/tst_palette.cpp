/*
 * Checks that a palette number becomes a colour packed into one int, with red in the low byte,
 * then green, then blue, and that the numbers just outside 0 to 15 give black.
 */
#include "schedule/Palette.h"

#include <QTest>

class TestPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void value_data();
    void value();
};

void TestPalette::value_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");

    QTest::newRow("0 black") << 0 << 0 << 0 << 0;
    QTest::newRow("1 blue") << 1 << 0 << 0 << 128;
    QTest::newRow("6 dark yellow") << 6 << 128 << 128 << 0;
    QTest::newRow("7 light grey") << 7 << 192 << 192 << 192;
    QTest::newRow("8 grey") << 8 << 128 << 128 << 128;
    QTest::newRow("11 light cyan") << 11 << 0 << 255 << 255;
    QTest::newRow("12 holiday red") << Palette::HolidayColorNumber << 255 << 0 << 0;
    QTest::newRow("15 white") << 15 << 255 << 255 << 255;
    QTest::newRow("16 outside") << 16 << 0 << 0 << 0;
    QTest::newRow("-1 outside") << -1 << 0 << 0 << 0;
}

void TestPalette::value()
{
    QFETCH(int, number);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    // Number 6 expects 128 + 256 * 128 + 65536 * 0 = 32896. Swapping red and blue would break the
    // rows for 1, 11 and 12.
    QCOMPARE(Palette::value(number), red + 256 * green + 65536 * blue);
}

QTEST_GUILESS_MAIN(TestPalette)
#include "tst_palette.moc"

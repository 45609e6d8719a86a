/*
 * Checks the conversion between stored colour numbers and QColor. Each table row pairs a number
 * with the colour expected for it: plain colours are checked in both directions, system colours
 * only from number to colour, as several of them give the same colour. The table-driven tests pass
 * distinctPalette() to the conversion, so the desktop's own theme can't affect them. The last test
 * leaves the palette argument out and therefore swaps the application's palette, which it has to
 * put back.
 */
#include "platform/SystemColors.h"

#include <QGuiApplication>
#include <QTest>

// Stored colour values as the colours shown: red + 256 * green + 65536 *
// blue, or with the top bit set a system colour by the index in the low byte.
class TestSystemColors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedRgb_data();
    void storedRgb();
    void systemColours_data();
    void systemColours();
    void applicationPaletteIsUsed();
};

namespace {

// A palette whose every role has a colour of its own, so that a system
// colour taken from the wrong role shows.
QPalette distinctPalette()
{
    QPalette palette;
    // The three groups get the same colours, so the result doesn't depend on which group the
    // conversion reads.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, QColor(10, 0, 0));
        palette.setColor(group, QPalette::WindowText, QColor(0, 20, 0));
        palette.setColor(group, QPalette::Base, QColor(0, 0, 30));
        palette.setColor(group, QPalette::Button, QColor(40, 40, 0));
        palette.setColor(group, QPalette::Highlight, QColor(0, 50, 50));
        palette.setColor(group, QPalette::HighlightedText, QColor(60, 0, 60));
        // No row expects this colour or the ButtonText one below, so a tested system colour read
        // from either role fails.
        palette.setColor(group, QPalette::Text, QColor(70, 70, 70));
        palette.setColor(group, QPalette::ButtonText, QColor(80, 0, 0));
    }
    return palette;
}

} // namespace

void TestSystemColors::storedRgb_data()
{
    QTest::addColumn<qint32>("stored");
    QTest::addColumn<QColor>("shown");

    QTest::newRow("black") << 0 << QColor(0, 0, 0);
    QTest::newRow("red") << 255 << QColor(255, 0, 0);
    QTest::newRow("green") << 65280 << QColor(0, 255, 0);
    QTest::newRow("blue") << 16711680 << QColor(0, 0, 255);
    QTest::newRow("white") << 16777215 << QColor(255, 255, 255);
    QTest::newRow("cursor default RGB(100, 255, 200)") << 13172580 << QColor(100, 255, 200);
    QTest::newRow("Saturday default RGB(0, 150, 255)") << 16750080 << QColor(0, 150, 255);
    QTest::newRow("shadow default RGB(70, 70, 70)") << 4605510 << QColor(70, 70, 70);
    // 1 + 256 * 2 + 65536 * 3 = 197121. Three different bytes make a swap of red and blue visible,
    // which the grey, black and white rows can't show.
    QTest::newRow("each byte its own") << 197121 << QColor(1, 2, 3);
}

void TestSystemColors::storedRgb()
{
    QFETCH(qint32, stored);
    QFETCH(QColor, shown);

    QVERIFY(!SystemColors::isSystemColor(stored));
    // The palette has no say in a plain colour.
    QCOMPARE(SystemColors::toQColor(stored, distinctPalette()), shown);
    QCOMPARE(SystemColors::fromQColor(shown), stored);
}

void TestSystemColors::systemColours_data()
{
    // Unsigned, because 0x80000001 and up don't fit a qint32 literal; the test casts to qint32
    // when it calls. QFETCH must name this same type.
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<QColor>("shown"); // from distinctPalette()

    QTest::newRow("desktop (1): fixed dark teal") << 0x80000001u << QColor(0, 128, 128);
    QTest::newRow("window background (5)") << 0x80000005u << QColor(0, 0, 30);
    QTest::newRow("menu (4)") << 0x80000004u << QColor(40, 40, 0);
    QTest::newRow("menu bar (30)") << 0x8000001Eu << QColor(40, 40, 0);
    QTest::newRow("window text (8)") << 0x80000008u << QColor(0, 20, 0);
    QTest::newRow("highlight (13)") << 0x8000000Du << QColor(0, 50, 50);
    QTest::newRow("highlighted text (14)") << 0x8000000Eu << QColor(60, 0, 60);
    QTest::newRow("button face (15)") << 0x8000000Fu << QColor(40, 40, 0);
    QTest::newRow("no counterpart here: the window colour") << 0x80000003u << QColor(10, 0, 0);
    // 0xFFFFFF05 masked with 0xFF is 5, so it must give the same colour as 0x80000005.
    QTest::newRow("only the low byte counts") << 0xFFFFFF05u << QColor(0, 0, 30);
    QTest::newRow("the top bit alone, index 0") << 0x80000000u << QColor(10, 0, 0);
}

void TestSystemColors::systemColours()
{
    QFETCH(quint32, stored);
    QFETCH(QColor, shown);

    QVERIFY(SystemColors::isSystemColor(qint32(stored)));
    QCOMPARE(SystemColors::toQColor(qint32(stored), distinctPalette()), shown);
}

void TestSystemColors::applicationPaletteIsUsed()
{
    const QPalette saved = QGuiApplication::palette();
    QGuiApplication::setPalette(distinctPalette());
    const QColor background = SystemColors::toQColor(SystemColors::WindowBackground);
    const QColor desktop = SystemColors::toQColor(SystemColors::Desktop);
    // Put back before the comparisons: a failing QCOMPARE returns from the function at once and
    // would leave the test palette in place.
    QGuiApplication::setPalette(saved);

    QCOMPARE(background, QColor(0, 0, 30));
    QCOMPARE(desktop, QColor(0, 128, 128));
    // 0x80000005 read as a signed 32-bit number is 5 - 2147483648 = -2147483643.
    QCOMPARE(SystemColors::WindowBackground, qint32(-2147483643));
    QCOMPARE(SystemColors::Desktop, qint32(-2147483647));
}

QTEST_MAIN(TestSystemColors)
#include "tst_system_colors.moc"

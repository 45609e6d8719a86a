// Colours as RFC 7986 COLOR names, and texts as iCalendar values.
#include "ical/IcsColor.h"
#include "ical/IcsText.h"

#include <QTest>

class TestIcsValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paletteNames_data();
    void paletteNames();
    void otherColors_data();
    void otherColors();
    void displayable_data();
    void displayable();
    void ownValuesHoldAnyText_data();
    void ownValuesHoldAnyText();
};

void TestIcsValues::paletteNames_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    // The 16 basic colour names of CSS with the palette's numbers; 0 is no
    // colour of its own and gets no COLOR.
    QTest::newRow("0") << 0 << "";
    QTest::newRow("1") << 1 << "navy";
    QTest::newRow("2") << 2 << "green";
    QTest::newRow("3") << 3 << "teal";
    QTest::newRow("4") << 4 << "maroon";
    QTest::newRow("5") << 5 << "purple";
    QTest::newRow("6") << 6 << "olive";
    QTest::newRow("7") << 7 << "silver";
    QTest::newRow("8") << 8 << "gray";
    QTest::newRow("9") << 9 << "blue";
    QTest::newRow("10") << 10 << "lime";
    QTest::newRow("11") << 11 << "aqua";
    QTest::newRow("12 holiday") << 12 << "red";
    QTest::newRow("13") << 13 << "fuchsia";
    QTest::newRow("14") << 14 << "yellow";
    QTest::newRow("15") << 15 << "white";
    QTest::newRow("outside") << 16 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestIcsValues::paletteNames()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(IcsColor::nameOf(number), name);
    if (!name.isEmpty()) {
        QCOMPARE(IcsColor::numberOf(name), number);
        QCOMPARE(IcsColor::numberOf(name.toUpper()), number);
    }
}

void TestIcsValues::otherColors_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("number"); // -1: none
    QTest::newRow("black is no colour") << "black" << 0;
    QTest::newRow("grey") << "grey" << 8;
    QTest::newRow("cyan") << "cyan" << 11;
    QTest::newRow("magenta") << " Magenta " << 13;
    QTest::newRow("hex red") << "#ff0000" << 12;
    QTest::newRow("hex teal") << "#008080" << 3;
    QTest::newRow("hex silver") << "#C0C0C0" << 7;
    QTest::newRow("hex not in the palette") << "#ff8000" << -1;
    QTest::newRow("other name") << "orange" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("short hex") << "#f00" << -1;
}

void TestIcsValues::otherColors()
{
    QFETCH(QString, value);
    QFETCH(int, number);
    const std::optional<int> got = IcsColor::numberOf(value);
    QCOMPARE(got.value_or(-1), number);
}

void TestIcsValues::displayable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "会議, 本社; \"x\" \\"
                           << "会議, 本社; \"x\" \\";
    QTest::newRow("LF kept") << "a\nb"
                             << "a\nb";
    QTest::newRow("CR LF") << "a\r\nb\r\n"
                           << "a\nb\n";
    QTest::newRow("lone CR") << "a\rb"
                             << "a\nb";
    QTest::newRow("tab kept") << "a\tb"
                              << "a\tb";
    QTest::newRow("other controls dropped") << QStringLiteral("a\x01"
                                                              "b\x7f"
                                                              "c")
                                            << "abc";
}

void TestIcsValues::displayable()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(IcsText::displayable(text), shown);
    QCOMPARE(IcsText::isDisplayable(text), !text.contains(u'\r') && text.size() == shown.size());
}

void TestIcsValues::ownValuesHoldAnyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("key") << "9999/5/2sun" << QByteArray("9999/5/2sun");
    QTest::newRow("TEXT specials") << "a,b;c\\d" << QByteArray("a%2Cb%3Bc%5Cd");
    QTest::newRow("line breaks") << "定例\r\n二行目\r" << QByteArray("定例%0D%0A二行目%0D");
    QTest::newRow("percent") << "100%" << QByteArray("100%25");
    QTest::newRow("quotes and colons stay") << "\"a\":b" << QByteArray("\"a\":b");
}

void TestIcsValues::ownValuesHoldAnyText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, value);
    QCOMPARE(IcsText::escapeValue(text), value);
    QCOMPARE(IcsText::unescapeValue(value), text);
}

QTEST_GUILESS_MAIN(TestIcsValues)
#include "tst_ics_values.moc"

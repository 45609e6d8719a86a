// Colours as RFC 7986 COLOR names, texts and durations as iCalendar values,
// and the file's lines as the parser is given them.
#include "ical/IcsColor.h"
#include "ical/IcsSource.h"
#include "ical/IcsText.h"
#include "ical/IcsTime.h"

#include <QTest>

// Checks the small conversions one at a time by calling the functions of IcsColor, IcsText,
// IcsTime and IcsSource directly, with no schedule table involved. Most checks come in pairs: a
// slot ending in _data fills a table of inputs and expected results, and Qt Test runs the slot of
// the same name once for each row, where QFETCH reads the columns by name. The last two slots have
// no table and compare the whole output of IcsSource::prepare. The slots share no state, so a row
// can be added or a slot run alone without affecting the others.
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
    void textValuesAsWritten_data();
    void textValuesAsWritten();
    void durations_data();
    void durations();
    void longLinesAreFoldedWhole();
    void writtenValuesComeOnlyFromTheReading();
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
    // One past either end of the palette gives an empty name, just as 0 does, so a bad number
    // yields no colour.
    QTest::newRow("outside") << 16 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestIcsValues::paletteNames()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(IcsColor::nameOf(number), name);
    // Only a real name can be read back: 0, 16 and -1 all give the empty name, which stands for no
    // single number.
    if (!name.isEmpty()) {
        QCOMPARE(IcsColor::numberOf(name), number);
        // NAVY must give 1 just as navy does, so reading ignores case.
        QCOMPARE(IcsColor::numberOf(name.toUpper()), number);
    }
}

void TestIcsValues::otherColors_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("number"); // -1: none
    // Reading and writing differ here: black is read as 0, yet 0 is never written as black.
    QTest::newRow("black is no colour") << "black" << 0;
    QTest::newRow("grey") << "grey" << 8;
    QTest::newRow("cyan") << "cyan" << 11;
    // Blanks around the value and capitals are both ignored, so this is 13 like fuchsia.
    QTest::newRow("magenta") << " Magenta " << 13;
    QTest::newRow("hex red") << "#ff0000" << 12;
    QTest::newRow("hex teal") << "#008080" << 3;
    QTest::newRow("hex silver") << "#C0C0C0" << 7;
    // Hex values must match a palette colour exactly; there is no rounding to the nearest one, so
    // #ff8000 gives nothing.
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
    // The optional is flattened to -1 for "none", which keeps black's 0 distinct from an unknown
    // colour.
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
    // A CR on its own becomes one LF, while CR LF above shrinks to one LF.
    QTest::newRow("lone CR") << "a\rb"
                             << "a\nb";
    QTest::newRow("tab kept") << "a\tb"
                              << "a\tb";
    // The literal is split because a hex escape takes in all hex digits after it: written
    // together, \x01b would be a single character.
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
    // A text is displayable when displayable() would leave it alone. Size alone can't tell: "a\rb"
    // becomes "a\nb", still three characters, so CR is looked for separately. With CR ruled out, a
    // change can only be a dropped control, which shortens the text.
    QCOMPARE(IcsText::isDisplayable(text), !text.contains(u'\r') && text.size() == shown.size());
}

void TestIcsValues::ownValuesHoldAnyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("key") << "9999/5/2sun" << QByteArray("9999/5/2sun");
    QTest::newRow("TEXT specials") << "a,b;c\\d" << QByteArray("a%2Cb%3Bc%5Cd");
    QTest::newRow("line breaks") << "定例\r\n二行目\r" << QByteArray("定例%0D%0A二行目%0D");
    // The percent sign itself is escaped, otherwise a text such as "%2C" would come back as a
    // comma.
    QTest::newRow("percent") << "100%" << QByteArray("100%25");
    QTest::newRow("quotes and colons stay") << "\"a\":b" << QByteArray("\"a\":b");
    // The parser drops blanks at a value's ends: they are written as %20.
    QTest::newRow("blanks") << " a b " << QByteArray("%20a%20b%20");
}

void TestIcsValues::ownValuesHoldAnyText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, value);
    QCOMPARE(IcsText::escapeValue(text), value);
    // The second half of the round trip: the escaped form must give back the exact text, with CR,
    // LF and outer blanks intact.
    QCOMPARE(IcsText::unescapeValue(value), text);
}

void TestIcsValues::textValuesAsWritten_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("text");
    QTest::newRow("escapes") << "a\\, b\\; c\\\\ d"
                             << "a, b; c\\ d";
    QTest::newRow("line breaks both cases") << "一\\n二\\N三"
                                            << "一\n二\n三";
    QTest::newRow("blanks at the ends stay") << "  x "
                                             << "  x ";
    // A backslash before an unknown letter, or at the very end, stays in the text rather than
    // being swallowed.
    QTest::newRow("unknown escape kept") << "a\\tb\\"
                                         << "a\\tb\\";
    QTest::newRow("escaped backslash before n") << "a\\\\nb"
                                                << "a\\nb";
}

void TestIcsValues::textValuesAsWritten()
{
    QFETCH(QString, written);
    QFETCH(QString, text);
    QCOMPARE(IcsText::textValue(written), text);
}

void TestIcsValues::durations_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("seconds"); // -1: not a duration
    QTest::newRow("minutes before") << QByteArray("-PT15M") << qint64(-900);
    // Seconds directly after P are accepted although the T is absent.
    QTest::newRow("seconds without T") << QByteArray("-P300S") << qint64(-300);
    QTest::newRow("weeks") << QByteArray("P2W") << qint64(14 * 86400);
    // 86400 + 2 * 3600 + 3 * 60 + 4 = 93784; a leading plus is allowed.
    QTest::newRow("days and a time") << QByteArray("+P1DT2H3M4S") << qint64(93784);
    QTest::newRow("hours and seconds") << QByteArray("PT1H5S") << qint64(3605);
    QTest::newRow("zero") << QByteArray("PT0S") << qint64(0);
    QTest::newRow("lower case") << QByteArray("-pt30m") << qint64(-1800);
    QTest::newRow("no number") << QByteArray("P") << qint64(-1);
    QTest::newRow("T without time") << QByteArray("P1DT") << qint64(-1);
    // M means minutes only after a T, so here it is refused rather than read as 60 seconds.
    QTest::newRow("months are no duration") << QByteArray("P1M") << qint64(-1);
    QTest::newRow("weeks with days") << QByteArray("P1W2D") << qint64(-1);
    QTest::newRow("out of order") << QByteArray("PT5M1H") << qint64(-1);
    // The ten-digit number would fit in a qint64; it is refused for its length.
    QTest::newRow("too many digits") << QByteArray("PT1234567890S") << qint64(-1);
    QTest::newRow("garbage") << QByteArray("-P5X") << qint64(-1);
}

void TestIcsValues::durations()
{
    QFETCH(QByteArray, value);
    QFETCH(qint64, seconds);
    const std::optional<qint64> read = IcsTime::durationSeconds(value);
    // Because -1 stands for "not a duration", a row for a real duration of minus one second would
    // prove nothing.
    QCOMPARE(read.value_or(-1), seconds);
}

// However long, a line reaches the parser in pieces of at most 75 octets,
// none cutting a character, that unfold to the line as it was.
void TestIcsValues::longLinesAreFoldedWhole()
{
    const QByteArray text = QStringLiteral("説明、").repeated(40000).toUtf8();
    // Mixes LF, CR LF and a lone CR as line ends, folds one line by hand and leaves the last line
    // unended. The text is 40000 * 9 = 360000 octets, as each of its three characters takes three
    // in UTF-8.
    const QByteArray file = "BEGIN:VCALENDAR\nX-LONG:" + text + "\r\n folded on\rEND:VCALENDAR";
    const IcsSource::Prepared prepared = IcsSource::prepare(file);
    QVERIFY(prepared.ok);
    QVERIFY(!prepared.readAsShiftJis);
    QVERIFY(prepared.text.endsWith("\r\n"));
    // Only the final LF is cut off, so split gives no empty last piece and the last line still has
    // its CR.
    const QList<QByteArray> lines = prepared.text.chopped(1).split('\n');
    for (const QByteArray &line : lines) {
        QVERIFY(line.endsWith('\r'));
        // The CR is not counted, but the blank that opens a continuation line is.
        QVERIFY2(line.size() - 1 <= 75, line.constData());
        // A character cut by a fold would decode to the replacement character in the pieces.
        QVERIFY(!QString::fromUtf8(line).contains(QChar::ReplacementCharacter));
    }
    QByteArray unfolded = prepared.text;
    unfolded.replace("\r\n ", "");
    // The hand-made fold is joined without its blank, and all line ends are now CR LF, the last
    // one included.
    QCOMPARE(unfolded, "BEGIN:VCALENDAR\r\nX-LONG:" + text + "folded on\r\nEND:VCALENDAR\r\n");
}

// The values as written that the reading adds follow their property, in
// the components where they are read; the same names in the file are not
// taken.
void TestIcsValues::writtenValuesComeOnlyFromTheReading()
{
    // The two forged lines, one in lower case, must vanish. The lower-case begin:valarm must still
    // open the alarm, or its TRIGGER would get no added line.
    const QByteArray file = "BEGIN:VEVENT\r\n"
                            "SUMMARY;LANGUAGE=ja: a\\, b \r\n"
                            "X-KUMOMADO-WRITTEN-SUMMARY:forged\r\n"
                            "x-kumomado-written-trigger:forged\r\n"
                            "begin:valarm\r\n"
                            "TRIGGER;RELATED=END:-P300S\r\n"
                            "DESCRIPTION:x\r\n"
                            "END:VALARM\r\n"
                            "END:VEVENT\r\n"
                            "SUMMARY:outside\r\n";
    // SUMMARY's added line carries the value alone, while TRIGGER's also carries its parameters:
    // ";RELATED=END" becomes %3BRELATED%3DEND before the colon. DESCRIPTION in the alarm and the
    // SUMMARY after END:VEVENT get no added line.
    QCOMPARE(IcsSource::prepare(file).text,
             QByteArray("BEGIN:VEVENT\r\n"
                        "SUMMARY;LANGUAGE=ja: a\\, b \r\n"
                        "X-KUMOMADO-WRITTEN-SUMMARY:%20a%5C%2C%20b%20\r\n"
                        "begin:valarm\r\n"
                        "TRIGGER;RELATED=END:-P300S\r\n"
                        "X-KUMOMADO-WRITTEN-TRIGGER:%3BRELATED%3DEND:-P300S\r\n"
                        "DESCRIPTION:x\r\n"
                        "END:VALARM\r\n"
                        "END:VEVENT\r\n"
                        "SUMMARY:outside\r\n"));
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc include below supplies
// the code for the Q_OBJECT class, which is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestIcsValues)
#include "tst_ics_values.moc"

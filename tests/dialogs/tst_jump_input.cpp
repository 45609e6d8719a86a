// Reading the jump dialog's boxes: what counts as a number, the ranges, and
// which message comes first.
#include "dialogs/JumpInput.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Checks the reading of the two boxes as plain functions on strings, without a form. One test
// covers turning a single text into a whole number or nothing; the other covers combining year and
// month into a month text or a message.
const QString YearMessage = u"西暦には1951～2050の値を指定してください。"_s;
const QString MonthMessage = u"月には1～12の値を指定してください。"_s;
} // namespace

class TestJumpInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholeNumber_data();
    void wholeNumber();
    void read_data();
    void read();
};

void TestJumpInput::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << u"2024"_s << true << 2024;
    QTest::newRow("leading zero") << u"02024"_s << true << 2024;
    QTest::newRow("blanks around") << u" 12 "_s << true << 12;
    QTest::newRow("fraction cut") << u"2024.9"_s << true << 2024;
    // Rounding goes towards the lower number, so -0.5 becomes -1 where plain truncation would give
    // 0.
    QTest::newRow("negative fraction rounds down") << u"-0.5"_s << true << -1;
    // The 0 in the rows that are no number is a filler and is never compared.
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("blank") << u"  "_s << false << 0;
    QTest::newRow("letters") << u"abc"_s << false << 0;
    QTest::newRow("letter inside") << u"20a4"_s << false << 0;
    // A minus counts as a sign in front, as in -0.5, but not between digits.
    QTest::newRow("two numbers") << u"1-2"_s << false << 0;
    QTest::newRow("exponent") << u"1e3"_s << false << 0;
    QTest::newRow("hexadecimal") << u"0x7e4"_s << false << 0;
    QTest::newRow("full-width digits") << u"２０２４"_s << false << 0;
    QTest::newRow("digits and a unit") << u"2024年"_s << false << 0;
}

void TestJumpInput::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(int, value);
    const std::optional<int> number = JumpInput::wholeNumber(text);
    QCOMPARE(number.has_value(), isNumber);
    // An empty optional must not be dereferenced. A failed comparison above has already left the
    // function, so a value is present here.
    if (isNumber)
        QCOMPARE(*number, value);
}

// Each row expects either a month text or a message, with the other left empty.
void TestJumpInput::read_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("monthText");
    QTest::addColumn<QString>("message");

    QTest::newRow("first month") << u"1951"_s << u"1"_s << u"1951/1/01"_s << QString();
    QTest::newRow("last month") << u"2050"_s << u"12"_s << u"2050/12/01"_s << QString();
    QTest::newRow("zeros dropped") << u"02024"_s << u"05"_s << u"2024/5/01"_s << QString();
    QTest::newRow("year 1950") << u"1950"_s << u"5"_s << QString() << YearMessage;
    QTest::newRow("year 2051") << u"2051"_s << u"5"_s << QString() << YearMessage;
    QTest::newRow("year empty") << QString() << u"5"_s << QString() << YearMessage;
    QTest::newRow("year pasted letters") << u"abc"_s << u"5"_s << QString() << YearMessage;
    // Too large for an int, it must be refused as a year and not wrap round to some value in
    // range.
    QTest::newRow("year beyond int") << u"99999999999999999999"_s << u"5"_s << QString() << YearMessage;
    QTest::newRow("month 0") << u"2024"_s << u"0"_s << QString() << MonthMessage;
    QTest::newRow("month 13") << u"2024"_s << u"13"_s << QString() << MonthMessage;
    QTest::newRow("month empty") << u"2024"_s << QString() << QString() << MonthMessage;
    QTest::newRow("both wrong: year first") << u"1950"_s << u"13"_s << QString() << YearMessage;
}

void TestJumpInput::read()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, monthText);
    QFETCH(QString, message);
    const JumpInput::Result result = JumpInput::read(year, month);
    QCOMPARE(result.monthText, monthText);
    QCOMPARE(result.message, message);
    // Success is tied to the message: ok() must be true exactly when there is none.
    QCOMPARE(result.ok(), message.isEmpty());
}

// Only strings are handled, so no application object is created.
QTEST_APPLESS_MAIN(TestJumpInput)
#include "tst_jump_input.moc"

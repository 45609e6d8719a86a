/*
 * Checks the date arithmetic behind schedule keys: reading "year/month/day" texts, month lengths,
 * the n-th weekday of a month, and weekday numbers with their codes and characters. Weekdays count
 * from 1 for Sunday to 7 for Saturday, and 0 means that there is no such day, month or weekday.
 * Tables hold the edge cases, while two loops compare the arithmetic with QDate over long runs of
 * years. Both loops rely on weekdayNumber, which weekdayNamesAndCodes ties to two known dates, so
 * a failure there puts their results in doubt as well.
 */
#include "schedule/DateRules.h"

#include <QTest>

class TestDateRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readDate_data();
    void readDate();
    void readPartsKeepsImpossibleDays();
    void daysInMonth_data();
    void daysInMonth();
    void nthWeekdayOfMonth_data();
    void nthWeekdayOfMonth();
    void nthWeekdayAgreesWithCalendarWalk();
    void weekNumberOfDay_data();
    void weekNumberOfDay();
    void weekdayNamesAndCodes();
    void weekdayOfFirstAgreesWithQDate();
};

void TestDateRules::readDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // invalid = names no date

    QTest::newRow("plain") << "1999/7/4" << QDate(1999, 7, 4);
    QTest::newRow("leading zeros") << "1999/07/04" << QDate(1999, 7, 4);
    // Blanks around the whole text are ignored and leading zeros do not matter, so differently
    // written keys can name the same date.
    QTest::newRow("surrounding blanks") << " 1999/7/4 " << QDate(1999, 7, 4);
    QTest::newRow("month text") << "2024/2/01" << QDate(2024, 2, 1);
    QTest::newRow("29 Feb leap year") << "2024/2/29" << QDate(2024, 2, 29);
    QTest::newRow("29 Feb common year") << "2025/2/29" << QDate();
    // 9999 is not divisible by 4. A yearly 29 February stored under that year therefore names no
    // date until a leap year takes its place.
    QTest::newRow("29 Feb year 9999") << "9999/2/29" << QDate();
    QTest::newRow("31 in a 30-day month") << "2024/4/31" << QDate();
    QTest::newRow("month 13") << "1999/13/1" << QDate();
    QTest::newRow("day 0") << "1999/5/0" << QDate();
    // Years run from 1 to 9999, and both ends are checked here.
    QTest::newRow("year 0") << "0/1/1" << QDate();
    QTest::newRow("last day of 9999") << "9999/12/31" << QDate(9999, 12, 31);
    // Exactly three parts are needed; fewer or more make the text unreadable.
    QTest::newRow("two parts") << "1999/7" << QDate();
    QTest::newRow("four parts") << "1999/7/4/1" << QDate();
    // The n-th weekday form is a valid stored key but not a date, so it has to be converted before
    // it is read here.
    QTest::newRow("weekday day part") << "9999/5/2sun" << QDate();
    QTest::newRow("minus sign") << "1999/-1/4" << QDate();
    QTest::newRow("other separator") << "1999-07-04" << QDate();
    QTest::newRow("full-width digits") << "１９９９/7/4" << QDate();
    QTest::newRow("empty") << "" << QDate();
    // The year is too large for a 32-bit int. It has to fail rather than wrap round to some other
    // year.
    QTest::newRow("huge number") << "99999999999/1/1" << QDate();
}

void TestDateRules::readDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const std::optional<QDate> date = DateRules::readDate(text);
    // Both sides say "no date" in their own way, an empty optional and an invalid QDate, so
    // presence is compared before the value.
    QCOMPARE(date.has_value(), expected.isValid());
    if (date)
        QCOMPARE(*date, expected);
}

void TestDateRules::readPartsKeepsImpossibleDays()
{
    // Resolving needs year and month of an occurrence that does not exist.
    const DateRules::KeyParts parts = DateRules::readParts(QStringLiteral("2001/02/31"));
    // readParts only splits the text into numbers. Whether the day exists is left to readDate,
    // which rejects a 31 February.
    QVERIFY(parts.ok);
    QCOMPARE(parts.year, 2001);
    QCOMPARE(parts.month, 2);
    QCOMPARE(parts.day, 31);
    // A day part that is no number, or is missing after the last slash, makes the whole reading
    // fail.
    QVERIFY(!DateRules::readParts(QStringLiteral("9999/5/2sun")).ok);
    QVERIFY(!DateRules::readParts(QStringLiteral("9999/5/")).ok);
}

void TestDateRules::daysInMonth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("days");

    // The century rule is covered from both sides: 2000 is divisible by 400 and is a leap year,
    // 1900 is divisible by 100 only and is not.
    QTest::newRow("2000 leap by 400") << "2000/2/01" << 29;
    QTest::newRow("2024 leap") << "2024/2/01" << 29;
    QTest::newRow("1900 not leap by 100") << "1900/2/01" << 28;
    QTest::newRow("1999 common") << "1999/2/01" << 28;
    QTest::newRow("April") << "1999/4/01" << 30;
    QTest::newRow("December") << "1999/12/01" << 31;
    QTest::newRow("July with zero") << "1999/07/04" << 31;
    // Only year and month count, so 29 February 2025 still yields the 28 days of its month.
    QTest::newRow("impossible day still has a month") << "2025/2/29" << 28;
    // 0 reports that no month could be found, so a caller must not take the result for a real
    // length unchecked.
    QTest::newRow("no month") << "1999/13/01" << 0;
    QTest::newRow("not a date") << "junk" << 0;
}

void TestDateRules::daysInMonth()
{
    QFETCH(QString, text);
    QFETCH(int, days);
    QCOMPARE(DateRules::daysInMonth(text), days);
}

void TestDateRules::nthWeekdayOfMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<int>("day");

    // 1 May 1999 is a Saturday, so the first Sunday is the 2nd and the second is 2 + 7 = 9.
    QTest::newRow("May 1999 2nd Sunday") << 1999 << 5 << 2 << 1 << 9;
    // The first Friday is the 7th, and a fifth would fall on 7 + 28 = 35, past the end of May. The
    // answer is 0, not a day in June.
    QTest::newRow("May 1999 has no 5th Friday") << 1999 << 5 << 5 << 6 << 0;
    QTest::newRow("April 1999 5th Friday") << 1999 << 4 << 5 << 6 << 30;
    QTest::newRow("1st is Saturday, 1st Saturday") << 1999 << 5 << 1 << 7 << 1;
    QTest::newRow("1st is Saturday, 1st Sunday") << 1999 << 5 << 1 << 1 << 2;
    // 1 February 2024 is a Thursday, so the fifth one is 1 + 28 = 29, which only a leap year has.
    // The first Sunday is the 4th, and 4 + 28 = 32 is out of reach.
    QTest::newRow("leap February 5th Thursday") << 2024 << 2 << 5 << 5 << 29;
    QTest::newRow("leap February has no 5th Sunday") << 2024 << 2 << 5 << 1 << 0;
    QTest::newRow("month 13") << 1999 << 13 << 1 << 1 << 0;
    QTest::newRow("year 0") << 0 << 5 << 1 << 1 << 0;
    QTest::newRow("week 0") << 1999 << 5 << 0 << 1 << 0;
    // weekdayFromCode gives 0 for a code it does not know. That value can be passed straight on
    // and ends as day 0.
    QTest::newRow("weekday 0 from an unknown code") << 1999 << 5 << 2 << 0 << 0;
    QTest::newRow("weekday 8") << 1999 << 5 << 2 << 8 << 0;
}

void TestDateRules::nthWeekdayOfMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, week);
    QFETCH(int, weekday);
    QFETCH(int, day);
    QCOMPARE(DateRules::NthWeekdayOfMonth(year, month, week, weekday), day);
}

void TestDateRules::weekdayOfFirstAgreesWithQDate()
{
    // Every month a key can name, leap rules of the centuries included.
    for (int year = 1; year <= 9999; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // Failing by hand puts the year and month into the message; comparing two weekday
            // numbers would not show which month went wrong.
            if (DateRules::weekdayOfFirst(year, month) != DateRules::weekdayNumber(QDate(year, month, 1)))
                QFAIL(qPrintable(QStringLiteral("%1/%2").arg(year).arg(month)));
        }
    }
}

void TestDateRules::nthWeekdayAgreesWithCalendarWalk()
{
    // Every month of the calendar's range: the n-th weekday found by walking
    // the days one by one must be what the formula gives.
    for (int year = 1951; year <= 2050; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // Weekdays index these arrays directly from 1 to 7, so slot 0 stays unused.
            int seen[8] = {};
            // At most five days of a month share a weekday, hence slots 1 to 5. An entry still 0
            // after the walk means that the weekday does not occur that often, which is also what
            // NthWeekdayOfMonth returns then.
            int expected[8][6] = {};
            const QDate first(year, month, 1);
            QCOMPARE(DateRules::daysInMonth(year, month), first.daysInMonth());
            // The walk ends when the month changes, which also works for December, where the next
            // day is in January.
            for (QDate d = first; d.month() == month; d = d.addDays(1)) {
                const int w = DateRules::weekdayNumber(d);
                // This guards the array access below: a number above 7 would write outside both
                // arrays.
                QVERIFY(w >= 1 && w <= 7);
                // The count includes the current day. On the 15th it reaches 3 for that weekday,
                // and weekNumberOfDay(15) has to say the same.
                const int n = ++seen[w];
                QCOMPARE(DateRules::weekNumberOfDay(d.day()), n);
                expected[w][n] = d.day();
            }
            for (int w = 1; w <= 7; ++w) {
                // All five weeks are asked for, so a fifth occurrence that is missing is checked
                // as well as one that exists.
                for (int n = 1; n <= 5; ++n) {
                    if (DateRules::NthWeekdayOfMonth(year, month, n, w) != expected[w][n])
                        QFAIL(qPrintable(QStringLiteral("%1/%2 week %3 weekday %4: got %5, expected %6")
                                             .arg(year)
                                             .arg(month)
                                             .arg(n)
                                             .arg(w)
                                             .arg(DateRules::NthWeekdayOfMonth(year, month, n, w))
                                             .arg(expected[w][n])));
                }
            }
        }
    }
}

void TestDateRules::weekNumberOfDay_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("week");
    // The first and last days of the seven-day blocks. Weeks count from the 1st and not from a
    // Sunday, so the 7th is in week 1 and the 8th in week 2, whatever their weekdays.
    const int rows[][2] = {{1, 1},  {7, 1},  {8, 2},  {14, 2}, {15, 3},
                           {21, 3}, {22, 4}, {28, 4}, {29, 5}, {31, 5}};
    for (const auto &row : rows)
        QTest::addRow("day %d", row[0]) << row[0] << row[1];
}

void TestDateRules::weekNumberOfDay()
{
    QFETCH(int, day);
    QFETCH(int, week);
    QCOMPARE(DateRules::weekNumberOfDay(day), week);
}

void TestDateRules::weekdayNamesAndCodes()
{
    QCOMPARE(DateRules::weekdayNumber(QDate(1999, 5, 1)), 7); // a Saturday
    QCOMPARE(DateRules::weekdayNumber(QDate(1999, 5, 2)), 1); // a Sunday

    const QStringList codes = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    const QStringList chars = {"日", "月", "火", "水", "木", "金", "土"};
    for (int w = 1; w <= 7; ++w) {
        // The lists start at index 0 with Sunday, so weekday w is at w - 1. Number, code and
        // character have to agree for all seven days, and the code has to lead back to its number.
        QCOMPARE(DateRules::weekdayCode(w), codes.at(w - 1));
        QCOMPARE(DateRules::weekdayFromCode(codes.at(w - 1)), w);
        QCOMPARE(DateRules::weekdayCharacter(w), chars.at(w - 1));
    }
    // Numbers outside 1 to 7 give an empty text instead of some other day's name.
    QCOMPARE(DateRules::weekdayCode(0), QString());
    QCOMPARE(DateRules::weekdayCharacter(8), QString());
    // Codes are case-sensitive: "Tue" is as unknown as "xyz".
    QCOMPARE(DateRules::weekdayFromCode(QStringLiteral("Tue")), 0);
    QCOMPARE(DateRules::weekdayFromCode(QStringLiteral("xyz")), 0);
}

QTEST_GUILESS_MAIN(TestDateRules)
#include "tst_daterules.moc"

// The days an entry stands for, its DTSTART and rule, and the way back from
// a rule to a stored key. Expected dates are worked out by hand from a
// perpetual calendar (1 January 1900 was a Monday), not by the code.
#include "ical/IcsRecurrence.h"
#include "ical/RecurrencePattern.h"
#include "schedule/KeyForms.h"
#include "schedule/MonthResolver.h"

#include <QTest>

namespace {

// Starts each test from the text of a stored key, so the key reader is part of what is tested. The
// second argument is the same for every key, and the entries differ by their key alone.
ScheduleEntry entryOf(const QString &storedKey)
{
    return KeyForms::fromStored(storedKey, QStringLiteral("x")).entry;
}

// Folds a reading into one string that a data row can spell out: the keys in order, parted by
// spaces, or "!" and a reason. A refusal may come from the rule as a whole or from a single
// pattern that has no stored key; both get the same mark, so ruleBackToKeys treats them alike.
QString keysOf(const IcsRecurrence::Reading &reading)
{
    if (!reading.whyNot.isEmpty())
        return QStringLiteral("!") + reading.whyNot;
    QStringList keys;
    for (const RecurrencePattern &p : reading.patterns) {
        QString why;
        // Called in a statement of its own, so that why is filled before the next line reads it.
        const QString key = p.storedKey(&why);
        keys << (key.isEmpty() ? QStringLiteral("!") + why : key);
    }
    return keys.join(u' ');
}

} // namespace

class TestRecurrencePattern : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startAndRule_data();
    void startAndRule();
    void fallsOnNoDay_data();
    void fallsOnNoDay();
    void agreesWithTheMonthRules_data();
    void agreesWithTheMonthRules();
    void singleDatesTheFileCannotHold_data();
    void singleDatesTheFileCannotHold();
    void ruleBackToKeys_data();
    void ruleBackToKeys();
};

void TestRecurrencePattern::startAndRule_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("dtstart");
    QTest::addColumn<QByteArray>("rule");

    // An empty rule stands for an entry that happens once; startAndRule then skips the way back.
    QTest::newRow("one date") << "2024/5/12" << QDate(2024, 5, 12) << QByteArray();
    QTest::newRow("one date with zeros") << "1999/07/04" << QDate(1999, 7, 4) << QByteArray();
    QTest::newRow("year below 1000") << "0999/3/3" << QDate(999, 3, 3) << QByteArray();
    // May 2024 begins on a Wednesday.
    QTest::newRow("2nd Sunday of one month") << "2024/5/2sun" << QDate(2024, 5, 12) << QByteArray();
    // 9999 in the place of the year means every year. Such an entry names no beginning, so the
    // expected start is its first day from 1900 on.
    QTest::newRow("every year on a date")
        << "9999/1/1" << QDate(1900, 1, 1) << QByteArray("FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=1");
    // 1950 in the place of the year reads like 9999, so the start is in 1900 and not in 1950.
    QTest::newRow("old yearly form") << "1950/7/7" << QDate(1900, 7, 7)
                                     << QByteArray("FREQ=YEARLY;BYMONTH=7;BYMONTHDAY=7");
    QTest::newRow("every year with zeros")
        << "9999/05/03" << QDate(1900, 5, 3) << QByteArray("FREQ=YEARLY;BYMONTH=5;BYMONTHDAY=3");
    // 1900 is no leap year: the first 29 February after it is in 1904.
    QTest::newRow("29 February every year")
        << "9999/2/29" << QDate(1904, 2, 29) << QByteArray("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29");
    // May 1900 begins on a Tuesday.
    QTest::newRow("every year 2nd Sunday of May")
        << "9999/5/2sun" << QDate(1900, 5, 13) << QByteArray("FREQ=YEARLY;BYMONTH=5;BYDAY=2SU");
    // November 1900 begins on a Thursday, so its Thursdays are the 1st, 8th, 15th and 22nd.
    QTest::newRow("every year 4th Thursday of November")
        << "9999/11/4thu" << QDate(1900, 11, 22) << QByteArray("FREQ=YEARLY;BYMONTH=11;BYDAY=4TH");
    // 99 in the place of the month means every month, hence a monthly rule without BYMONTH.
    QTest::newRow("every month on the 15th")
        << "9999/99/15" << QDate(1900, 1, 15) << QByteArray("FREQ=MONTHLY;BYMONTHDAY=15");
    QTest::newRow("every month on the 31st")
        << "9999/99/31" << QDate(1900, 1, 31) << QByteArray("FREQ=MONTHLY;BYMONTHDAY=31");
    // 1 January 1900 being a Monday, the Tuesdays are the 2nd and the 9th.
    QTest::newRow("every month 2nd Tuesday")
        << "9999/99/2tue" << QDate(1900, 1, 9) << QByteArray("FREQ=MONTHLY;BYDAY=2TU");
    QTest::newRow("every month 4th Saturday")
        << "9999/99/4sat" << QDate(1900, 1, 27) << QByteArray("FREQ=MONTHLY;BYDAY=4SA");
    // A real year with month 99 is the one recurring form that ends: the rule starts in January
    // and UNTIL closes it on 31 December of that year.
    QTest::newRow("every month of one year")
        << "2024/99/31" << QDate(2024, 1, 31) << QByteArray("FREQ=MONTHLY;BYMONTHDAY=31;UNTIL=20241231");
    // January 2025 begins on a Wednesday.
    QTest::newRow("1st Friday every month of one year")
        << "2025/99/1fri" << QDate(2025, 1, 3) << QByteArray("FREQ=MONTHLY;BYDAY=1FR;UNTIL=20251231");
}

void TestRecurrencePattern::startAndRule()
{
    QFETCH(QString, stored);
    QFETCH(QDate, dtstart);
    QFETCH(QByteArray, rule);

    const std::optional<RecurrencePattern> pattern = RecurrencePattern::ofEntry(entryOf(stored));
    QVERIFY(pattern);
    QCOMPARE(pattern->firstDay(), dtstart);
    QCOMPARE(IcsRecurrence::ruleText(*pattern), rule);

    // The way back gives the same days.
    if (!rule.isEmpty()) {
        // Only a rule can be read back. The start handed over has to be a day of the rule,
        // otherwise it is refused, as the row "start off the rule" shows.
        const IcsRecurrence::Reading back = IcsRecurrence::patternsOf(dtstart, rule);
        QVERIFY2(back.whyNot.isEmpty(), qPrintable(back.whyNot));
        // Ends the test on a wrong count, before first() is called on a list that may be empty.
        QCOMPARE(back.patterns.size(), 1);
        QVERIFY(back.patterns.first() == *pattern);
    }
}

void TestRecurrencePattern::fallsOnNoDay_data()
{
    // Three sorts of key are refused: text that is no date, single dates the calendar lacks, and
    // recurring keys that no month can meet. 9999/2/29 is not among them, as leap years have that
    // day, while 2023/2/29 asks for one year only.
    QTest::addColumn<QString>("stored");
    QTest::newRow("kept as read") << "abc/def";
    QTest::newRow("30 February once") << "1999/2/30";
    QTest::newRow("29 February of a common year") << "2023/2/29";
    QTest::newRow("30 February every year") << "9999/2/30";
    QTest::newRow("month 13 every year") << "9999/13/1";
    QTest::newRow("month 0 once") << "2024/0/5";
    QTest::newRow("day 0 every month") << "9999/99/0";
    // Day 31 is accepted in startAndRule_data because some months have it; no month has a 32nd.
    QTest::newRow("day 32 every month") << "9999/99/32";
    QTest::newRow("year 0") << "0000/5/5";
    QTest::newRow("every month of year 0") << "0000/99/5";
}

void TestRecurrencePattern::fallsOnNoDay()
{
    QFETCH(QString, stored);
    QVERIFY(!RecurrencePattern::ofEntry(entryOf(stored)));
}

void TestRecurrencePattern::agreesWithTheMonthRules_data()
{
    QTest::addColumn<QString>("stored");
    // The keys lean towards days that some months lack. 2100/99/29 takes a year whose February has
    // 28 days, which is also the last year the loop visits.
    for (const char *key : {"9999/2/29", "9999/5/2sun", "9999/12/4sat", "9999/99/29", "9999/99/30",
                            "9999/99/31", "9999/99/1sun", "9999/99/4wed", "2024/99/31", "2100/99/29",
                            "2024/99/3mon", "2024/5/2sun", "1999/07/04"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

// Every month of two centuries: the pattern falls on exactly the day on
// which the calendar's resolving places the entry, and its first day is
// the first of them.
void TestRecurrencePattern::agreesWithTheMonthRules()
{
    QFETCH(QString, stored);
    const ScheduleEntry entry = entryOf(stored);
    const std::optional<RecurrencePattern> pattern = RecurrencePattern::ofEntry(entry);
    QVERIFY(pattern);
    QDate first;
    // The range holds 1900 and 2100, which have no 29 February, and 2000, which has one.
    for (int year = 1900; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // A fresh copy for each month, so that no month starts from what resolving left in the
            // entry the month before.
            ScheduleEntry resolved = entry;
            // Day 0 means that the entry has no day in this month. No d equals 0, so the pattern
            // must then fall on none of the month's days, as with 9999/2/29 in February 2023.
            const int day = MonthResolver::resolveEntry(resolved, year, month);
            for (int d = 1; d <= QDate(year, month, 1).daysInMonth(); ++d) {
                const QDate date(year, month, d);
                QVERIFY2(pattern->fallsOn(date) == (d == day), qPrintable(date.toString(Qt::ISODate)));
            }
            // Taken once only. For 9999/2/29 it stays invalid through four years of zeros until
            // February 1904.
            if (day && !first.isValid())
                first = QDate(year, month, day);
            // Resolved keys read the same pattern.
            QVERIFY(RecurrencePattern::ofEntry(resolved) == pattern);
        }
    }
    QCOMPARE(pattern->firstDay(), first);
}

void TestRecurrencePattern::singleDatesTheFileCannotHold_data()
{
    QTest::addColumn<QDate>("date");
    // Whether a stored key can say this single date. 1949 and 1951 stand on either side of 1950 to
    // show that the refusal covers that year alone.
    QTest::addColumn<bool>("held");
    QTest::newRow("1950 reads as every year") << QDate(1950, 7, 7) << false;
    QTest::newRow("9999 reads as every year") << QDate(9999, 1, 1) << false;
    QTest::newRow("1949") << QDate(1949, 7, 7) << true;
    QTest::newRow("1951") << QDate(1951, 7, 7) << true;
    QTest::newRow("year 999 is padded") << QDate(999, 1, 2) << true;
}

void TestRecurrencePattern::singleDatesTheFileCannotHold()
{
    QFETCH(QDate, date);
    QFETCH(bool, held);
    RecurrencePattern once;
    // Only the date is set; the other fields keep their defaults, and the pattern read back from
    // the key has to equal this one as a whole.
    once.date = date;
    QString why;
    const QString key = once.storedKey(&why);
    // Exactly one of key and reason is filled. keysOf relies on this when it takes an empty key as
    // the sign to print the reason.
    QCOMPARE(!key.isEmpty(), held);
    QCOMPARE(why.isEmpty(), held);
    if (held)
        QVERIFY(RecurrencePattern::ofEntry(entryOf(key)) == once);
}

void TestRecurrencePattern::ruleBackToKeys_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<QString>("keys"); // "!" and a part of the reason when refused

    // FREQ=YEARLY alone takes month and day from the start. The year 1990 is dropped, since the
    // key 9999/3/15 has no place for a beginning.
    QTest::newRow("yearly from its start") << QDate(1990, 3, 15) << QByteArray("FREQ=YEARLY") << "9999/3/15";
    QTest::newRow("yearly with interval 1")
        << QDate(1990, 3, 15) << QByteArray("FREQ=YEARLY;INTERVAL=1") << "9999/3/15";
    // The month comes from the rule and the missing day, 12, from the start.
    QTest::newRow("yearly month only")
        << QDate(2024, 5, 12) << QByteArray("FREQ=YEARLY;BYMONTH=5") << "9999/5/12";
    // One key holds one month, so a rule with two months is split into two patterns, in the order
    // of the rule.
    QTest::newRow("yearly two months")
        << QDate(2024, 1, 1) << QByteArray("FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=1") << "9999/1/1 9999/7/1";
    // With no month named, the yearly rule means the 10th of each month, and becomes a monthly
    // key.
    QTest::newRow("yearly day without month runs every month")
        << QDate(2024, 1, 10) << QByteArray("FREQ=YEARLY;BYMONTHDAY=10") << "9999/99/10";
    QTest::newRow("monthly from its start")
        << QDate(2024, 1, 31) << QByteArray("FREQ=MONTHLY") << "9999/99/31";
    QTest::newRow("monthly two days")
        << QDate(2024, 1, 1) << QByteArray("FREQ=MONTHLY;BYMONTHDAY=1,15") << "9999/99/1 9999/99/15";
    QTest::newRow("monthly 2nd Tuesday")
        << QDate(2024, 1, 9) << QByteArray("FREQ=MONTHLY;BYDAY=2TU") << "9999/99/2tue";
    // A start in January and an end on 31 December enclose one whole year, which the key can say
    // as 2024/99.
    QTest::newRow("one year's months")
        << QDate(2024, 1, 31) << QByteArray("FREQ=MONTHLY;BYMONTHDAY=31;UNTIL=20241231") << "2024/99/31";
    QTest::newRow("one year's months until a UTC time")
        << QDate(2025, 1, 3) << QByteArray("FREQ=MONTHLY;BYDAY=1FR;UNTIL=20251231T235959Z") << "2025/99/1fri";
    // 1950 cannot be stored as a single year, because a key with that year reads as every year.
    QTest::newRow("one year's months of 1950")
        << QDate(1950, 1, 5) << QByteArray("FREQ=MONTHLY;UNTIL=19501231") << "!1950年";

    QTest::newRow("weekly") << QDate(2024, 1, 1) << QByteArray("FREQ=WEEKLY;BYDAY=MO") << "!毎週";
    QTest::newRow("daily") << QDate(2024, 1, 1) << QByteArray("FREQ=DAILY") << "!毎日";
    QTest::newRow("every second year")
        << QDate(2024, 1, 1) << QByteArray("FREQ=YEARLY;INTERVAL=2") << "!2年ごと";
    QTest::newRow("every third month")
        << QDate(2024, 1, 1) << QByteArray("FREQ=MONTHLY;INTERVAL=3") << "!3か月ごと";
    QTest::newRow("count") << QDate(2024, 1, 1) << QByteArray("FREQ=YEARLY;COUNT=3") << "!COUNT";
    QTest::newRow("until half a year")
        << QDate(2024, 1, 5) << QByteArray("FREQ=MONTHLY;UNTIL=20240630") << "!UNTIL";
    // The end fits, but the key 2024/99/5 would add January and February, which the rule leaves
    // out.
    QTest::newRow("until from March")
        << QDate(2024, 3, 5) << QByteArray("FREQ=MONTHLY;UNTIL=20241231") << "!UNTIL";
    QTest::newRow("until a yearly rule")
        << QDate(2024, 3, 5) << QByteArray("FREQ=YEARLY;UNTIL=20301231") << "!UNTIL";
    QTest::newRow("last Friday") << QDate(2024, 1, 26) << QByteArray("FREQ=MONTHLY;BYDAY=-1FR") << "!月末";
    // 31 March 2024 is a fifth Sunday, so the start fits the rule and the refusal is about the
    // fifth week.
    QTest::newRow("fifth Sunday") << QDate(2024, 3, 31) << QByteArray("FREQ=MONTHLY;BYDAY=5SU") << "!第5週";
    QTest::newRow("every Monday of the month")
        << QDate(2024, 1, 1) << QByteArray("FREQ=MONTHLY;BYDAY=MO") << "!毎週";
    QTest::newRow("last day of the month")
        << QDate(2024, 1, 31) << QByteArray("FREQ=MONTHLY;BYMONTHDAY=-1") << "!月末";
    QTest::newRow("20th Monday of the year")
        << QDate(2024, 5, 13) << QByteArray("FREQ=YEARLY;BYDAY=20MO") << "!年の中";
    QTest::newRow("set position") << QDate(2024, 1, 1) << QByteArray("FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=1")
                                  << "!この形";
    QTest::newRow("monthly in some months")
        << QDate(2024, 1, 5) << QByteArray("FREQ=MONTHLY;BYMONTH=1,2;BYMONTHDAY=5") << "!月を限った";
    // The rule wants both conditions on the same day; a key holds either a day number or a weekday
    // with its week.
    QTest::newRow("Friday the 13th") << QDate(2024, 9, 13)
                                     << QByteArray("FREQ=MONTHLY;BYMONTHDAY=13;BYDAY=FR") << "!日と曜日";
    QTest::newRow("start off the rule")
        << QDate(2024, 3, 5) << QByteArray("FREQ=YEARLY;BYMONTH=5;BYMONTHDAY=12") << "!開始日 2024/3/5";
    // The start is no day of this rule either, but the expected reason speaks of the rule, which
    // no year can meet.
    QTest::newRow("30 February") << QDate(2024, 2, 29) << QByteArray("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30")
                                 << "!どの年にも";
    QTest::newRow("not a rule") << QDate(2024, 1, 1) << QByteArray("SOMETIMES") << "!読めません";
}

void TestRecurrencePattern::ruleBackToKeys()
{
    QFETCH(QDate, start);
    QFETCH(QByteArray, rule);
    QFETCH(QString, keys);
    const QString got = keysOf(IcsRecurrence::patternsOf(start, rule));
    if (keys.startsWith(u'!')) {
        // A refusal is matched by its mark and a part of its text: "!COUNT" asks for a leading "!"
        // and for COUNT anywhere after it. Accepted keys are compared whole, order included.
        QVERIFY2(got.startsWith(u'!') && got.contains(keys.mid(1)), qPrintable(got));
    } else {
        QCOMPARE(got, keys);
    }
}

// Nothing here needs a window, so the test runs with a plain core application.
QTEST_GUILESS_MAIN(TestRecurrencePattern)
#include "tst_recurrence_pattern.moc"

/*
 * Checks the Japanese holidays computed for a year or month against independent sources. A
 * published list, loaded once before the tests, covers 1970 to 2050; whole years and single days
 * written out by hand cover the years around it and the dates where the rules changed. Further
 * tests look at what must hold for every supported year, such as order, uniqueness and the split
 * into months, and at years that must give nothing. Comparisons go through text lines, so that a
 * failure names the days that differ.
 */
#include "schedule/NationalHolidays.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QTest>

#include <climits>

using NationalHolidays::Holiday;
using namespace Qt::StringLiterals;

namespace {

QString dayText(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// "date name" lines, so that a failing comparison names the days involved.
QStringList lines(const QList<Holiday> &days, bool withNames)
{
    QStringList result;
    for (const Holiday &day : days)
        result.append(withNames ? dayText(day.date) + u' ' + day.name : dayText(day.date));
    return result;
}

// Reports the lines found in only one of the lists. Order and repetition are not looked at, so if
// a comparison fails while both parts are empty, the lists hold the same days in another order or
// with duplicates.
QString difference(const QStringList &expected, const QStringList &actual)
{
    QStringList missing;
    QStringList extra;
    for (const QString &line : expected) {
        if (!actual.contains(line))
            missing.append(line);
    }
    for (const QString &line : actual) {
        if (!expected.contains(line))
            extra.append(line);
    }
    return u"missing: ["_s + missing.join(u", ") + u"] extra: ["_s + extra.join(u", ") + u']';
}

// The published list names some days its own way; the law's names for them.
QString lawName(const QDate &date, const QString &listName)
{
    // The list puts the name of the holiday being replaced in front, so only the ending is tested.
    if (listName.endsWith(u" 振替休日"))
        return QStringLiteral("振替休日");
    // One list name covers two different days in 2019, so the date has to decide. With any other
    // date the name falls through to the table and comes back unchanged.
    if (listName == u"休日（祝日扱い）") {
        if (date == QDate(2019, 5, 1))
            return QStringLiteral("天皇の即位の日");
        if (date == QDate(2019, 10, 22))
            return QStringLiteral("即位礼正殿の儀の行われる日");
    }
    // These match the whole name, and names that are not in the table are returned as they are.
    // The plain 休日 entry cannot catch the longer names handled above.
    static const QHash<QString, QString> renamed = {
        {QStringLiteral("休日"), QStringLiteral("国民の休日")},
        {QStringLiteral("大喪の礼"), QStringLiteral("昭和天皇の大喪の礼")},
        {QStringLiteral("結婚の儀"), QStringLiteral("皇太子徳仁親王の結婚の儀")},
        {QStringLiteral("体育の日（スポーツの日）"), QStringLiteral("体育の日")},
    };
    return renamed.value(listName, listName);
}

// Shortens the tables below. The name must be a null-terminated UTF-16 literal, because fromUtf16
// is given no length.
Holiday day(int y, int m, int d, const char16_t *name)
{
    return {QDate(y, m, d), QString::fromUtf16(name)};
}

} // namespace

class TestNationalHolidays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void agreesWithPublishedList_data();
    void agreesWithPublishedList();
    void wholeYearsFromTheLaw_data();
    void wholeYearsFromTheLaw();
    void daysFromTheLaw_data();
    void daysFromTheLaw();
    void everyYearSortedUniqueAndInItsYear();
    void monthsAreTheYearSplit();
    void noDaysOutsideTheLawsYears_data();
    void noDaysOutsideTheLawsYears();
    void goldenWeek2019HasTenDaysOff();

private:
    // Days of the published list by year, with the law's names.
    QMap<int, QList<Holiday>> m_published;
};

// Qt Test calls this before the other slots and runs none of them if it fails, so a missing or
// malformed list stops the run here. Every line that is not blank or the --- marker must parse,
// since a silently skipped line would later look like a wrong holiday.
void TestNationalHolidays::initTestCase()
{
    const QString path = QFINDTESTDATA("data/holidays-jp-1970-2050.yml");
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(u"cannot read "_s + path));
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line == u"---")
            continue;
        // "YYYY-MM-DD: name"
        const QDate date = QDate::fromString(line.left(10), Qt::ISODate);
        // The date takes characters 0 to 9, the colon and space are at 10 and 11, and the name
        // starts at 12.
        QVERIFY2(date.isValid() && line.mid(10, 2) == u": ",
                 qPrintable(u"line %1 does not read: "_s.arg(lineNumber) + line));
        // Days are appended without sorting, so the file has to be in date order to match the
        // sorted result of ofYear.
        m_published[date.year()].append({date, lawName(date, line.mid(12))});
    }
    // QMap keeps its keys sorted, so the first and last key are the range of years. It must agree
    // with the loop that makes the rows for the comparison.
    QCOMPARE(m_published.firstKey(), 1970);
    QCOMPARE(m_published.lastKey(), 2050);
}

void TestNationalHolidays::agreesWithPublishedList_data()
{
    QTest::addColumn<int>("year");
    // One row per year, 81 in all, so that a failure names its year and the other years are still
    // checked.
    for (int year = 1970; year <= 2050; ++year)
        QTest::addRow("%d", year) << year;
}

void TestNationalHolidays::agreesWithPublishedList()
{
    QFETCH(int, year);
    const QList<Holiday> expected = m_published.value(year);
    const QList<Holiday> actual = NationalHolidays::ofYear(year);

    // Dates are compared before names. A missing or extra day is then reported as such, and the
    // second comparison can only fail over a name.
    const QStringList expectedDates = lines(expected, false);
    const QStringList actualDates = lines(actual, false);
    QVERIFY2(expectedDates == actualDates, qPrintable(difference(expectedDates, actualDates)));

    const QStringList expectedNames = lines(expected, true);
    const QStringList actualNames = lines(actual, true);
    QVERIFY2(expectedNames == actualNames, qPrintable(difference(expectedNames, actualNames)));
}

// Whole years worked out by hand from the law and a calendar, outside the
// published list's years.
void TestNationalHolidays::wholeYearsFromTheLaw_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QList<Holiday>>("expected");

    const QList<Holiday> law1948 = {
        day(1949, 1, 1, u"元日"),        day(1949, 1, 15, u"成人の日"),  day(1949, 3, 21, u"春分の日"),
        day(1949, 4, 29, u"天皇誕生日"), day(1949, 5, 3, u"憲法記念日"), day(1949, 5, 5, u"こどもの日"),
        day(1949, 9, 23, u"秋分の日"),   day(1949, 11, 3, u"文化の日"),  day(1949, 11, 23, u"勤労感謝の日"),
    };
    // 4 May lies between two holidays but is absent, as the rule for such days came later.
    QTest::newRow("1949: the nine days of 1948, no substitutes") << 1949 << law1948;

    // 3 May 1959 is a Sunday, and the missing 4 May shows that no substitute day was given yet.
    QTest::newRow("1959: wedding day, equinox on 24 September")
        << 1959
        << QList<Holiday>{
               day(1959, 1, 1, u"元日"),        day(1959, 1, 15, u"成人の日"),
               day(1959, 3, 21, u"春分の日"),   day(1959, 4, 10, u"皇太子明仁親王の結婚の儀"),
               day(1959, 4, 29, u"天皇誕生日"), day(1959, 5, 3, u"憲法記念日"),
               day(1959, 5, 5, u"こどもの日"),  day(1959, 9, 24, u"秋分の日"),
               day(1959, 11, 3, u"文化の日"),   day(1959, 11, 23, u"勤労感謝の日"),
           };

    QTest::newRow("1966: 敬老の日 and 体育の日 begin, 建国記念の日 not yet")
        << 1966
        << QList<Holiday>{
               day(1966, 1, 1, u"元日"),           day(1966, 1, 15, u"成人の日"),
               day(1966, 3, 21, u"春分の日"),      day(1966, 4, 29, u"天皇誕生日"),
               day(1966, 5, 3, u"憲法記念日"),     day(1966, 5, 5, u"こどもの日"),
               day(1966, 9, 15, u"敬老の日"),      day(1966, 9, 23, u"秋分の日"),
               day(1966, 10, 10, u"体育の日"),     day(1966, 11, 3, u"文化の日"),
               day(1966, 11, 23, u"勤労感謝の日"),
           };

    // Four holidays fall on a Sunday this year: 11 February, 5 May, 15 September and 3 November.
    // None of the Mondays after them is listed.
    QTest::newRow("1968: 建国記念の日, spring equinox on 20 March, Sunday holidays give nothing")
        << 1968
        << QList<Holiday>{
               day(1968, 1, 1, u"元日"),          day(1968, 1, 15, u"成人の日"),
               day(1968, 2, 11, u"建国記念の日"), day(1968, 3, 20, u"春分の日"),
               day(1968, 4, 29, u"天皇誕生日"),   day(1968, 5, 3, u"憲法記念日"),
               day(1968, 5, 5, u"こどもの日"),    day(1968, 9, 15, u"敬老の日"),
               day(1968, 9, 23, u"秋分の日"),     day(1968, 10, 10, u"体育の日"),
               day(1968, 11, 3, u"文化の日"),     day(1968, 11, 23, u"勤労感謝の日"),
           };

    // 1 January is a Sunday, so the 2nd is its substitute. The Mondays of January are the 2nd, 9th
    // and so on, which puts 成人の日, the second Monday, on the 9th.
    QTest::newRow("2051: Sunday New Year, Monday rules")
        << 2051
        << QList<Holiday>{
               day(2051, 1, 1, u"元日"),           day(2051, 1, 2, u"振替休日"),
               day(2051, 1, 9, u"成人の日"),       day(2051, 2, 11, u"建国記念の日"),
               day(2051, 2, 23, u"天皇誕生日"),    day(2051, 3, 21, u"春分の日"),
               day(2051, 4, 29, u"昭和の日"),      day(2051, 5, 3, u"憲法記念日"),
               day(2051, 5, 4, u"みどりの日"),     day(2051, 5, 5, u"こどもの日"),
               day(2051, 7, 17, u"海の日"),        day(2051, 8, 11, u"山の日"),
               day(2051, 9, 18, u"敬老の日"),      day(2051, 9, 23, u"秋分の日"),
               day(2051, 10, 9, u"スポーツの日"),  day(2051, 11, 3, u"文化の日"),
               day(2051, 11, 23, u"勤労感謝の日"),
           };

    // 3 May is a Sunday, but the 4th and 5th are holidays themselves, so the substitute moves on
    // to Wednesday the 6th. In September the third Monday is the 21st and the equinox the 23rd,
    // which makes the 22nd a day off.
    QTest::newRow("2099: substitute after three days, day between 敬老の日 and 秋分の日")
        << 2099
        << QList<Holiday>{
               day(2099, 1, 1, u"元日"),          day(2099, 1, 12, u"成人の日"),
               day(2099, 2, 11, u"建国記念の日"), day(2099, 2, 23, u"天皇誕生日"),
               day(2099, 3, 20, u"春分の日"),     day(2099, 4, 29, u"昭和の日"),
               day(2099, 5, 3, u"憲法記念日"),    day(2099, 5, 4, u"みどりの日"),
               day(2099, 5, 5, u"こどもの日"),    day(2099, 5, 6, u"振替休日"),
               day(2099, 7, 20, u"海の日"),       day(2099, 8, 11, u"山の日"),
               day(2099, 9, 21, u"敬老の日"),     day(2099, 9, 22, u"国民の休日"),
               day(2099, 9, 23, u"秋分の日"),     day(2099, 10, 12, u"スポーツの日"),
               day(2099, 11, 3, u"文化の日"),     day(2099, 11, 23, u"勤労感謝の日"),
           };
}

// Compares dates, names and order in one step; the text lines are built only to describe a
// failure.
void TestNationalHolidays::wholeYearsFromTheLaw()
{
    QFETCH(int, year);
    QFETCH(QList<Holiday>, expected);
    const QList<Holiday> actual = NationalHolidays::ofYear(year);
    QVERIFY2(actual == expected, qPrintable(difference(lines(expected, true), lines(actual, true))));
}

// Single days at the edges of each amendment; an empty name means no day off.
void TestNationalHolidays::daysFromTheLaw_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");

    const QString none;
    // Gives all rows one shape and lets the name be passed as a QString, either a literal or none.
    const auto row = [](const char *title, const QDate &date, const QString &name) {
        QTest::newRow(title) << date << name;
    };

    // Equinoxes from the published astronomical tables.
    row("spring 1955", QDate(1955, 3, 21), u"春分の日"_s);
    row("spring 1960 leap year", QDate(1960, 3, 20), u"春分の日"_s);
    // Paired with the row above: it proves that the equinox moved to the 20th and was not merely
    // listed twice.
    row("spring 1960 not 21st", QDate(1960, 3, 21), none);
    row("spring 1964", QDate(1964, 3, 20), u"春分の日"_s);
    row("spring 1969", QDate(1969, 3, 21), u"春分の日"_s);
    row("spring 2055", QDate(2055, 3, 21), u"春分の日"_s);
    row("spring 2059", QDate(2059, 3, 20), u"春分の日"_s);
    row("spring 2092 on the 19th", QDate(2092, 3, 19), u"春分の日"_s);
    row("spring 2096 on the 19th", QDate(2096, 3, 19), u"春分の日"_s);
    row("autumn 1950", QDate(1950, 9, 23), u"秋分の日"_s);
    row("autumn 1951 on the 24th", QDate(1951, 9, 24), u"秋分の日"_s);
    row("autumn 1963 on the 24th", QDate(1963, 9, 24), u"秋分の日"_s);
    row("autumn 1967 on the 24th", QDate(1967, 9, 24), u"秋分の日"_s);
    row("autumn 2052 on the 22nd", QDate(2052, 9, 22), u"秋分の日"_s);
    row("autumn 2053 on the 22nd", QDate(2053, 9, 22), u"秋分の日"_s);
    row("autumn 2074", QDate(2074, 9, 23), u"秋分の日"_s);
    row("autumn 2078 on the 22nd", QDate(2078, 9, 22), u"秋分の日"_s);
    row("autumn 2079", QDate(2079, 9, 23), u"秋分の日"_s);

    // Holidays that began or moved.
    row("1965 has no 敬老の日", QDate(1965, 9, 15), none);
    row("1965 has no 体育の日", QDate(1965, 10, 10), none);
    row("1966 has no 建国記念の日", QDate(1966, 2, 11), none);
    row("first 建国記念の日", QDate(1967, 2, 11), u"建国記念の日"_s);
    row("天皇誕生日 1988", QDate(1988, 4, 29), u"天皇誕生日"_s);
    row("みどりの日 1989", QDate(1989, 4, 29), u"みどりの日"_s);
    row("no 天皇誕生日 in 2019", QDate(2019, 12, 23), none);
    row("体育の日 in 2019", QDate(2019, 10, 14), u"体育の日"_s);
    // The next four rows belong together: in 2020 スポーツの日 and 山の日 left their usual dates, so both
    // the new date and the empty old one are checked.
    row("スポーツの日 2020 in July", QDate(2020, 7, 24), u"スポーツの日"_s);
    row("no October day in 2020", QDate(2020, 10, 12), none);
    row("山の日 2020 moved", QDate(2020, 8, 10), u"山の日"_s);
    row("not 11 August 2020", QDate(2020, 8, 11), none);
    row("山の日 2021 on a Sunday", QDate(2021, 8, 8), u"山の日"_s);
    row("its substitute", QDate(2021, 8, 9), u"振替休日"_s);

    // Substitute days.
    row("1950 Sunday New Year gives nothing", QDate(1950, 1, 2), none);
    row("1968 Sunday 文化の日 gives nothing", QDate(1968, 11, 4), none);
    // 11 February 1973 is a Sunday, but the substitute rule was not yet in force. Its first use is
    // the row below, for Sunday 29 April of the same year.
    row("11 Feb 1973, before the amendment", QDate(1973, 2, 12), none);
    row("first substitute day", QDate(1973, 4, 30), u"振替休日"_s);
    row("1973 autumn substitute", QDate(1973, 9, 24), u"振替休日"_s);
    // This Monday also lies between the holidays of 3 and 5 May, yet it must be named as a
    // substitute, so that rule goes before the one for days in between.
    row("1987 Sunday 3 May: Monday 4th", QDate(1987, 5, 4), u"振替休日"_s);
    // Here 4 May is a holiday of its own, so the substitute skips the 4th and 5th and lands on the
    // 6th. In 1987 it could still take the 4th.
    row("2009 Sunday 3 May: after two holidays", QDate(2009, 5, 6), u"振替休日"_s);
    row("2052 Sunday 5 May", QDate(2052, 5, 6), u"振替休日"_s);
    row("2053 Sunday みどりの日", QDate(2053, 5, 6), u"振替休日"_s);
    row("2054 Sunday 3 May", QDate(2054, 5, 6), u"振替休日"_s);

    // Days between two holidays.
    row("1985 before the amendment", QDate(1985, 5, 4), none);
    row("first 国民の休日", QDate(1988, 5, 4), u"国民の休日"_s);
    row("2009 silver week", QDate(2009, 9, 22), u"国民の休日"_s);
    row("2054 between 敬老の日 and 秋分の日", QDate(2054, 9, 22), u"国民の休日"_s);
    row("2071 between 敬老の日 and 秋分の日", QDate(2071, 9, 22), u"国民の休日"_s);
    // 敬老の日 is Monday the 21st and the equinox is already the 22nd, so no day is left between them
    // and the 22nd keeps the equinox's name.
    row("2076 equinox the next day", QDate(2076, 9, 22), u"秋分の日"_s);
    row("2093 equinox the next day", QDate(2093, 9, 22), u"秋分の日"_s);

    // One-off days.
    row("昭和天皇の大喪の礼", QDate(1989, 2, 24), u"昭和天皇の大喪の礼"_s);
    row("即位礼正殿の儀 1990", QDate(1990, 11, 12), u"即位礼正殿の儀"_s);
    row("皇太子徳仁親王の結婚の儀", QDate(1993, 6, 9), u"皇太子徳仁親王の結婚の儀"_s);
    row("天皇の即位の日", QDate(2019, 5, 1), u"天皇の即位の日"_s);
    row("即位礼正殿の儀 2019", QDate(2019, 10, 22), u"即位礼正殿の儀の行われる日"_s);
    // Keeps the one-off wedding day of 10 April 1959 from repeating every year.
    row("no wedding day in 1960", QDate(1960, 4, 10), none);
}

// Looks the date up through ofMonth, so the month query is tested too. If no holiday has that
// date, found stays empty, which is what the rows with none expect.
void TestNationalHolidays::daysFromTheLaw()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QString found;
    for (const Holiday &holiday : NationalHolidays::ofMonth(date.year(), date.month())) {
        if (holiday.date == date)
            found = holiday.name;
    }
    QCOMPARE(found, name);
}

void TestNationalHolidays::everyYearSortedUniqueAndInItsYear()
{
    for (int year = NationalHolidays::FirstYear; year <= NationalHolidays::LastYear; ++year) {
        const QList<Holiday> days = NationalHolidays::ofYear(year);
        // Nine is the size of the smallest year, 1949, whose days are written out above.
        QVERIFY2(days.size() >= 9, qPrintable(QString::number(year)));
        for (qsizetype i = 0; i < days.size(); ++i) {
            QVERIFY2(days[i].date.year() == year && !days[i].name.isEmpty(),
                     qPrintable(dayText(days[i].date) + u' ' + days[i].name));
            // The strict comparison catches both a wrong order and two entries on one date.
            if (i > 0)
                QVERIFY2(days[i - 1].date < days[i].date, qPrintable(dayText(days[i].date)));
        }
    }
}

// Joining the twelve months in order must give exactly the year's list, so a day cannot be lost,
// repeated or put in another month. This matters for rules that look across a month's end, such as
// 30 April 2019, a day off because of 1 May.
void TestNationalHolidays::monthsAreTheYearSplit()
{
    for (int year = NationalHolidays::FirstYear; year <= NationalHolidays::LastYear; ++year) {
        QList<Holiday> joined;
        for (int month = 1; month <= 12; ++month) {
            const QList<Holiday> days = NationalHolidays::ofMonth(year, month);
            for (const Holiday &holiday : days)
                QVERIFY2(holiday.date.month() == month, qPrintable(dayText(holiday.date)));
            joined += days;
        }
        QVERIFY2(joined == NationalHolidays::ofYear(year), qPrintable(QString::number(year)));
    }
    // Month numbers just outside 1 to 12 must give an empty list.
    QVERIFY(NationalHolidays::ofMonth(2019, 0).isEmpty());
    QVERIFY(NationalHolidays::ofMonth(2019, 13).isEmpty());
    QVERIFY(NationalHolidays::ofMonth(2019, -1).isEmpty());
}

void TestNationalHolidays::noDaysOutsideTheLawsYears_data()
{
    QTest::addColumn<int>("year");
    // The whole of 1948 counts as outside, including the months after the law's date; the November
    // check in the test covers that.
    QTest::newRow("1948, law of 20 July") << 1948;
    QTest::newRow("1900") << 1900;
    QTest::newRow("2100") << 2100;
    QTest::newRow("year 0") << 0;
    QTest::newRow("negative") << -2019;
    // At the two int limits, stepping to a neighbouring year would overflow, so the range has to
    // be checked before any such arithmetic.
    QTest::newRow("int min") << INT_MIN;
    QTest::newRow("int max") << INT_MAX;
}

void TestNationalHolidays::noDaysOutsideTheLawsYears()
{
    QFETCH(int, year);
    QVERIFY(NationalHolidays::ofYear(year).isEmpty());
    QVERIFY(NationalHolidays::ofMonth(year, 1).isEmpty());
    QVERIFY(NationalHolidays::ofMonth(year, 11).isEmpty());
}

// Several rules have to work together in this stretch. 1 May is a one-off day, which makes 30
// April and 2 May days between holidays, and Sunday 5 May moves its substitute to Monday the 6th.
// The remaining days are ordinary holidays or weekend days.
void TestNationalHolidays::goldenWeek2019HasTenDaysOff()
{
    QList<QDate> off;
    for (const Holiday &holiday : NationalHolidays::ofYear(2019))
        off.append(holiday.date);
    // From Saturday 27 April to Monday 6 May, both included, makes ten days.
    for (QDate date(2019, 4, 27); date <= QDate(2019, 5, 6); date = date.addDays(1)) {
        const bool weekend = date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday;
        QVERIFY2(weekend || off.contains(date), qPrintable(dayText(date)));
    }
    // The working days on either side show that the run is exactly ten days and not longer.
    QVERIFY(!off.contains(QDate(2019, 4, 26)));
    QVERIFY(!off.contains(QDate(2019, 5, 7)));
}

QTEST_GUILESS_MAIN(TestNationalHolidays)
#include "tst_nationalholidays.moc"

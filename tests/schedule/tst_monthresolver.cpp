/*
 * Checks how stored date keys, including repeating ones, are turned into the concrete date they
 * have in a shown month. An entry is read from its stored form, resolved for a month, and then
 * examined three ways: the key it now holds, the day it was placed on, and the stored form it
 * would be saved as. Resolving rewrites the key inside the table, so the tests also make sure that
 * the repeat information outlives the rewrite and that one month's result does not disturb the
 * next.
 */
#include "schedule/DateRules.h"
#include "schedule/KeyForms.h"
#include "schedule/MonthResolver.h"

#include <QTest>

class TestMonthResolver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolve_data();
    void resolve();
    void resolvedExampleFromPlainKey();
    void placesInTableOrderAndSkipsFreeSlots();
    void resolvingOrderDoesNotMatter();
};

// Builds an entry the way loading does, by passing the stored key through KeyForms, so that the
// repeat flags are set from the key and not by hand. The text is a fixed filler; no test here
// looks at it.
static ScheduleEntry fromFile(const QString &stored)
{
    return KeyForms::fromStored(stored, QStringLiteral("text")).entry;
}

// In these rows a stored year of 9999 means every year, a month of 99 means every month, and a day
// such as 2tue means the second Tuesday. The key column is checked even when day is 0, because
// resolving may rewrite the key of an entry that the month does not show.
void TestMonthResolver::resolve_data()
{
    QTest::addColumn<QString>("stored"); // as in Cal.ini
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("key"); // after resolving
    QTest::addColumn<int>("day");     // 0 = not in the month

    QTest::newRow("yearly 25 Dec, December 2000") << "9999/12/25"
                                                  << "2000/12/01"
                                                  << "2000/12/25" << 25;
    // The year is filled in although January does not show the entry: 9999/12/25 becomes
    // 2001/12/25, and only the month mismatch keeps it from being placed.
    QTest::newRow("yearly 25 Dec, January 2001") << "9999/12/25"
                                                 << "2001/1/01"
                                                 << "2001/12/25" << 0;
    // Only the year is replaced here, so the zeros of the stored month and day stay in the key:
    // 9999/05/03 becomes 2024/05/03.
    QTest::newRow("yearly with zeros") << "9999/05/03"
                                       << "2024/5/01"
                                       << "2024/05/03" << 3;
    QTest::newRow("monthly 15th, February") << "9999/99/15"
                                            << "1999/2/01"
                                            << "1999/2/15" << 15;
    QTest::newRow("monthly 15th, December") << "9999/99/15"
                                            << "2024/12/01"
                                            << "2024/12/15" << 15;
    QTest::newRow("monthly 5th") << "9999/99/5"
                                 << "2024/11/01"
                                 << "2024/11/5" << 5;
    // 1 May 1999 is a Saturday, so the Tuesdays fall on the 4th and the 11th, and the second one
    // is the 11th.
    QTest::newRow("monthly 2nd Tuesday, May 1999") << "9999/99/2tue"
                                                   << "1999/5/01"
                                                   << "1999/5/11" << 11;
    // The edge case of the n-th weekday count: when the 1st is itself the wanted weekday it counts
    // as the first, so the second Tuesday is 1 + 7 = 8.
    QTest::newRow("monthly 2nd Tuesday, 1st is a Tuesday") << "9999/99/2tue"
                                                           << "2024/10/01"
                                                           << "2024/10/8" << 8;
    QTest::newRow("yearly 2nd Sunday of May") << "9999/5/2sun"
                                              << "1999/5/01"
                                              << "1999/5/9" << 9;
    // Outside its month an n-th weekday is not worked out. The key shows day 1, which is no real
    // occurrence, and day 0 tells the caller not to place it.
    QTest::newRow("yearly 2nd Sunday of May, June") << "9999/5/2sun"
                                                    << "1999/6/01"
                                                    << "1999/5/1" << 0;
    QTest::newRow("old yearly form") << "1950/7/7"
                                     << "2024/7/01"
                                     << "2024/7/7" << 7;

    // Occurrences that do not exist keep their key but are not placed.
    QTest::newRow("monthly 31st, April") << "9999/99/31"
                                         << "2001/4/01"
                                         << "2001/4/31" << 0;
    QTest::newRow("monthly 31st, May") << "9999/99/31"
                                       << "2001/5/01"
                                       << "2001/5/31" << 31;
    QTest::newRow("monthly 30th, February") << "9999/99/30"
                                            << "2024/2/01"
                                            << "2024/2/30" << 0;
    QTest::newRow("yearly 29 Feb, common year") << "9999/2/29"
                                                << "2001/2/01"
                                                << "2001/2/29" << 0;
    QTest::newRow("yearly 29 Feb, leap year") << "9999/2/29"
                                              << "2024/2/01"
                                              << "2024/2/29" << 29;
    // A weekday code that cannot be read leaves the whole key as stored, year 9999 included.
    QTest::newRow("unknown weekday code") << "9999/5/2xyz"
                                          << "2024/5/01"
                                          << "9999/5/2xyz" << 0;

    // One-date entries and those of one year only.
    QTest::newRow("one date in the month") << "1999/07/04"
                                           << "1999/7/01"
                                           << "1999/07/04" << 4;
    QTest::newRow("one date, other month") << "1999/7/4"
                                           << "1999/8/01"
                                           << "1999/7/4" << 0;
    QTest::newRow("one date, other year") << "1998/7/4"
                                          << "1999/7/01"
                                          << "1998/7/4" << 0;
    QTest::newRow("n-th weekday of its year") << "2024/5/2sun"
                                              << "2024/5/01"
                                              << "2024/5/12" << 12;
    QTest::newRow("n-th weekday, other year") << "2024/5/2sun"
                                              << "2025/5/01"
                                              << "2024/5/1" << 0;
    QTest::newRow("every month of its year") << "2024/99/15"
                                             << "2024/3/01"
                                             << "2024/3/15" << 15;
    // With a fixed year that differs from the shown one, the key keeps 2024 and gets month 1, not
    // the shown month 3.
    QTest::newRow("every month, other year") << "2024/99/15"
                                             << "2025/3/01"
                                             << "2024/1/15" << 0;
    // The month text is read as numbers: 2024/03/01 fills in a bare 3, giving 2024/3/15.
    QTest::newRow("month text with zero") << "9999/99/15"
                                          << "2024/03/01"
                                          << "2024/3/15" << 15;
    QTest::newRow("key that names nothing") << "garbage"
                                            << "2024/3/01"
                                            << "garbage" << 0;
}

// Resolves a table holding one entry and a blank slot, then compares the rewritten key, the
// placements and the stored form. The callback must run once for index 0, or not at all when the
// row expects day 0.
void TestMonthResolver::resolve()
{
    QFETCH(QString, stored);
    QFETCH(QString, month);
    QFETCH(QString, key);
    QFETCH(int, day);

    ScheduleTable table;
    table.replaceAll({fromFile(stored), {}}, 0);
    QList<QPair<int, int>> placed;
    MonthResolver::resolve(
        table, month, [&placed](int index, const ScheduleEntry &, int d) { placed << qMakePair(index, d); });
    QCOMPARE(table.at(0).dateKey, key);
    // The extra parentheses keep the commas of the template arguments and braces from being taken
    // as macro argument separators.
    if (day == 0)
        QCOMPARE(placed, (QList<QPair<int, int>>()));
    else
        QCOMPARE(placed, (QList<QPair<int, int>>{{0, day}}));
    // Whatever the month did to the key, the save gets the stored form back
    // (a yearly key stored with the year 1950 excepted: it is saved in the
    // form the program writes).
    if (stored != QLatin1String("1950/7/7"))
        QCOMPARE(KeyForms::toStored(table.at(0)), stored);
}

// Covers entries whose flags are set directly rather than read from a stored key; week 2 with
// weekday 1 stands for the second Sunday.
void TestMonthResolver::resolvedExampleFromPlainKey()
{
    // An every-year 2nd-Sunday entry whose key holds an earlier occurrence.
    ScheduleEntry entry;
    entry.dateKey = QStringLiteral("2025/5/11");
    entry.everyYear = true;
    entry.weekNumber = 2;
    entry.weekdayNumber = 1;

    // June does not show a May entry, so 0 comes back and only the year moves. The key then reads
    // 2026/5/11, a Monday, because the old day 11 is left in place.
    QCOMPARE(MonthResolver::resolveEntry(entry, 2026, 6), 0);
    QCOMPARE(entry.dateKey, QStringLiteral("2026/5/11"));
    // In its own month the day is counted afresh from the week and weekday numbers, not from the
    // key: the Sundays of May 2026 are the 3rd and the 10th.
    QCOMPARE(MonthResolver::resolveEntry(entry, 2026, 5), 10);
    QCOMPARE(entry.dateKey, QStringLiteral("2026/5/10"));
}

// Fixes the order of the callbacks, which is the order of the table's slots and not of the days:
// the 15th in slot 0 comes before the 3rd in slots 1 and 2.
void TestMonthResolver::placesInTableOrderAndSkipsFreeSlots()
{
    ScheduleTable table;
    // The second argument is the index of the last slot in use, so the first append below goes to
    // slot 1, over the blank entry.
    table.replaceAll({fromFile("9999/99/15"), {}}, 0);
    table.append(fromFile("1999/5/3"));
    table.append(fromFile("9999/5/3"));
    table.append(fromFile("9999/99/3"));
    table.remove(3); // freed, flags still set
    // A June entry, so May must not place it. It also does not take over the freed slot 3, whose
    // key is still empty at the end.
    table.append(fromFile("1999/6/3"));

    QList<QPair<int, int>> placed;
    // The entry handed to the callback must already carry the resolved key. A QCOMPARE failing in
    // here leaves only the lambda, but still marks the test as failed.
    MonthResolver::resolve(table, "1999/5/01", [&placed](int index, const ScheduleEntry &e, int day) {
        QCOMPARE(DateRules::readDate(e.dateKey)->day(), day);
        placed << qMakePair(index, day);
    });
    QCOMPARE(placed, (QList<QPair<int, int>>{{0, 15}, {1, 3}, {2, 3}}));
    QVERIFY(table.at(3).dateKey.isEmpty());
}

void TestMonthResolver::resolvingOrderDoesNotMatter()
{
    // Resolving month after month must place every entry where resolving its
    // stored form for that month alone would: no earlier month may leave a
    // trace in the key (a short month, an impossible day, a month-9 key).
    const QStringList stored = {"9999/99/31",   "9999/99/2tue", "9999/2/29",   "9999/5/2sun", "9999/12/25",
                                "9999/99/4sat", "2000/99/30",   "2000/5/1mon", "1999/12/31",  "9999/10/31"};
    ScheduleTable walked;
    QVector<ScheduleEntry> entries;
    for (const QString &s : stored)
        entries << fromFile(s);
    // All slots are in use, so the last used index is the size less one.
    walked.replaceAll(entries, int(entries.size()) - 1);

    for (int year = 1999; year <= 2001; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const QString monthText = DateRules::monthText(year, month);
            // Entries that were not placed have no key in this map, and value() then returns 0,
            // the same number resolveEntry gives for them.
            QMap<int, int> fromWalk;
            MonthResolver::resolve(walked, monthText,
                                   [&](int i, const ScheduleEntry &, int day) { fromWalk[i] = day; });
            for (int i = 0; i < stored.size(); ++i) {
                // Read again for each month, so this copy has never been resolved before. For
                // 9999/99/31, April gives 0 and May must give 31 on both sides.
                ScheduleEntry fresh = fromFile(stored.at(i));
                const int day = MonthResolver::resolveEntry(fresh, year, month);
                QVERIFY2(fromWalk.value(i) == day, qPrintable(monthText + u' ' + stored.at(i)));
                // Outside the month a key may keep an earlier day; inside it
                // must be the same date.
                if (day > 0)
                    QCOMPARE(walked.at(i).dateKey, fresh.dateKey);
                // The stored form must survive all 36 months, since a save can happen after any of
                // them.
                QCOMPARE(KeyForms::toStored(walked.at(i)), stored.at(i));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestMonthResolver)
#include "tst_monthresolver.moc"

/*
 * Checks the conversion between a key as stored in the schedule file and a ScheduleEntry in
 * memory. fromStored splits the key into a plain date key, repeat flags, week and weekday, and
 * toStored joins them again; year 9999 stands for every year and month 99 for every month. Between
 * the two calls, resolving may put a real date into the key, so toStored has to rebuild the
 * repeating parts from the flags. A key that makes no sense passes through unchanged, but an n-th
 * weekday entry of week 5 or 9 is dropped with a message for the user.
 */
#include "schedule/KeyForms.h"

#include <QTest>

class TestKeyForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromStored_data();
    void fromStored();
    void toStoredAfterResolving_data();
    void toStoredAfterResolving();
    void fifthWeekDropped_data();
    void fifthWeekDropped();
};

void TestKeyForms::fromStored_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("everyYear");
    QTest::addColumn<bool>("everyMonth");
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("weekday");
    // Usually the same as the stored text; it differs where reading brings an old or untidy form
    // into the current one.
    QTest::addColumn<QString>("savedAgain");

    // The five examples of the file format.
    QTest::newRow("every month on the 15th") << "9999/99/15"
                                             << "9999/1/15" << true << true << 0 << 0 << "9999/99/15";
    QTest::newRow("every month 2nd Tuesday") << "9999/99/2tue"
                                             << "9999/1/1" << true << true << 2 << 3 << "9999/99/2tue";
    QTest::newRow("every May 2nd Sunday") << "9999/5/2sun"
                                          << "9999/5/1" << true << false << 2 << 1 << "9999/5/2sun";
    // The year 1950 also means every year. It is turned into 9999 on reading, so the old form is
    // gone after the next save.
    QTest::newRow("old yearly form 1950") << "1950/7/7"
                                          << "9999/7/7" << true << false << 0 << 0 << "9999/7/7";
    QTest::newRow("one date") << "1999/7/4"
                              << "1999/7/4" << false << false << 0 << 0 << "1999/7/4";

    // Every other form the file may hold.
    QTest::newRow("one date with zeros") << "1999/07/04"
                                         << "1999/07/04" << false << false << 0 << 0 << "1999/07/04";
    QTest::newRow("every year on a date") << "9999/12/25"
                                          << "9999/12/25" << true << false << 0 << 0 << "9999/12/25";
    // Zeros survive here because no part has to be rewritten, whereas the old form 1950/07/07
    // comes out as 9999/7/7.
    QTest::newRow("every year with zeros") << "9999/05/03"
                                           << "9999/05/03" << true << false << 0 << 0 << "9999/05/03";
    QTest::newRow("every year 29 Feb") << "9999/2/29"
                                       << "9999/2/29" << true << false << 0 << 0 << "9999/2/29";
    QTest::newRow("every month on the 5th") << "9999/99/5"
                                            << "9999/1/5" << true << true << 0 << 0 << "9999/99/5";
    QTest::newRow("every month 4th Saturday") << "9999/99/4sat"
                                              << "9999/1/1" << true << true << 4 << 7 << "9999/99/4sat";
    QTest::newRow("old yearly with zeros") << "1950/07/07"
                                           << "9999/7/7" << true << false << 0 << 0 << "9999/7/7";
    // Week and weekday can be set without any repeat flag: the second Sunday of May in 2024 only.
    QTest::newRow("n-th weekday of one year") << "2024/5/2sun"
                                              << "2024/5/1" << false << false << 2 << 1 << "2024/5/2sun";
    // Month 99 sets everyMonth on its own, and the real year stays in the key. EditedDate knows no
    // kind for this combination, yet it has to survive a save.
    QTest::newRow("every month of one year") << "2024/99/25"
                                             << "2024/1/25" << false << true << 0 << 0 << "2024/99/25";
    // The blanks are removed for good and do not return at the save.
    QTest::newRow("blanks around") << "  1999/7/4 "
                                   << "1999/7/4" << false << false << 0 << 0 << "1999/7/4";

    // Damaged keys.
    // A weekday code the program never writes is no weekday: the key is kept
    // as read rather than losing its code to "???" at the save.
    QTest::newRow("unknown weekday code") << "9999/5/2xyz"
                                          << "9999/5/2xyz" << false << false << 0 << 0 << "9999/5/2xyz";
    // Codes are matched with their case, so "Sun" is treated like any unknown code.
    QTest::newRow("capitalised weekday code") << "9999/5/2Sun"
                                              << "9999/5/2Sun" << false << false << 0 << 0 << "9999/5/2Sun";
    QTest::newRow("no week digit") << "9999/5/xtue"
                                   << "9999/5/xtue" << false << false << 0 << 0 << "9999/5/xtue";
    // A week is a single digit. "12tue" is neither week 12 nor week 2, so the key stays as it is.
    QTest::newRow("two-digit week") << "9999/5/12tue"
                                    << "9999/5/12tue" << false << false << 0 << 0 << "9999/5/12tue";
    // A leading 5 alone does not make a fifth week. The next characters are not letters, so the
    // entry is kept and not dropped.
    QTest::newRow("digit 5 before non-letters")
        << "1999/7/5,\"x"
        << "1999/7/5,\"x" << false << false << 0 << 0 << "1999/7/5,\"x";
    // There is no week 0, so this is no n-th weekday even though its code is known.
    QTest::newRow("week 0") << "9999/5/0tue"
                            << "9999/5/0tue" << false << false << 0 << 0 << "9999/5/0tue";
    QTest::newRow("no day part") << "9999/99/"
                                 << "9999/99/" << false << false << 0 << 0 << "9999/99/";
    QTest::newRow("not a key") << "garbage"
                               << "garbage" << false << false << 0 << 0 << "garbage";
    // Even a text shorter than a year has to pass through without being cut or rejected.
    QTest::newRow("short") << "9"
                           << "9" << false << false << 0 << 0 << "9";
    QTest::newRow("four parts") << "1999/7/4/1"
                                << "1999/7/4/1" << false << false << 0 << 0 << "1999/7/4/1";
}

void TestKeyForms::fromStored()
{
    QFETCH(QString, stored);
    QFETCH(QString, key);
    QFETCH(bool, everyYear);
    QFETCH(bool, everyMonth);
    QFETCH(int, week);
    QFETCH(int, weekday);
    QFETCH(QString, savedAgain);

    // The second argument is the entry's text, which matters here only for the fifth-week message,
    // so one fixed value serves all rows.
    const KeyForms::ReadKey read = KeyForms::fromStored(stored, QStringLiteral("text"));
    QVERIFY(!read.droppedFifthWeek);
    QCOMPARE(read.entry.dateKey, key);
    QCOMPARE(read.entry.everyYear, everyYear);
    QCOMPARE(read.entry.everyMonth, everyMonth);
    QCOMPARE(read.entry.weekNumber, week);
    QCOMPARE(read.entry.weekdayNumber, weekday);
    QCOMPARE(KeyForms::toStored(read.entry), savedAgain);
    // Saving is stable: a stored form converts to itself.
    ScheduleEntry stored2 = read.entry;
    // The flags stay as read while the key already holds 9999 or 99. toStored has to accept such a
    // key and not convert it a second time.
    stored2.dateKey = savedAgain;
    QCOMPARE(KeyForms::toStored(stored2), savedAgain);
}

// After resolving, year, month and day belong to one occurrence. The flags tell which parts are
// replaced at the save: everyYear puts 9999 for the year, everyMonth puts 99 for the month, and a
// week number replaces the day.
void TestKeyForms::toStoredAfterResolving_data()
{
    QTest::addColumn<QString>("key"); // as resolving left it
    QTest::addColumn<bool>("everyYear");
    QTest::addColumn<bool>("everyMonth");
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<QString>("stored");

    QTest::newRow("one date") << "2024/6/7" << false << false << 0 << 0 << "2024/6/7";
    QTest::newRow("every year") << "2024/12/25" << true << false << 0 << 0 << "9999/12/25";
    // Only the year is exchanged; month and day keep their spelling.
    QTest::newRow("every year keeps zeros") << "2024/05/03" << true << false << 0 << 0 << "9999/05/03";
    // The 10th is where the second Sunday falls in May 2026. It is discarded, and "2sun" is
    // rebuilt from week 2 and weekday 1.
    QTest::newRow("every year n-th weekday") << "2026/5/10" << true << false << 2 << 1 << "9999/5/2sun";
    QTest::newRow("every month, June shown") << "2024/6/15" << true << true << 0 << 0 << "9999/99/15";
    QTest::newRow("every month n-th weekday") << "2024/6/11" << true << true << 2 << 3 << "9999/99/2tue";
    // April has no 31st, yet the entry means the 31st of every month. Going through a real date
    // would fail or shift the day, so toStored has to work on the written parts.
    QTest::newRow("31st resolved for April") << "2001/4/31" << true << true << 0 << 0 << "9999/99/31";
    QTest::newRow("29 Feb resolved for 2001") << "2001/2/29" << true << false << 0 << 0 << "9999/2/29";
    QTest::newRow("unknown weekday resolved to day 0")
        << "2024/5/0" << true << false << 2 << 0 << "9999/5/2???";
    // Without everyYear the real year stays, and only the day gives way to the week and code.
    QTest::newRow("n-th weekday of one year") << "2024/5/12" << false << false << 2 << 1 << "2024/5/2sun";
    QTest::newRow("every month of one year") << "2024/3/25" << false << true << 0 << 0 << "2024/99/25";
}

void TestKeyForms::toStoredAfterResolving()
{
    QFETCH(QString, key);
    QFETCH(bool, everyYear);
    QFETCH(bool, everyMonth);
    QFETCH(int, week);
    QFETCH(int, weekday);
    QFETCH(QString, stored);

    ScheduleEntry entry;
    entry.dateKey = key;
    entry.everyYear = everyYear;
    entry.everyMonth = everyMonth;
    entry.weekNumber = week;
    entry.weekdayNumber = weekday;
    QCOMPARE(KeyForms::toStored(entry), stored);
}

// Builds the expected message from the kind of repeat and the entry's own text. The wording is
// written out here separately from the tested code, so the full-width digits and the \r\n line
// ends are compared character by character.
static QString fifthWeekText(const QString &what, const QString &text)
{
    return QStringLiteral("[第５週]の予定はKumomado Ver1.05.3から指定できません。\r\n"
                          "月によって４週しか無い場合があり、誤解を招かない様にしました。\r\n"
                          "\r\n"
                          "この") +
           what + QStringLiteral("の予定『") + text +
           QStringLiteral("』は\r\n削除されますので、作成し直してください。");
}

void TestKeyForms::fifthWeekDropped_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // The description names the repeat first and then the code as it was stored, in brackets.
    QTest::newRow("every month") << "9999/99/5sun"
                                 << "定例会" << fifthWeekText("毎月第５週(sun)", "定例会");
    QTest::newRow("every year") << "9999/5/5fri"
                                << "集まり" << fifthWeekText("毎年5月第５週(fri)", "集まり");
    // Without the year 9999 the words for "every year" are left out, and the month loses its
    // leading zero: 05 becomes 5月.
    QTest::newRow("one year only, month with zero") << "2024/05/5fri"
                                                    << "a" << fifthWeekText("5月第５週(fri)", "a");
    // The message speaks of the fifth week even when the stored digit is 9, and line breaks inside
    // the entry's text are passed on untouched.
    QTest::newRow("week 9, text with line break")
        << "9999/12/9mon"
        << "一\r\n二" << fifthWeekText("毎年12月第５週(mon)", "一\r\n二");
    // The week is judged before the code. "5xyz" is dropped, while "2xyz" in the table above is
    // kept as read.
    QTest::newRow("unknown code still dropped") << "9999/99/5xyz"
                                                << "b" << fifthWeekText("毎月第５週(xyz)", "b");
}

void TestKeyForms::fifthWeekDropped()
{
    QFETCH(QString, stored);
    QFETCH(QString, text);
    QFETCH(QString, message);

    const KeyForms::ReadKey read = KeyForms::fromStored(stored, text);
    QVERIFY(read.droppedFifthWeek);
    // An empty key makes the entry a free slot, so the dropped appointment appears on no date.
    QVERIFY(read.entry.dateKey.isEmpty());
    // The repeat data has to be empty too, so that nothing of the old key is left in the slot.
    QVERIFY(!read.entry.everyYear);
    QCOMPARE(read.entry.weekNumber, 0);
    QCOMPARE(read.fifthWeekMessage, message);
}

QTEST_GUILESS_MAIN(TestKeyForms)
#include "tst_keyforms.moc"

// The edited date's rules: captions, the fifth-week refusal, which kind an
// entry is shown as, which entries a save or a delete of a kind acts on, and
// the entries it creates.

#include "KindNames.h"
#include "TableDump.h"
#include "support/Entries.h"

#include "schedule/EditedDate.h"

#include <QTest>

using namespace TestEntries;
using namespace Qt::StringLiterals;

// The kinds are walked through AllEntryKinds, and the expected captions and mark strings rely on
// its order: one date, yearly, yearly n-th weekday, monthly, monthly n-th weekday. Reordering that
// list means rewriting these tables. Several tests use Sunday 12 May 2024, whose week number is 2
// and weekday number 1.
class TestEditedDate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void invalidDates_data();
    void invalidDates();
    void captions_data();
    void captions();
    void fifthWeekRefusesNthWeekdayKinds_data();
    void fifthWeekRefusesNthWeekdayKinds();
    void kindOf_data();
    void kindOf();
    void matches_data();
    void matches();
    void newEntry_data();
    void newEntry();
};

// The constructor takes three plain numbers, so it can be handed a day that no calendar has;
// isValid is how a caller finds out.
void TestEditedDate::invalidDates_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::newRow("31 April") << 2024 << 4 << 31;
    QTest::newRow("29 February of a common year") << 2023 << 2 << 29;
    QTest::newRow("month 13") << 2024 << 13 << 1;
    QTest::newRow("day 0") << 2024 << 5 << 0;
}

void TestEditedDate::invalidDates()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    const EditedDate date(year, month, day);
    QVERIFY(!date.isValid());
    // An invalid date owns no entry.
    const ScheduleEntry entry = oneOff(u"%1/%2/%3"_s.arg(year).arg(month).arg(day), u"x"_s);
    // The entry's key is made of the very same numbers, so comparing texts or parts would find
    // them equal. Validity has to be settled first.
    QVERIFY(!date.isKeyOf(entry));
    for (const EntryKind kind : AllEntryKinds)
        QVERIFY(!date.matches(entry, kind));
}

void TestEditedDate::captions_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QStringList>("captions"); // in the order of AllEntryKinds

    // The 12th lies in the second seven days of the month, hence 第2日曜日. The month text ends in a
    // padded "01" while the date text has no leading zeros, so the two are not interchangeable.
    QTest::newRow("Sunday in the second week")
        << QDate(2024, 5, 12) << u"2024/5/12"_s << u"2024/5/01"_s
        << QStringList{u"2024年5月12日(日)"_s, u"毎年5月12日"_s, u"毎年5月第2日曜日"_s, u"毎月12日"_s,
                       u"毎月第2日曜日"_s};
    QTest::newRow("first day, no leading zeros")
        << QDate(2024, 1, 1) << u"2024/1/1"_s << u"2024/1/01"_s
        << QStringList{u"2024年1月1日(月)"_s, u"毎年1月1日"_s, u"毎年1月第1月曜日"_s, u"毎月1日"_s,
                       u"毎月第1月曜日"_s};
    // The 30th gives week 5, and the n-th weekday captions are still written out. A caption says
    // nothing about whether its kind may be chosen; that is left to refuses.
    QTest::newRow("fifth week, Saturday")
        << QDate(1999, 10, 30) << u"1999/10/30"_s << u"1999/10/01"_s
        << QStringList{u"1999年10月30日(土)"_s, u"毎年10月30日"_s, u"毎年10月第5土曜日"_s, u"毎月30日"_s,
                       u"毎月第5土曜日"_s};
    QTest::newRow("29 February") << QDate(2024, 2, 29) << u"2024/2/29"_s << u"2024/2/01"_s
                                 << QStringList{u"2024年2月29日(木)"_s, u"毎年2月29日"_s,
                                                u"毎年2月第5木曜日"_s, u"毎月29日"_s, u"毎月第5木曜日"_s};
}

void TestEditedDate::captions()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QFETCH(QString, month);
    QFETCH(QStringList, captions);
    const EditedDate edited(date.year(), date.month(), date.day());
    QVERIFY(edited.isValid());
    QStringList shown;
    // Gathering the captions in one list compares number, order and wording at once.
    for (const EntryKind kind : AllEntryKinds)
        shown << edited.caption(kind);
    QCOMPARE(shown, captions);
    QCOMPARE(edited.text(), text);
    QCOMPARE(edited.monthText(), month);
}

void TestEditedDate::fifthWeekRefusesNthWeekdayKinds_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("refused"); // one mark per kind, in the order of AllEntryKinds
    // The third and fifth marks are the two n-th weekday kinds. The limit lies between the 28th,
    // the last day of week 4, and the 29th, the first of week 5.
    QTest::newRow("28th, fourth week") << 28 << u"00000"_s;
    QTest::newRow("29th, fifth week") << 29 << u"00101"_s;
    QTest::newRow("31st") << 31 << u"00101"_s;
    QTest::newRow("1st") << 1 << u"00000"_s;
}

void TestEditedDate::fifthWeekRefusesNthWeekdayKinds()
{
    QFETCH(int, day);
    QFETCH(QString, refused);
    // May 2024 has 31 days, so the 29th and 31st are real dates and their weekdays do occur a
    // fifth time. They are refused all the same, since the rule looks at the week number and not
    // at this particular month.
    const EditedDate date(2024, 5, day);
    QString marks;
    for (const EntryKind kind : AllEntryKinds)
        marks += date.refuses(kind) ? u'1' : u'0';
    QCOMPARE(marks, refused);
}

void TestEditedDate::kindOf_data()
{
    QTest::addColumn<ScheduleEntry>("entry");
    // Kept apart from the kind because the two can disagree: an entry may fall on the date and
    // still be of no known kind.
    QTest::addColumn<bool>("onDate"); // falls on this very date, whatever its kind
    QTest::addColumn<QString>("kind");

    // For Sunday 12 May 2024, the second Sunday of the month.
    QTest::newRow("one date") << oneOff(u"2024/5/12"_s, u"a"_s) << true << u"one date"_s;
    // Keys are compared as dates, not as texts, so leading zeros make no difference.
    QTest::newRow("one date with leading zeros") << oneOff(u"2024/05/12"_s, u"a"_s) << true << u"one date"_s;
    QTest::newRow("one date of another year") << oneOff(u"2023/5/12"_s, u"a"_s) << false << u"none"_s;
    // The full year counts. By the last two digits, 1924 and 2024 would be the same.
    QTest::newRow("one date a century earlier") << oneOff(u"1924/5/12"_s, u"a"_s) << false << u"none"_s;
    QTest::newRow("the day after") << oneOff(u"2024/5/13"_s, u"a"_s) << false << u"none"_s;
    QTest::newRow("yearly") << yearly(u"2024/5/12"_s, u"a"_s) << true << u"yearly"_s;
    // For a yearly entry the year in the key only tells which occurrence was last resolved, so
    // month and day decide.
    QTest::newRow("yearly, resolved for last year") << yearly(u"2023/5/12"_s, u"a"_s) << true << u"yearly"_s;
    QTest::newRow("yearly n-th weekday")
        << yearlyNth(u"2024/5/12"_s, 2, 1, u"a"_s) << true << u"yearly nth"_s;
    QTest::newRow("monthly") << monthly(u"2024/5/12"_s, u"a"_s) << true << u"monthly"_s;
    // A monthly entry is recognised by its day alone; year and month may both be left from another
    // occurrence.
    QTest::newRow("monthly, resolved for June 2023")
        << monthly(u"2023/6/12"_s, u"a"_s) << true << u"monthly"_s;
    // The second Sunday of June 2023 was the 11th, not the 12th, so the match has to come from
    // week 2 and weekday 1 and not from the day in the key.
    QTest::newRow("monthly n-th weekday, resolved for June 2023")
        << monthlyNth(u"2023/6/11"_s, 2, 1, u"a"_s) << true << u"monthly nth"_s;
    QTest::newRow("monthly n-th weekday of another week")
        << monthlyNth(u"2024/5/5"_s, 1, 1, u"a"_s) << false << u"none"_s;
    // This mix of flags belongs to none of the five kinds. The key still names 12 May 2024, so
    // isKeyOf says yes while kindOf finds nothing.
    ScheduleEntry monthlyOnly = oneOff(u"2024/5/12"_s, u"a"_s);
    monthlyOnly.everyMonth = true;
    QTest::newRow("monthly without yearly: no kind") << monthlyOnly << true << u"none"_s;
    // An empty key marks a free slot, which belongs to no date whatever text it still holds.
    QTest::newRow("free slot") << oneOff(QString(), u"a"_s) << false << u"none"_s;
    QTest::newRow("key that names no date") << oneOff(u"2024/5/xx"_s, u"a"_s) << false << u"none"_s;
}

void TestEditedDate::kindOf()
{
    QFETCH(ScheduleEntry, entry);
    QFETCH(bool, onDate);
    QFETCH(QString, kind);
    const EditedDate date(2024, 5, 12);
    QCOMPARE(date.isKeyOf(entry), onDate);
    // Comparing names lets a row say "none" for an entry without a kind, and a failure prints
    // words instead of numbers.
    QCOMPARE(kindName(date.kindOf(entry)), kind);
}

void TestEditedDate::matches_data()
{
    QTest::addColumn<ScheduleEntry>("entry");
    QTest::addColumn<QString>("matched"); // one mark per kind, in the order of AllEntryKinds

    // For Sunday 12 May 2024, the second Sunday of the month.
    QTest::newRow("one date") << oneOff(u"2024/5/12"_s, u"a"_s) << u"10000"_s;
    QTest::newRow("one date of another year") << oneOff(u"2023/5/12"_s, u"a"_s) << u"00000"_s;
    QTest::newRow("yearly") << yearly(u"2024/5/12"_s, u"a"_s) << u"01000"_s;
    QTest::newRow("yearly, key of another year") << yearly(u"2019/5/12"_s, u"a"_s) << u"01000"_s;
    QTest::newRow("yearly n-th weekday") << yearlyNth(u"2024/5/12"_s, 2, 1, u"a"_s) << u"00100"_s;
    // 13 May 2024 is the second Monday: the week agrees, but weekday 2 is not weekday 1.
    QTest::newRow("yearly n-th weekday, other weekday")
        << yearlyNth(u"2024/5/13"_s, 2, 2, u"a"_s) << u"00000"_s;
    QTest::newRow("monthly") << monthly(u"2024/5/12"_s, u"a"_s) << u"00010"_s;
    QTest::newRow("monthly, resolved for June") << monthly(u"2024/6/12"_s, u"a"_s) << u"00010"_s;
    QTest::newRow("monthly n-th weekday") << monthlyNth(u"2024/5/12"_s, 2, 1, u"a"_s) << u"00001"_s;
    // The second Sunday of June 2024 is the 9th. The entry still belongs to the 12 May series,
    // since week and weekday are the same.
    QTest::newRow("monthly n-th weekday, resolved for June")
        << monthlyNth(u"2024/6/9"_s, 2, 1, u"a"_s) << u"00001"_s;
    QTest::newRow("monthly n-th weekday of the first week")
        << monthlyNth(u"2024/5/5"_s, 1, 1, u"a"_s) << u"00000"_s;
    ScheduleEntry freed = yearly(u"2024/5/12"_s, u"a"_s);
    // Only the key is cleared, so the yearly flag survives. The empty key has to win, or a freed
    // slot would be taken for a yearly entry.
    freed.dateKey.clear();
    QTest::newRow("free slot with flags left") << freed << u"00000"_s;
}

void TestEditedDate::matches()
{
    QFETCH(ScheduleEntry, entry);
    QFETCH(QString, matched);
    const EditedDate date(2024, 5, 12);
    // Taken before the calls, so that a change to the entry's key by any of them would show.
    const ScheduleEntry before = entry;
    QString marks;
    for (const EntryKind kind : AllEntryKinds)
        marks += date.matches(entry, kind) ? u'1' : u'0';
    QCOMPARE(marks, matched);
    QCOMPARE(entry.dateKey, before.dateKey); // compared on a copy
}

void TestEditedDate::newEntry_data()
{
    QTest::addColumn<EntryKind>("kind");
    QTest::addColumn<QString>("entry"); // "key|Y|M|week|weekday|text|colour|alarm"

    // 12 May 2024, the second Sunday; every new entry is given the alarm 9:30.
    QTest::newRow("one date keeps the alarm") << EntryKind::OneDate << u"2024/5/12|||0|0|会議|12|9:30"_s;
    QTest::newRow("yearly") << EntryKind::EveryYearDate << u"2024/5/12|Y||0|0|会議|12|"_s;
    // Week and weekday are worked out from the date: 12 gives week 2, Sunday gives 1. The key
    // stays the real date, and the 9999 form appears only in stored keys.
    QTest::newRow("yearly n-th weekday") << EntryKind::EveryYearNthWeekday << u"2024/5/12|Y||2|1|会議|12|"_s;
    QTest::newRow("monthly") << EntryKind::EveryMonthDay << u"2024/5/12|Y|M|0|0|会議|12|"_s;
    QTest::newRow("monthly n-th weekday")
        << EntryKind::EveryMonthNthWeekday << u"2024/5/12|Y|M|2|1|会議|12|"_s;
}

void TestEditedDate::newEntry()
{
    QFETCH(EntryKind, kind);
    QFETCH(QString, entry);

    const EditedDate date(2024, 5, 12);
    const ScheduleEntry e = date.newEntry(kind, u"会議"_s, 12, u"9:30"_s);
    QCOMPARE(describe(e), entry);
    // The new entry is found again as its own kind, and only as that.
    QCOMPARE(kindName(date.kindOf(e)), kindName(kind));
    // Exactly one kind may match. A second match would let a save or delete of another kind reach
    // this entry.
    for (const EntryKind other : AllEntryKinds)
        QCOMPARE(date.matches(e, other), other == kind);
}

QTEST_GUILESS_MAIN(TestEditedDate)
#include "tst_editeddate.moc"

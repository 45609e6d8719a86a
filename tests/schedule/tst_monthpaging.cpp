/*
 * Checks the four month-paging functions, which turn one month text into the previous or next one,
 * against tables of shown texts and their expected neighbours. Each _data slot fills the rows, and
 * Qt Test then runs the slot of the same name once per row, where columns are fetched by name. The
 * calendar's form and the list's form have separate tables because the same month is written
 * differently in each.
 */
#include "schedule/MonthPaging.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The calendar and the month list page by rules of their own: the calendar's
// month texts end in "/01" and its January keeps a zero, the list writes
// every number bare and carries its day part along.
class TestMonthPaging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calendarPaging_data();
    void calendarPaging();
    void listPaging_data();
    void listPaging();
};

void TestMonthPaging::calendarPaging_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("next");

    QTest::newRow("mid-year") << u"1999/5/01"_s << u"1999/4/01"_s << u"1999/6/01"_s;
    QTest::newRow("January") << u"2000/1/01"_s << u"1999/12/01"_s << u"2000/2/01"_s;
    // Paging forward from December is the one calendar row that expects a padded month: 1999/12/01
    // gives 2000/01/01, while 2000/1/01 gives 2000/2/01.
    QTest::newRow("December") << u"1999/12/01"_s << u"1999/11/01"_s << u"2000/01/01"_s;
    QTest::newRow("January with its zero") << u"2000/01/01"_s << u"1999/12/01"_s << u"2000/2/01"_s;
    QTest::newRow("day part other than 1") << u"2024/3/15"_s << u"2024/2/01"_s << u"2024/4/01"_s;
}

void TestMonthPaging::calendarPaging()
{
    QFETCH(QString, shown);
    QTEST(MonthPaging::previousMonth(shown), "previous");
    QTEST(MonthPaging::nextMonth(shown), "next");
}

void TestMonthPaging::listPaging_data()
{
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("next");

    QTest::newRow("mid-year") << u"2024/5/1"_s << u"2024/4/1"_s << u"2024/6/1"_s;
    QTest::newRow("January") << u"2024/1/1"_s << u"2023/12/1"_s << u"2024/2/1"_s;
    QTest::newRow("December, no zero") << u"2024/12/1"_s << u"2024/11/1"_s << u"2025/1/1"_s;
    QTest::newRow("zeros dropped") << u"2024/01/01"_s << u"2023/12/1"_s << u"2024/2/1"_s;
    // The day number is carried without a calendar check, so 2024/1/31 leads to 2024/2/31, a date
    // that does not exist.
    QTest::newRow("day part carried") << u"2024/1/31"_s << u"2023/12/31"_s << u"2024/2/31"_s;
    QTest::newRow("no bound at 9999") << u"9999/12/1"_s << u"9999/11/1"_s << u"10000/1/1"_s;
}

void TestMonthPaging::listPaging()
{
    QFETCH(QString, listed);
    QTEST(MonthPaging::previousListMonth(listed), "previous");
    QTEST(MonthPaging::nextListMonth(listed), "next");
}

QTEST_GUILESS_MAIN(TestMonthPaging)
#include "tst_monthpaging.moc"

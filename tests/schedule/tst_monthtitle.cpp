/*
 * Checks the month caption in both directions: year and month are formatted into a title, and the
 * numbers are read back out of it. Further rows feed in titles that lack a part, where 0 stands
 * for a number that could not be read.
 */
#include "schedule/MonthTitle.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestMonthTitle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void title_data();
    void title();
    void unreadableTitles_data();
    void unreadableTitles();
    void paddedMonthText();
};

void TestMonthTitle::title_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("text");

    QTest::newRow("May 1999") << 1999 << 5 << u"1999年 5月"_s;
    QTest::newRow("December 1999") << 1999 << 12 << u"1999年 12月"_s;
    QTest::newRow("January 2050") << 2050 << 1 << u"2050年 1月"_s;
}

void TestMonthTitle::title()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, text);
    QCOMPARE(MonthTitle::text(year, month), text);
    // The readers must undo the formatting for one-digit and two-digit months alike, as with 5月
    // and 12月.
    QCOMPARE(MonthTitle::year(text), year);
    QCOMPARE(MonthTitle::month(text), month);
}

void TestMonthTitle::unreadableTitles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");

    QTest::newRow("empty") << QString() << 0 << 0;
    // The two parts are read independently: the year 1999 is still returned although no month
    // follows.
    QTest::newRow("short") << u"1999年"_s << 1999 << 0;
    QTest::newRow("letters") << u"abcd年 xx月"_s << 0 << 0;
    // The caption of a day cell, should one be read as a title.
    QTest::newRow("day") << u"12"_s << 12 << 0;
}

void TestMonthTitle::unreadableTitles()
{
    QFETCH(QString, title);
    QFETCH(int, year);
    QFETCH(int, month);
    QCOMPARE(MonthTitle::year(title), year);
    QCOMPARE(MonthTitle::month(title), month);
}

void TestMonthTitle::paddedMonthText()
{
    // Unlike the title, this form pads the month to two digits: 5 becomes 05, while 12 stays as it
    // is.
    QCOMPARE(MonthTitle::paddedMonthText(1999, 5), u"1999/05/01"_s);
    QCOMPARE(MonthTitle::paddedMonthText(1999, 12), u"1999/12/01"_s);
}

QTEST_GUILESS_MAIN(TestMonthTitle)
#include "tst_monthtitle.moc"

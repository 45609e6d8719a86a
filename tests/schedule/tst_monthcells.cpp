/*
 * Checks the mapping from a cell of the month grid to the day shown in it, 0 standing for a cell
 * without a day. Cell 0 is the title, cells 1 to 7 the header, and cells 8 to 49 six rows of seven
 * days, Sunday first. A table of chosen months covers the edges and bad input; a sweep then reads
 * whole months cell by cell and holds them against QDate and against cellOfDay, the mapping in the
 * other direction.
 */
#include "schedule/MonthCells.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestMonthCells : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayInCell_data();
    void dayInCell();
    void everyDayHasItsOwnCell();
};

void TestMonthCells::dayInCell_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("day");

    // 1 May 1999 is a Saturday (cell 14), 1 September 2024 a Sunday.
    QTest::newRow("the 1st under its weekday") << u"1999/5/01"_s << 14 << 1;
    QTest::newRow("the cell before the 1st") << u"1999/5/01"_s << 13 << 0;
    QTest::newRow("row 2 Sunday") << u"1999/5/01"_s << 15 << 2;
    // With the 1st in cell 14, day d sits in cell 13 + d, so the 31st lands in 13 + 31 = 44.
    QTest::newRow("the 31st in row 6") << u"1999/5/01"_s << 44 << 31;
    QTest::newRow("after the last day") << u"1999/5/01"_s << 45 << 0;
    QTest::newRow("last cell") << u"1999/5/01"_s << 49 << 0;
    QTest::newRow("Sunday the 1st opens row 1") << u"2024/9/01"_s << 8 << 1;
    QTest::newRow("February of a leap year") << u"2024/2/01"_s << 40 << 29;
    QTest::newRow("February of 1900") << u"1900/2/01"_s << 39 << 28;
    QTest::newRow("no 29th in 1900") << u"1900/2/01"_s << 40 << 0;
    QTest::newRow("the title") << u"1999/5/01"_s << 0 << 0;
    QTest::newRow("the header") << u"2024/9/01"_s << 7 << 0;
    QTest::newRow("beyond the cells") << u"1999/5/01"_s << 50 << 0;
    QTest::newRow("negative cell") << u"1999/5/01"_s << -1 << 0;
    QTest::newRow("day part ignored") << u"1999/5/20"_s << 14 << 1;
    QTest::newRow("January with its zero") << u"2000/01/01"_s << 14 << 1;
    QTest::newRow("year 9999") << u"9999/12/01"_s << 11 << 1; // a Wednesday
    // Cell 14 is a valid day cell, so the 0 here and in the two rows below comes from the month
    // text alone.
    QTest::newRow("year 10000") << u"10000/1/01"_s << 14 << 0;
    QTest::newRow("month 13") << u"1999/13/01"_s << 14 << 0;
    QTest::newRow("not a month") << u"garbage"_s << 14 << 0;
}

void TestMonthCells::dayInCell()
{
    QFETCH(QString, month);
    QFETCH(int, cell);
    QTEST(MonthCells::dayInCell(month, cell), "day");
}

void TestMonthCells::everyDayHasItsOwnCell()
{
    // Every month of a 400-year cycle: each day read back from the cell it is
    // placed in, and no other cell names a day.
    for (int year = 2000; year < 2400; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const QString text = QString::number(year) + u'/' + QString::number(month) + u"/01"_s;
            int days = 0;
            int previous = 0;
            for (int cell = 0; cell < MonthCells::CellCount; ++cell) {
                const int day = MonthCells::dayInCell(text, cell);
                if (day == 0)
                    continue;
                // Days must rise by one from cell to cell; a skipped day or one named by two cells
                // fails here.
                QVERIFY2(day == previous + 1, qPrintable(text));
                previous = day;
                ++days;
            }
            QVERIFY2(days >= 28 && days <= 31, qPrintable(text));
            QCOMPARE(QDate(year, month, 1).daysInMonth(), days);
            // QDate numbers Monday 1 to Sunday 7; % 7 + 1 turns that into Sunday 1 to Saturday 7,
            // the numbering cellOfDay takes.
            const int firstCell = MonthCells::cellOfDay(QDate(year, month, 1).dayOfWeek() % 7 + 1, 1);
            QCOMPARE(MonthCells::dayInCell(text, firstCell), 1);
        }
    }
}

QTEST_GUILESS_MAIN(TestMonthCells)
#include "tst_monthcells.moc"

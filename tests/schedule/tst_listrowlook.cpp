/*
 * Turns a list of colour numbers into the lines of one day and checks what ListRowLook::of makes
 * of it. The two answers come from different lines: a line of colour 12 at any position makes the
 * day a holiday, while the last line alone decides the text colour. Light colours are darkened on
 * the way out, 10 to 2, 14 to 6 and 15 to 0.
 */
#include "schedule/ListRowLook.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Lines are given as colour numbers in table order; "S" is a substitute mark.
static DayMarks dayOf(const QStringList &lines)
{
    DayMarks marks;
    for (const QString &line : lines) {
        if (line == u"S")
            marks.lines << MarkLine{u"振替休日"_s, 12, 0, true};
        else
            marks.lines << MarkLine{u"予定"_s, line.toInt(), 0, false};
    }
    return marks;
}

class TestListRowLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void look_data();
    void look();
};

void TestListRowLook::look_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("holiday");
    QTest::addColumn<int>("textColor");

    QTest::newRow("one black line") << QStringList{"0"} << false << 0;
    QTest::newRow("one blue line") << QStringList{"9"} << false << 9;
    QTest::newRow("light green darkened") << QStringList{"10"} << false << 2;
    QTest::newRow("yellow darkened") << QStringList{"14"} << false << 6;
    QTest::newRow("white darkened") << QStringList{"15"} << false << 0;
    QTest::newRow("red is a holiday") << QStringList{"12"} << true << 12;
    QTest::newRow("the last line gives the text colour") << QStringList{"9", "4"} << false << 4;
    QTest::newRow("a holiday first, blue last") << QStringList{"12", "9"} << true << 9;
    QTest::newRow("blue first, a holiday last") << QStringList{"9", "12"} << true << 12;
    // The holiday comes from the 12 in the middle; the text colour comes from the closing 14,
    // darkened to 6.
    QTest::newRow("a holiday in the middle") << QStringList{"9", "12", "14"} << true << 6;
    // The mark counts as a line of colour 12, so it overrides the 3 before it and makes the day a
    // holiday.
    QTest::newRow("a substitute mark last") << QStringList{"3", "S"} << true << 12;
}

void TestListRowLook::look()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, holiday);
    QFETCH(int, textColor);

    const ListRowLook::Look look = ListRowLook::of(dayOf(lines));
    QCOMPARE(look.holiday, holiday);
    QCOMPARE(look.textColorNumber, textColor);
}

QTEST_GUILESS_MAIN(TestListRowLook)
#include "tst_listrowlook.moc"

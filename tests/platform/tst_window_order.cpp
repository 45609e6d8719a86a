// Putting a window back where it lay in the window order with the only
// restacks the window manager honours: whole windows to the top or the
// bottom. The moves are played on a stack where the window manager may have
// put the mapped window anywhere.
#include "platform/WindowOrder.h"

#include <QTest>

using WindowOrder::Move;

namespace {

QList<quint32> played(QList<quint32> stack, const QList<Move> &moves)
{
    for (const Move &move : moves) {
        stack.removeOne(move.window);
        if (move.to == Move::To::Top)
            stack.append(move.window);
        else
            stack.prepend(move.window);
    }
    return stack;
}

} // namespace

class TestWindowOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void givesTheOrderBack_data();
    void givesTheOrderBack();
    void windowNotInTheOrderIsLeftAlone();
};

void TestWindowOrder::givesTheOrderBack_data()
{
    QTest::addColumn<QList<quint32>>("stack"); // bottom to top
    QTest::addColumn<quint32>("own");
    QTest::addColumn<int>("moved"); // windows moved, own among them

    QTest::newRow("alone") << QList<quint32>{7} << 7u << 1;
    QTest::newRow("on top") << QList<quint32>{1, 2, 7} << 7u << 1;
    QTest::newRow("at the bottom") << QList<quint32>{7, 1, 2} << 7u << 1;
    QTest::newRow("one below, one above") << QList<quint32>{1, 7, 2} << 7u << 2;
    QTest::newRow("low among many: the ones below move") << QList<quint32>{1, 7, 2, 3, 4} << 7u << 2;
    QTest::newRow("high among many: the ones above move") << QList<quint32>{1, 2, 3, 7, 4} << 7u << 2;
}

void TestWindowOrder::givesTheOrderBack()
{
    QFETCH(QList<quint32>, stack);
    QFETCH(quint32, own);
    QFETCH(int, moved);

    const QList<Move> moves = WindowOrder::movesBackTo(stack, own);
    QCOMPARE(moves.size(), moved);
    // Mapped again, the window is on top as a rule; from anywhere else the
    // same moves give the order back too.
    for (qsizetype at = 0; at < stack.size(); ++at) {
        QList<quint32> mapped = stack;
        mapped.removeOne(own);
        mapped.insert(at, own);
        QCOMPARE(played(mapped, moves), stack);
    }
}

void TestWindowOrder::windowNotInTheOrderIsLeftAlone()
{
    QVERIFY(WindowOrder::movesBackTo({1, 2, 3}, 7).isEmpty());
    QVERIFY(WindowOrder::movesBackTo({}, 7).isEmpty());
}

QTEST_GUILESS_MAIN(TestWindowOrder)
#include "tst_window_order.moc"

/*
 * Works out which windows to send to one end so that an earlier order returns.
 */
#include "platform/WindowOrder.h"

namespace WindowOrder {

QList<Move> movesBackTo(const QList<quint32> &stack, quint32 own)
{
    const qsizetype at = stack.indexOf(own);
    if (at < 0)
        return {};
    const qsizetype below = at;
    const qsizetype above = stack.size() - at - 1;
    QList<Move> moves;
    // With stack {1, 2, 3, 4} and own 2, 2 then 1 go to the bottom; ties go up.
    if (below < above) {
        moves.append({own, Move::To::Bottom});
        for (qsizetype i = at - 1; i >= 0; --i)
            moves.append({stack[i], Move::To::Bottom});
    } else {
        moves.append({own, Move::To::Top});
        for (qsizetype i = at + 1; i < stack.size(); ++i)
            moves.append({stack[i], Move::To::Top});
    }
    return moves;
}

} // namespace WindowOrder

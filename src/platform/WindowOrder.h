#pragma once

#include <QList>
#include <QtGlobal>

// Putting a window back where it lay in the window order after it was
// mapped again, which puts it on top. The window manager honours a restack
// only as "to the top" or "to the bottom" of a window's layer, whatever
// sibling it is named (asked to go directly below a window, the window goes
// below all of them), so the way back moves whole windows to either end.
namespace WindowOrder {

struct Move
{
    enum class To { Top, Bottom };
    quint32 window = 0;
    To to = To::Top;

    friend bool operator==(const Move &, const Move &) = default;
};

// The moves, in order, that give stack (the window order bottom to top, as
// it was while own lay in it) again wherever own stands now: own to the top
// and then the windows that lay above it, lowest first; or own to the bottom
// and then the windows that lay below it, highest first, whichever moves
// fewer windows. None when own is not in stack.
QList<Move> movesBackTo(const QList<quint32> &stack, quint32 own);

} // namespace WindowOrder

#pragma once

#include <QPoint>

// Moves a window with the mouse by hand: the window keeps the offset the
// pointer had from its corner when the button went down. (Handing the move to
// the window manager moved it by twice the pointer's travel under openbox.)
class WindowDragger
{
public:
    // The left button went down at a global position over a window whose top
    // left corner is at windowPos.
    void press(const QPoint &globalPos, const QPoint &windowPos);
    // The place of the window's corner for the pointer at globalPos; starts
    // the drag on its first call after a press.
    QPoint follow(const QPoint &globalPos);
    // True when a drag ran since the press; ends it.
    bool finish();

    bool isPressed() const { return m_pressed; }
    bool isDragging() const { return m_dragging; }

private:
    QPoint m_pressGlobal;
    QPoint m_pressWindow;
    bool m_pressed = false;
    bool m_dragging = false;
};

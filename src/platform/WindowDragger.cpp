/*
 * Adds the pointer's travel since the press to the window's corner at that time.
 */
#include "platform/WindowDragger.h"

void WindowDragger::press(const QPoint &globalPos, const QPoint &windowPos)
{
    m_pressGlobal = globalPos;
    m_pressWindow = windowPos;
    m_pressed = true;
    m_dragging = false;
}

QPoint WindowDragger::follow(const QPoint &globalPos)
{
    m_dragging = true;
    return m_pressWindow + (globalPos - m_pressGlobal);
}

bool WindowDragger::finish()
{
    // Read before the flags are cleared, as it is the answer.
    const bool dragged = m_dragging;
    m_pressed = false;
    m_dragging = false;
    return dragged;
}

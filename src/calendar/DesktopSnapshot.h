#pragma once

#include <QPixmap>
#include <QPoint>

#include <functional>

class QWidget;
class DesktopWindowing;

// Takes the copy of the desktop under a window: the window goes off the
// screen, the desktop and the windows below repaint that area, the screen is
// read, and the window comes back without taking the keyboard focus.
class DesktopSnapshot
{
public:
    explicit DesktopSnapshot(DesktopWindowing &desktop);

    // The pixels under the window, which the program put at placed; a null
    // pixmap when the screen cannot be read. A window that was visible is
    // hidden for the copy and shown again; beforeShow runs just before it is
    // shown, with the copy (the window's hints and its place are set again
    // there, while it is unmapped, and the copy is put on the panel, so the
    // window's first paint shows it). Pending window events run while the
    // window is away.
    using BeforeShow = std::function<void(const QPixmap &copy)>;
    QPixmap takeUnder(QWidget *window, const QPoint &placed, const BeforeShow &beforeShow = {}) const;

private:
    void waitUntilOffScreen(QWidget *window) const;
    QPixmap settledCopy(const QRect &place) const;
    void waitUntilExposed(QWidget *window) const;
    void letEventsRunFor(int ms) const;

    DesktopWindowing &m_desktop;
};

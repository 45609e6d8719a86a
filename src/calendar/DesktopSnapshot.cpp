#include "calendar/DesktopSnapshot.h"

#include "platform/DesktopWindowing.h"

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <QWindow>

namespace {

// Bounds of the waits, so that a window manager that never answers costs a
// short delay and not a hang.
constexpr int UnmapTimeoutMs = 1000;
constexpr int SettleTimeoutMs = 250;
constexpr int SettleStepMs = 10;
constexpr int ExposeTimeoutMs = 3000;
// How long the exposures of a mapping that is on the screen take to reach
// the program's queue.
constexpr int ExposeDrainMs = 20;

} // namespace

DesktopSnapshot::DesktopSnapshot(DesktopWindowing &desktop) : m_desktop(desktop) {}

void DesktopSnapshot::letEventsRunFor(int ms) const
{
    m_desktop.letEventsRun(ms);
    m_desktop.pause(ms);
}

QPixmap DesktopSnapshot::takeUnder(QWidget *window, const QPoint &placed, const BeforeShow &beforeShow) const
{
    if (!m_desktop.canReadScreen())
        return {};
    const bool wasVisible = window->isVisible();
    // The copy is of the place the program put the window, where it is
    // shown again (see beforeShow): neither Qt's idea of the place, which
    // can lag behind for a long while after a re-map (at times it is the
    // corner of the screen), nor the window system's, which can lag behind
    // the last move of a drag, tells where the user will see it.
    const QRect place(placed, window->size());
    // A window mapped again goes on top of the others; it is put back where
    // it lay, so that no window the user had in front of it ends up behind
    // it (showing through as part of the copy), and none it lay in front of
    // ends up over it.
    const DesktopWindowing::OrderPlace order =
        wasVisible ? m_desktop.orderPlace(window) : DesktopWindowing::OrderPlace();
    if (wasVisible) {
        window->hide();
        waitUntilOffScreen(window);
    }
    const QPixmap copy = settledCopy(place);
    if (wasVisible) {
        if (beforeShow)
            beforeShow(copy);
        // Shown without activation (the window carries
        // WA_ShowWithoutActivating), so the user's window keeps the focus.
        window->show();
        // The window manager takes the request after the mapping, before
        // the window's first paint reaches the screen.
        if (order.isKnown())
            m_desktop.restoreOrderPlace(order);
        waitUntilExposed(window);
    }
    return copy;
}

void DesktopSnapshot::waitUntilOffScreen(QWidget *window) const
{
    // The window manager takes the window's frame away once it has handled
    // the unmap; only then does the screen show what lies below.
    QElapsedTimer timer;
    timer.start();
    m_desktop.letEventsRun();
    while (m_desktop.isOnScreen(window) && timer.elapsed() < UnmapTimeoutMs)
        letEventsRunFor(2);
}

QPixmap DesktopSnapshot::settledCopy(const QRect &place) const
{
    // The desktop background is repainted by the server at once, but the
    // windows below repaint in their own time: read until two reads agree.
    QElapsedTimer timer;
    timer.start();
    QPixmap copy = m_desktop.copy(place);
    while (!copy.isNull() && timer.elapsed() < SettleTimeoutMs) {
        letEventsRunFor(SettleStepMs);
        QPixmap next = m_desktop.copy(place);
        const bool same = next.toImage() == copy.toImage();
        copy = next;
        if (same)
            break;
    }
    return copy;
}

void DesktopSnapshot::waitUntilExposed(QWidget *window) const
{
    // Its own reappearance must be painted while the caller still holds the
    // panel, or it would count as an exposure of its own. Qt counts the
    // window exposed as soon as it is mapped; a window manager that frames
    // it shows it only once it maps the frame, which on a busy machine can
    // come well after, and the window system's exposures come then. So the
    // wait is for both, and the exposures of the frame's mapping, sent
    // before the window system said it is on the screen, are let in after.
    QElapsedTimer timer;
    timer.start();
    m_desktop.letEventsRun();
    QWindow *handle = window->windowHandle();
    const auto shown = [&] { return handle && handle->isExposed() && m_desktop.isOnScreen(window); };
    while (handle && window->isVisible() && !shown() && timer.elapsed() < ExposeTimeoutMs)
        letEventsRunFor(2);
    QElapsedTimer drain;
    drain.start();
    do
        letEventsRunFor(2);
    while (drain.elapsed() < ExposeDrainMs);
}

/*
 * Answers the windows' questions about screens, window order, fonts, pointer and events. create()
 * picks the implementation: the base class uses plain Qt calls, or does nothing where Qt has none,
 * and X11Desktop overrides the window-system part by forwarding to X11Window. centre() and
 * placeOnScreens() are not virtual but build on the virtual availableGeometry() and
 * screenGeometries(), so an override of those changes their results too.
 */
#include "platform/DesktopWindowing.h"

#include "platform/FontCatalog.h"
#include "platform/WindowOrder.h"
#include "platform/X11CompositorWatch.h"
#include "platform/X11Window.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace {

// The X11 hints and the server's own idea of a window's place.
class X11Desktop : public DesktopWindowing
{
public:
    void setSkipTaskbar(QWidget *window) override { X11Window::setSkipTaskbar(window); }
    void setKeepBelow(QWidget *window, bool below) override { X11Window::setKeepBelow(window, below); }
    void lowerToBottom(QWidget *window) override { X11Window::lowerToBottom(window); }
    OrderPlace orderPlace(QWidget *window) const override
    {
        return {X11Window::stackingOrder(), X11Window::windowId(window)};
    }
    void restoreOrderPlace(const OrderPlace &place) override
    {
        // The moves are applied in the order given, as each sends one window to an end of the
        // stack: of two windows sent to the top, the later one ends above the earlier.
        for (const WindowOrder::Move &move : WindowOrder::movesBackTo(place.stack, place.own))
            X11Window::restackToEnd(move.window, move.to == WindowOrder::Move::To::Top);
    }
    bool isOnScreen(QWidget *window) const override { return X11Window::isOnScreen(window); }
    QRect windowPlace(QWidget *window) const override { return X11Window::screenGeometry(window); }
    bool offersTranslucentWindows() const override { return X11Window::offersTranslucentWindows(); }
    bool compositorRuns(QWidget *window) const override { return X11Window::compositorRuns(window); }
    void watchCompositor(QWidget *window, std::function<void()> changed) override
    {
        // Without a window there is no screen number to watch, and changed is never called.
        if (window)
            new X11CompositorWatch(X11Window::screenNumber(window), std::move(changed), window);
    }
    void takeInputEverywhere(QWidget *window) override { X11Window::takeInputEverywhere(window); }
};

} // namespace

std::unique_ptr<DesktopWindowing> DesktopWindowing::create()
{
    if (X11Window::isX11())
        return std::make_unique<X11Desktop>();
    return std::make_unique<DesktopWindowing>();
}

QRect DesktopWindowing::availableGeometry() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect DesktopWindowing::primaryGeometry() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void DesktopWindowing::centre(QWidget *window) const
{
    const QRect area = availableGeometry();
    // Without a screen the area is a default QRect, which is not valid, and the window stays where
    // it is.
    if (!window || !area.isValid())
        return;
    QRect place(QPoint(), window->size());
    // A 400 by 300 window in an area of 1920 by 1040 at the origin goes to (760, 370). One larger
    // than the area sticks out on both sides.
    place.moveCenter(area.center());
    window->move(place.topLeft());
}

QRect DesktopWindowing::screenGeometryAt(const QPoint &point) const
{
    const QScreen *screen = QGuiApplication::screenAt(point);
    // screenAt() finds nothing for a point in a gap between monitors or beyond them.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QList<QRect> DesktopWindowing::screenGeometries() const
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->geometry();
    return areas;
}

// Returns at the first screen that place touches, else picks the screen with the smallest gap and
// shifts place onto it. With one 1920 by 1080 screen at the origin, a 400 by 300 place at (2500,
// 100) has dx = 2500 - 1919 = 581 and dy = 0, and ends at (1520, 100).
QPoint DesktopWindowing::placeOnScreens(const QRect &place) const
{
    const QList<QRect> screens = screenGeometries();
    const QRect *nearest = nullptr;
    qint64 nearestDistance = 0;
    for (const QRect &screen : screens) {
        if (screen.intersects(place))
            return place.topLeft();
        // The gap between the two rectangles, squared; 64 bits, as places
        // may lie far out.
        const qint64 dx = std::max<qint64>(
            {0, qint64(screen.left()) - place.right(), qint64(place.left()) - screen.right()});
        const qint64 dy = std::max<qint64>(
            {0, qint64(screen.top()) - place.bottom(), qint64(place.top()) - screen.bottom()});
        const qint64 distance = dx * dx + dy * dy;
        // Strictly less, so of two equally near screens the one listed first wins.
        if (!nearest || distance < nearestDistance) {
            // Points into screens, which is const and lives to the end of the function, so the
            // address stays good after the loop.
            nearest = &screen;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return place.topLeft();
    // As little a move as brings the whole window onto that screen; a window
    // larger than the screen keeps its top left corner on it.
    const auto clampInto = [](int value, int low, int length, int room) {
        // The lower bound is applied last so that it wins when the window does not fit: a width of
        // 2500 in a room of 1920 gives an upper bound of -580, and max() brings it back to low.
        return std::max(low, std::min(value, low + room - length));
    };
    return QPoint(clampInto(place.x(), nearest->x(), place.width(), nearest->width()),
                  clampInto(place.y(), nearest->y(), place.height(), nearest->height()));
}

bool DesktopWindowing::canReadScreen() const
{
    return QtScreenCopy().canReadScreen();
}

QPixmap DesktopWindowing::copy(const QRect &rect) const
{
    return QtScreenCopy().copy(rect);
}

void DesktopWindowing::setSkipTaskbar(QWidget *) {}

void DesktopWindowing::setKeepBelow(QWidget *, bool) {}

void DesktopWindowing::lowerToBottom(QWidget *window)
{
    if (window)
        window->lower();
}

DesktopWindowing::OrderPlace DesktopWindowing::orderPlace(QWidget *) const
{
    // own stays 0, so isKnown() is false, which goes with restoreOrderPlace() doing nothing here.
    return {};
}

void DesktopWindowing::restoreOrderPlace(const OrderPlace &) {}

bool DesktopWindowing::isOnScreen(QWidget *window) const
{
    // Qt's own view of the window: one that is covered or minimised still counts as visible.
    return window && window->isVisible();
}

QRect DesktopWindowing::windowPlace(QWidget *window) const
{
    // The client area, without the frame a window manager puts around it.
    return window ? QRect(window->mapToGlobal(QPoint(0, 0)), window->size()) : QRect();
}

bool DesktopWindowing::offersTranslucentWindows() const
{
    return false;
}

bool DesktopWindowing::compositorRuns(QWidget *) const
{
    return false;
}

// Nothing to report, as compositorRuns() gives the same answer throughout on the plain desktop.
void DesktopWindowing::watchCompositor(QWidget *, std::function<void()>) {}

void DesktopWindowing::takeInputEverywhere(QWidget *) {}

const QStringList &DesktopWindowing::fontFamilies() const
{
    return FontCatalog::installedFamilies();
}

bool DesktopWindowing::hasFontFamily(const QString &family) const
{
    return FontCatalog::isInstalled(family);
}

QPoint DesktopWindowing::pointerPosition() const
{
    return QCursor::pos();
}

Qt::MouseButtons DesktopWindowing::pointerButtons() const
{
    return QGuiApplication::mouseButtons();
}

// User input is handled too, so a slot or event handler may run inside this call and change the
// caller's state before it returns. With maxMs the call also takes up events that arrive while it
// works, until the time is over; without it, there is no time limit.
void DesktopWindowing::letEventsRun(std::optional<int> maxMs)
{
    if (maxMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, *maxMs);
    else
        QCoreApplication::processEvents();
}

void DesktopWindowing::letWindowEventsRun()
{
    // Input held back here is not lost; it stays queued for a later round of events.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Blocks the calling thread. ms must not be negative, as the cast to ulong would make it a huge
// wait.
void DesktopWindowing::pause(int ms)
{
    QThread::msleep(ulong(ms));
}

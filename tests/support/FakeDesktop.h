#pragma once

#include "platform/DesktopWindowing.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// The desktop as the window tests see it: a screen whose every pixel depends
// on its place, so that a copy from the wrong place does not match (or a
// screen that cannot be read), window hints recorded instead of sent, and a
// hook at every point where the program lets pending events run. The
// pointer is the toolkit's unless a test scripts it; window places are the
// toolkit's.
class FakeDesktop : public DesktopWindowing
{
public:
    bool readable = true;
    mutable QList<QRect> copies;
    // "skip-taskbar", "keep-below on", "keep-below off", "lower", in order.
    QStringList hints;
    std::optional<QPoint> pointer;
    std::optional<Qt::MouseButtons> buttons;
    // Called each time pending events are let run, before they run.
    std::function<void()> atEventPoint;
    // The usable area windows are centred on; the toolkit's unless set.
    std::optional<QRect> usableArea;
    // The window order said to hold around any window (not known unless
    // set), and the orders windows were put back into, in order.
    OrderPlace order;
    QList<QList<quint32>> restoredOrders;
    // Where the window system says a window lies; the toolkit's place unless set.
    std::optional<QPoint> placeSeen;
    // The screens of the desktop; the toolkit's unless set.
    std::optional<QList<QRect>> screens;
    // Whether a compositing manager runs; windows can carry alpha whenever
    // one does. The last watcher is kept, for a test to call when it has
    // one come or go.
    bool compositor = false;
    std::function<void()> compositorChanged;

    static QColor colourAt(int x, int y) { return QColor((x * 7) % 256, (y * 5) % 256, 77); }

    QRect availableGeometry() const override
    {
        return usableArea ? *usableArea : DesktopWindowing::availableGeometry();
    }
    QList<QRect> screenGeometries() const override
    {
        return screens ? *screens : DesktopWindowing::screenGeometries();
    }
    bool canReadScreen() const override { return readable; }
    QPixmap copy(const QRect &rect) const override
    {
        if (!readable)
            return {};
        copies << rect;
        QImage image(rect.size(), QImage::Format_RGB32);
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x)
                image.setPixelColor(x, y, colourAt(rect.x() + x, rect.y() + y));
        return QPixmap::fromImage(image);
    }

    bool offersTranslucentWindows() const override { return compositor; }
    bool compositorRuns(QWidget *) const override { return compositor; }
    void watchCompositor(QWidget *, std::function<void()> changed) override
    {
        compositorChanged = std::move(changed);
    }

    void setSkipTaskbar(QWidget *) override { hints << QStringLiteral("skip-taskbar"); }
    void setKeepBelow(QWidget *, bool below) override
    {
        hints << (below ? QStringLiteral("keep-below on") : QStringLiteral("keep-below off"));
    }
    void lowerToBottom(QWidget *window) override
    {
        hints << QStringLiteral("lower");
        DesktopWindowing::lowerToBottom(window);
    }
    OrderPlace orderPlace(QWidget *) const override { return order; }
    void restoreOrderPlace(const OrderPlace &place) override { restoredOrders << place.stack; }
    QRect windowPlace(QWidget *window) const override
    {
        return placeSeen ? QRect(*placeSeen, window->size()) : DesktopWindowing::windowPlace(window);
    }
    QPoint pointerPosition() const override
    {
        return pointer ? *pointer : DesktopWindowing::pointerPosition();
    }
    Qt::MouseButtons pointerButtons() const override
    {
        return buttons ? *buttons : DesktopWindowing::pointerButtons();
    }

    void letEventsRun(std::optional<int> maxMs = std::nullopt) override
    {
        if (atEventPoint)
            atEventPoint();
        DesktopWindowing::letEventsRun(maxMs);
    }
    void letWindowEventsRun() override
    {
        if (atEventPoint)
            atEventPoint();
        DesktopWindowing::letWindowEventsRun();
    }
};

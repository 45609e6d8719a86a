#pragma once

#include "platform/ScreenCopy.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// Everything the windows need of the desktop they run on, in one place: the
// screens and the copy of what they show, the window-manager hints and the
// window order, the installed fonts, the pointer, and letting pending window
// events run. Windows are handed one; nothing else reaches the desktop.
//
// The plain implementation uses portable Qt calls only (the offscreen
// platform, Wayland); the X11 one adds the hints Qt has no call for.
class DesktopWindowing : public ScreenCopy
{
public:
    // The implementation for the platform the application runs on.
    static std::unique_ptr<DesktopWindowing> create();

    // The usable area of the screen a window is centred on (the primary one).
    virtual QRect availableGeometry() const;
    // The whole area of the primary screen; empty without a screen.
    virtual QRect primaryGeometry() const;
    // Puts a window in the middle of availableGeometry(), as a window opened
    // on its own is; nothing when no screen is known.
    void centre(QWidget *window) const;
    // The whole area of the screen under a point, the primary screen when no
    // screen lies there.
    virtual QRect screenGeometryAt(const QPoint &point) const;
    // The whole areas of all screens of the desktop, as they are now.
    virtual QList<QRect> screenGeometries() const;
    // Where a window meant for place should go: place itself while any part
    // of it lies on a screen; otherwise the nearest place wholly on the
    // nearest screen (a monitor it was left on may be gone). Place itself
    // when there is no screen at all.
    QPoint placeOnScreens(const QRect &place) const;

    bool canReadScreen() const override;
    QPixmap copy(const QRect &rect) const override;

    // No task-bar button and no pager entry; call before the window is
    // first shown.
    virtual void setSkipTaskbar(QWidget *window);
    // Kept below other windows (on or off), whether mapped or not.
    virtual void setKeepBelow(QWidget *window, bool below);
    // The bottom of the window order, without activating the window.
    virtual void lowerToBottom(QWidget *window);
    // Where a window lies in the window order: the order bottom to top and
    // the window among it, by ids that only restoreOrderPlace() reads.
    struct OrderPlace
    {
        QList<quint32> stack;
        quint32 own = 0;
        bool isKnown() const { return own != 0 && stack.contains(own); }
    };
    // Not known on the plain desktop.
    virtual OrderPlace orderPlace(QWidget *window) const;
    // Puts a window that was mapped again (which puts it on top) back where
    // orderPlace() saw it, directly above the window that lay directly below
    // it and below the one above, without activating any window.
    virtual void restoreOrderPlace(const OrderPlace &place);
    // Whether the window (or the frame around it) is still on the screen.
    virtual bool isOnScreen(QWidget *window) const;
    // Where a shown window lies on the screen, as the window system has it.
    virtual QRect windowPlace(QWidget *window) const;

    // Whether windows can carry per-pixel alpha (the X server offers a
    // 32-bit visual): asked before a window is made, as the choice is made
    // then.
    virtual bool offersTranslucentWindows() const;
    // Whether a compositing manager draws the window's screen, so that the
    // desktop shows through the window's transparent pixels as it changes.
    virtual bool compositorRuns(QWidget *window) const;
    // Runs changed, from the event loop, whenever a compositing manager
    // starts or stops on the window's screen, for as long as the window
    // lives.
    virtual void watchCompositor(QWidget *window, std::function<void()> changed);
    // Input reaches the whole window, its transparent pixels too.
    virtual void takeInputEverywhere(QWidget *window);

    // The installed font families, in the system's order; read once a run.
    const QStringList &fontFamilies() const;
    bool hasFontFamily(const QString &family) const;

    virtual QPoint pointerPosition() const;
    virtual Qt::MouseButtons pointerButtons() const;

    // Lets the window events waiting in the queue run, for at most maxMs
    // milliseconds when given. The one place the program does so.
    virtual void letEventsRun(std::optional<int> maxMs = std::nullopt);
    // The same, holding back the user's input (for a wait inside a command).
    virtual void letWindowEventsRun();
    // Gives the window system ms milliseconds to catch up, letting no event
    // run meanwhile.
    virtual void pause(int ms);
};

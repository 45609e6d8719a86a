#pragma once

#include <QPixmap>
#include <QRect>

// Copies what the screen shows in a rectangle, for the transparent look.
class ScreenCopy
{
public:
    virtual ~ScreenCopy() = default;
    // Whether the screen under a window can be read at all: true on X11,
    // false on Wayland and on the offscreen platform.
    virtual bool canReadScreen() const = 0;
    // The pixels under rect (device-independent pixels, screen coordinates);
    // a null pixmap when the screen cannot be read.
    virtual QPixmap copy(const QRect &rect) const = 0;
};

class QtScreenCopy : public ScreenCopy
{
public:
    bool canReadScreen() const override;
    QPixmap copy(const QRect &rect) const override;
};

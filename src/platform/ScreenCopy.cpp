#include "platform/ScreenCopy.h"

#include <QGuiApplication>
#include <QScreen>

bool QtScreenCopy::canReadScreen() const
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QPixmap QtScreenCopy::copy(const QRect &rect) const
{
    if (!canReadScreen())
        return {};
    QScreen *screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // grabWindow(0) reads the root window; its coordinates are relative to
    // the screen's own origin.
    const QPoint origin = screen->geometry().topLeft();
    return screen->grabWindow(0, rect.x() - origin.x(), rect.y() - origin.y(), rect.width(), rect.height());
}

/*
 * Paints a triangle, outlined in grey on a transparent ground, at the screen's pixel density. Its
 * corners are fractions of the size, so it scales.
 */
#include "platform/PagingArrow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>

namespace PagingArrow {

QPixmap pixmap(bool forward, int size)
{
    const qreal ratio = qApp->devicePixelRatio();
    // At ratio 2, size 16 makes 32 by 32 real pixels, while the painter still counts to 16.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(255, 255, 255));
    const qreal s = size;
    const QPolygonF back{QPointF(s * 0.85, s * 0.1), QPointF(s * 0.85, s * 0.9), QPointF(s * 0.15, s * 0.5)};
    const QPolygonF ahead{QPointF(s * 0.15, s * 0.1), QPointF(s * 0.15, s * 0.9), QPointF(s * 0.85, s * 0.5)};
    p.drawPolygon(forward ? ahead : back);
    return pixmap;
}

} // namespace PagingArrow

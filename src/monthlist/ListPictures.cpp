/*
 * Paints the icons at run time on a grid of 16 by 16, scaled to each pixel size by the factor s.
 * Each drawing starts from a transparent pixmap; the make and remove pictures and the window icon
 * share the ruled sheet, while the arrows stand alone. For a button, toolButton() turns a key into
 * a paint function, and fromPainter() runs that once per size and gathers the results in one icon.
 */
#include "monthlist/ListPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ListPictures {

namespace {

const QColor Ink(60, 60, 60);
const QColor Paper(255, 255, 255);
const QColor Teal(0, 128, 128);

QPixmap blank(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined until it is filled, and the transparent fill also
    // gives it the alpha channel that the smoothed edges need.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A sheet with ruled lines, the list itself.
void drawSheet(QPainter &p, qreal s)
{
    p.setPen(QPen(Ink, s));
    p.setBrush(Paper);
    // The half steps put the pen's middle between grid lines: at size 16 a line one pixel wide
    // around 2.5 covers exactly the pixels from 2 to 3 and stays sharp.
    p.drawRect(QRectF(2.5 * s, 1.5 * s, 10 * s, 13 * s));
    p.setPen(QPen(Teal, s));
    // Four rules 2.5 apart, at heights 4.5, 7, 9.5 and 12, inside the sheet that ends at 14.5.
    for (int line = 0; line < 4; ++line)
        p.drawLine(QPointF(4.5 * s, (4.5 + 2.5 * line) * s), QPointF(10.5 * s, (4.5 + 2.5 * line) * s));
}

QPixmap make(int size)
{
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 16.0;
    drawSheet(p, s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 150, 0));
    // Two bars crossing at (11, 11) form the plus. It is painted after the sheet, so it covers the
    // lower right corner and reaches past the sheet's edge at 12.5.
    p.drawRect(QRectF(10 * s, 7 * s, 2 * s, 8 * s));
    p.drawRect(QRectF(7 * s, 10 * s, 8 * s, 2 * s));
    return pixmap;
}

QPixmap remove(int size)
{
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 16.0;
    drawSheet(p, s);
    p.setPen(QPen(QColor(210, 0, 0), 2.2 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8 * s, 8 * s), QPointF(14 * s, 14 * s));
    p.drawLine(QPointF(14 * s, 8 * s), QPointF(8 * s, 14 * s));
    return pixmap;
}

QPixmap arrow(int size, bool pointsLeft)
{
    QPixmap pixmap = blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 16.0;
    QPainterPath path;
    // The two triangles mirror each other about x = 8: tip at 3 and base at 11, or tip at 13 and
    // base at 5.
    if (pointsLeft) {
        path.moveTo(3 * s, 8 * s);
        path.lineTo(11 * s, 2.5 * s);
        path.lineTo(11 * s, 13.5 * s);
    } else {
        path.moveTo(13 * s, 8 * s);
        path.lineTo(5 * s, 2.5 * s);
        path.lineTo(5 * s, 13.5 * s);
    }
    path.closeSubpath();
    p.setPen(QPen(Ink, s));
    p.setBrush(Teal);
    p.drawPath(path);
    return pixmap;
}

// Takes a plain function pointer, so a lambda passed here must capture nothing; the arrow's
// direction is fixed inside each lambda instead.
QIcon fromPainter(QPixmap (*paint)(int))
{
    QIcon icon;
    for (int size : {16, 24, 32})
        icon.addPixmap(paint(size));
    return icon;
}

} // namespace

QIcon toolButton(const QString &key)
{
    if (key == QLatin1String("make"))
        return fromPainter(make);
    if (key == QLatin1String("delete"))
        return fromPainter(remove);
    if (key == QLatin1String("back"))
        return fromPainter([](int size) { return arrow(size, true); });
    if (key == QLatin1String("next"))
        return fromPainter([](int size) { return arrow(size, false); });
    // The comparison is exact, case included; any other key gives a null icon.
    return {};
}

QIcon windowIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap = blank(size);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        drawSheet(p, size / 16.0);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace ListPictures

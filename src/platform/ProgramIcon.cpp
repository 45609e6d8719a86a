/*
 * Paints the same calendar leaf once per icon size and gathers the pictures in one QIcon, which
 * picks the closest for each use.
 */
#include "platform/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

namespace ProgramIcon {

namespace {

QPixmap leaf(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a 16 by 16 grid: at size 48 one unit is 3 pixels.
    const qreal s = size / 16.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(1 * s, 2 * s, 14 * s, 13 * s), 2 * s, 2 * s);
    p.setBrush(QColor(0, 128, 128));
    p.drawRect(QRectF(1 * s, 2 * s, 14 * s, 4 * s));
    p.setBrush(QColor(255, 0, 0));
    p.drawRect(QRectF(3 * s, 8 * s, 3 * s, 2 * s));
    p.setBrush(QColor(70, 70, 70));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 0 && col == 0)
                continue;
            // Cells stand 4 units apart across and 3 down; the last, row 1 and column 2, starts at
            // (11, 11).
            p.drawRect(QRectF((3 + 4 * col) * s, (8 + 3 * row) * s, 2 * s, 2 * s));
        }
    }
    return pixmap;
}

} // namespace

QIcon icon()
{
    QIcon result;
    for (int size : {16, 22, 24, 32, 48, 64})
        result.addPixmap(leaf(size));
    return result;
}

} // namespace ProgramIcon

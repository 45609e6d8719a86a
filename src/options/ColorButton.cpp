/*
 * Holds a colour value unchanged and converts it only when the face is painted, so a system colour
 * is looked up anew at each repaint.
 */
#include "options/ColorButton.h"

#include "platform/SystemColors.h"

#include <QStyleOptionButton>
#include <QStylePainter>

ColorButton::ColorButton(QWidget *parent) : QPushButton(parent)
{
    // Otherwise a button in a dialog could become the default one and be pressed by Enter.
    setAutoDefault(false);
}

void ColorButton::setColorValue(qint32 value)
{
    m_value = value;
    update();
}

QColor ColorButton::faceColor() const
{
    return SystemColors::toQColor(m_value);
}

void ColorButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // One pixel is left free on each side, so the focus frame drawn along the face's edge stays
    // visible around the colour.
    painter.fillRect(face.adjusted(1, 1, -1, -1), faceColor());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = face;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

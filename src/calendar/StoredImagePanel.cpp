#include "calendar/StoredImagePanel.h"

#include <QPainter>

StoredImagePanel::StoredImagePanel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StoredImagePanel::clearTo(const QColor &color)
{
    m_fill = color;
    QPixmap fresh(size().expandedTo(QSize(1, 1)));
    fresh.fill(color);
    m_image = fresh;
    update();
}

void StoredImagePanel::setImage(const QPixmap &image)
{
    m_image = image;
    update();
}

QPixmap &StoredImagePanel::imageForDrawing()
{
    if (m_image.size() != size())
        clearTo(m_fill.isValid() ? m_fill : palette().color(QPalette::Window));
    return m_image;
}

void StoredImagePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_fill.isValid() ? m_fill : palette().color(QPalette::Window));
    if (!m_image.isNull())
        painter.drawPixmap(0, 0, m_image);
}

void StoredImagePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_image.isNull())
        clearTo(m_fill.isValid() ? m_fill : palette().color(QPalette::Window));
}

#include "calendar/StoredImagePanel.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <utility>

StoredImagePanel::StoredImagePanel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

StoredImagePanel::~StoredImagePanel()
{
    if (m_watched)
        m_watched->removeEventFilter(this);
}

void StoredImagePanel::clearTo(const QColor &color)
{
    m_seeThrough = false;
    m_fill = color;
    QPixmap fresh(size().expandedTo(QSize(1, 1)));
    fresh.fill(color);
    m_image = fresh;
    update();
}

void StoredImagePanel::clearToTransparent()
{
    clearTo(Qt::transparent);
    m_seeThrough = true;
}

void StoredImagePanel::setImage(const QPixmap &image)
{
    m_seeThrough = false;
    m_image = image;
    update();
}

QPixmap &StoredImagePanel::imageForDrawing()
{
    // A copy of the screen may come smaller than the panel (the window lay
    // partly off the screen): widen it on the fill colour so that drawing
    // reaches every corner.
    if (m_image.isNull() || m_image.deviceIndependentSize().toSize() != size()) {
        QPixmap fresh(size().expandedTo(QSize(1, 1)));
        fresh.fill(fillColor());
        if (!m_image.isNull()) {
            QPainter painter(&fresh);
            painter.drawPixmap(0, 0, m_image);
        }
        m_image = fresh;
    }
    return m_image;
}

void StoredImagePanel::setLive(bool live)
{
    m_live = live;
}

StoredImagePanel::HoldScope::HoldScope(StoredImagePanel *panel) : m_panel(panel)
{
    if (m_panel)
        m_panel->hold();
}

StoredImagePanel::HoldScope::~HoldScope()
{
    if (m_panel)
        m_panel->release();
}

bool StoredImagePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_watched)
        return QWidget::eventFilter(watched, event);
    // A window already on the screen that is uncovered in part first gets a
    // repaint of that part, which tells where; the exposure follows. A
    // window mapped again gets the exposure alone: all of it was uncovered.
    if (event->type() == QEvent::Paint && event->spontaneous()) {
        m_exposing = true;
        if (isLive())
            announceExposure(static_cast<QPaintEvent *>(event)->region());
    } else if (event->type() == QEvent::Expose) {
        const bool told = std::exchange(m_exposing, false);
        if (m_watched->isExposed() && isLive() && !told)
            announceExposure(QRegion(rect()));
    }
    return QWidget::eventFilter(watched, event);
}

void StoredImagePanel::announceExposure(const QRegion &uncovered)
{
    m_uncovered += uncovered;
    if (m_announcePending)
        return;
    m_announcePending = true;
    // After the paint, not inside it: the handler hides and shows the window.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_announcePending = false;
            const QRegion uncovered = std::exchange(m_uncovered, QRegion());
            if (isLive())
                Q_EMIT exposedWhileLive(uncovered);
        },
        Qt::QueuedConnection);
}

void StoredImagePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Replaced, not blended: in a translucent window the fill may be
    // transparent and what lay there before must go.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), fillColor());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!m_image.isNull())
        painter.drawPixmap(0, 0, m_image);
}

void StoredImagePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_image.isNull())
        clearTo(fillColor());
}

void StoredImagePanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchWindow();
}

void StoredImagePanel::watchWindow()
{
    // The exposures arrive at the native window, which exists once the
    // top-level widget is shown.
    QWindow *handle = window()->windowHandle();
    if (handle == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = handle;
    if (m_watched)
        m_watched->installEventFilter(this);
}

QColor StoredImagePanel::fillColor() const
{
    return m_fill.isValid() ? m_fill : palette().color(QPalette::Window);
}

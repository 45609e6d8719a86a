/*
 * Gathers the screen rectangles of tool tips and popups into one region through an event filter on
 * the whole application. The region only grows until restart() rebuilds it from the windows still
 * visible.
 */
#include "calendar/ShortLivedWindowWatch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

ShortLivedWindowWatch::ShortLivedWindowWatch(QObject *parent) : QObject(parent)
{
    if (qApp)
        qApp->installEventFilter(this);
}

ShortLivedWindowWatch::~ShortLivedWindowWatch()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ShortLivedWindowWatch::isShortLived(const QWidget *widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::ToolTip || type == Qt::Popup;
}

bool ShortLivedWindowWatch::covered(const QRegion &area) const
{
    // Several windows may cover the area between them, but one uncovered pixel gives false, as
    // does an empty area.
    return !area.isEmpty() && (area - m_covered).isEmpty();
}

void ShortLivedWindowWatch::restart()
{
    m_covered = QRegion();
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && isShortLived(widget))
            m_covered += widget->frameGeometry();
    }
}

bool ShortLivedWindowWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        // A tool tip moves and changes size as the pointer goes from one
        // label to the next: each place it took counts.
        if (watched->isWidgetType()) {
            const auto *widget = static_cast<const QWidget *>(watched);
            // A widget is no longer visible when its Hide event arrives, so that type is let
            // through. Moves and resizes before showing are left out, since nothing was on the
            // screen there.
            if (isShortLived(widget) && (widget->isVisible() || event->type() == QEvent::Hide))
                m_covered += widget->frameGeometry();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

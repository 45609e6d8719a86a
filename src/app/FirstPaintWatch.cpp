#include "app/FirstPaintWatch.h"

#include <QEvent>
#include <QTimer>

FirstPaintWatch::FirstPaintWatch(QWidget *widget, std::function<void()> task, int fallbackMs, QObject *parent)
    : QObject(parent), m_widget(widget), m_task(std::move(task)), m_fallbackMs(fallbackMs)
{
    m_widget->installEventFilter(this);
}

void FirstPaintWatch::arm()
{
    if (m_armed || m_done)
        return;
    m_armed = true;
    if (m_painted) {
        queueRun();
        return;
    }
    QTimer::singleShot(m_fallbackMs, this, &FirstPaintWatch::runOnce);
}

bool FirstPaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        m_widget->removeEventFilter(this);
        // Queued: the frame is handed to the window system once the paint
        // events of this pass have run, and the task comes after it.
        if (m_armed)
            queueRun();
    }
    return false;
}

void FirstPaintWatch::queueRun()
{
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(this, &FirstPaintWatch::runOnce, Qt::QueuedConnection);
}

void FirstPaintWatch::runOnce()
{
    if (m_done)
        return;
    m_done = true;
    if (!m_painted && m_widget)
        m_widget->removeEventFilter(this);
    if (m_task)
        m_task();
}

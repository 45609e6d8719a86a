#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Runs a task once, right after a widget has first been painted, so that
// what the first frame does not need waits until the user sees the window.
// The task is armed separately: a paint that comes before the start-up has
// reached the point of the task (a pass of pending events in the middle of
// it) holds the task until then. A window that is never painted (covered
// from the start) gets the task after a fallback delay all the same.
class FirstPaintWatch : public QObject
{
    Q_OBJECT

public:
    FirstPaintWatch(QWidget *widget, std::function<void()> task, int fallbackMs, QObject *parent = nullptr);

    // From now on the task may run: at once (queued) when the widget has
    // been painted, else after its first paint or the fallback delay.
    void arm();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runOnce();
    void queueRun();

    QPointer<QWidget> m_widget;
    std::function<void()> m_task;
    int m_fallbackMs;
    bool m_painted = false;
    bool m_armed = false;
    bool m_queued = false;
    bool m_done = false;
};

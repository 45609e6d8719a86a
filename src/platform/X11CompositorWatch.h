#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

// Tells when a compositing manager starts or stops on an X screen: the owner
// of the screen's _NET_WM_CM_S<n> selection changes, which the X server
// reports through XFixes. Nothing happens elsewhere than on X11.
class X11CompositorWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // changed runs from the event loop, after the event, once per burst.
    X11CompositorWatch(int screen, std::function<void()> changed, QObject *parent = nullptr);
    ~X11CompositorWatch() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    std::function<void()> m_changed;
    quint32 m_selection = 0;
    int m_firstEvent = -1;
    bool m_pending = false;
};

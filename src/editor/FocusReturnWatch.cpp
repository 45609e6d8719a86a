#include "editor/FocusReturnWatch.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

FocusReturnWatch::FocusReturnWatch(QWidget &window, const MessageBox &messages, QObject *parent)
    : QObject(parent), m_window(window), m_messages(messages), m_userWindow(QGuiApplication::focusWindow())
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow *focused) { onFocusWindowChanged(focused); });
}

void FocusReturnWatch::onFocusWindowChanged(QWindow *window)
{
    if (!window)
        return; // focus passing between windows, or leaving the program
    // Some window managers activate a disabled window that is clicked, and
    // a popup menu takes the focus while it is open; neither is a window the
    // user went to, and what was typed here is still waiting.
    if (isPassingWindow(window))
        return;
    if (isMessageWindow(window)) {
        m_inMessage = true;
        return;
    }
    QWindow *own = m_window.windowHandle();
    // The first window after a message box is where the window manager put
    // the focus back, not a window the user went to: the user is still where
    // the message found them. (Under some window managers it is not this
    // window even when the message was its own.)
    const bool backFromMessage = std::exchange(m_inMessage, false);
    QWindow *previous = m_userWindow;
    if (!backFromMessage || window == own)
        m_userWindow = window;
    if (window != own || !m_window.isVisible())
        return;
    if (m_skipNextActivation) {
        m_skipNextActivation = false;
        return;
    }
    if (backFromMessage || !previous || previous == window)
        return;
    Q_EMIT returnedFromProgramWindow();
}

bool FocusReturnWatch::isPassingWindow(QWindow *window)
{
    const Qt::WindowType type = window->type();
    if (type == Qt::Popup || type == Qt::ToolTip)
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [window](const QWidget *widget) {
        return widget->windowHandle() == window && !widget->isEnabled();
    });
}

bool FocusReturnWatch::isMessageWindow(QWindow *window) const
{
    QWindow *own = m_window.windowHandle();
    if (window == own)
        return false;
    if (own && window->transientParent() == own)
        return true;
    // Any other window that takes the focus while one of the program's
    // message boxes is open is that box.
    return m_messages.isOpen();
}

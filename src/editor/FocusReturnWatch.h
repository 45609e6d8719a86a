#pragma once

#include <QObject>
#include <QPointer>

class MessageBox;
class QWidget;
class QWindow;

// Tells when the user comes back to a window from another window of the
// program, such as the month list. Coming back from a message box, from a
// popup menu or tool tip, from a disabled window of the program or from
// another program is no such return: what was typed in the window stays.
class FocusReturnWatch : public QObject
{
    Q_OBJECT

public:
    FocusReturnWatch(QWidget &window, const MessageBox &messages, QObject *parent = nullptr);

    // The window system's activation that follows a show is the showing
    // itself, not a return: the next activation of the window is skipped.
    void skipNextActivation(bool skip) { m_skipNextActivation = skip; }

Q_SIGNALS:
    void returnedFromProgramWindow();

private:
    void onFocusWindowChanged(QWindow *window);
    static bool isPassingWindow(QWindow *window);
    bool isMessageWindow(QWindow *window) const;

    QWidget &m_window;
    const MessageBox &m_messages;
    QPointer<QWindow> m_userWindow; // the window the user was last in, message boxes aside
    bool m_inMessage = false;       // the focus is in a message box
    bool m_skipNextActivation = false;
};

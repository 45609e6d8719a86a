#pragma once

#include <QString>

class QWidget;

// Every message the program shows goes through this interface, so that a
// test can read the question and give the answer.
class MessageBox
{
public:
    enum class Icon { Information, Warning, Question, Critical };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    virtual ~MessageBox() = default;

    // Modal for the user; window events (timer ticks among them) go on being
    // handled while the box is open.
    virtual Answer show(QWidget *parent, Icon icon, const QString &title, const QString &text,
                        Buttons buttons = Buttons::Ok) = 0;

    // Whether one of the program's message boxes is open just now (events
    // run meanwhile, so a handler may find itself under one).
    virtual bool isOpen() const = 0;

    // The window whose screen every box is centred on, whatever its parent
    // (the calendar, which the user looks at); the primary screen while
    // there is none.
    virtual void centreOnScreenOf(QWidget *window) { Q_UNUSED(window); }

    Answer information(QWidget *parent, const QString &title, const QString &text)
    {
        return show(parent, Icon::Information, title, text);
    }
    Answer warning(QWidget *parent, const QString &title, const QString &text)
    {
        return show(parent, Icon::Warning, title, text);
    }
};

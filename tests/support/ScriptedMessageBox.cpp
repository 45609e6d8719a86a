/*
 * Records the message, then runs the hook with isOpen() true, and only then picks the answer, so
 * the hook can still script it. Ok boxes use up no scripted answer.
 */
#include "support/ScriptedMessageBox.h"

MessageBox::Answer ScriptedMessageBox::show(QWidget *, Icon icon, const QString &title, const QString &text,
                                            Buttons buttons)
{
    const Shown shown{icon, title, text, buttons};
    m_shown.append(shown);
    if (m_whileOpen) {
        m_open = true;
        m_whileOpen(shown);
        m_open = false;
    }
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    if (m_answers.isEmpty())
        return Answer::Yes;
    return m_answers.takeFirst();
}

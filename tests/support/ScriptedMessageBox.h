#pragma once

#include "platform/MessageBox.h"

#include <QList>

#include <functional>

// Test double: records every message and answers from a script. Without a
// scripted answer, Yes/No questions are answered Yes and others Ok.
class ScriptedMessageBox : public MessageBox
{
public:
    struct Shown
    {
        Icon icon;
        QString title;
        QString text;
        Buttons buttons;
    };

    Answer show(QWidget *parent, Icon icon, const QString &title, const QString &text,
                Buttons buttons) override;
    bool isOpen() const override { return m_open; }

    void setNextAnswers(const QList<Answer> &answers) { m_answers = answers; }
    void addAnswer(Answer answer) { m_answers.append(answer); }

    // Runs while a box is "open", as a user would leave it open while events
    // go on (a test can fire a timer tick from here).
    void setWhileOpen(std::function<void(const Shown &)> hook) { m_whileOpen = std::move(hook); }

    const QList<Shown> &shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    QList<Answer> m_answers;
    QList<Shown> m_shown;
    std::function<void(const Shown &)> m_whileOpen;
    bool m_open = false;
};

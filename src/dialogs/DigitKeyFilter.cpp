#include "dialogs/DigitKeyFilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

DigitKeyFilter::DigitKeyFilter(QLineEdit *box) : QObject(box)
{
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setInputMethodHints(Qt::ImhDigitsOnly);
    box->installEventFilter(this);
}

bool DigitKeyFilter::accepts(const QString &typed)
{
    if (typed.isEmpty())
        return true; // types nothing
    for (const QChar c : typed) {
        const bool digit = c >= u'0' && c <= u'9';
        // Control characters (backspace, and those of Ctrl+letter shortcuts)
        // type nothing into the box; the box acts on their keys as it will.
        if (!digit && c.isPrint())
            return false;
    }
    return true;
}

bool DigitKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A shortcut with Ctrl (paste, copy, select all) is the box's to handle.
        if (!(key->modifiers() & Qt::ControlModifier) && !accepts(key->text()))
            return true;
    }
    if (event->type() == QEvent::InputMethod) {
        // Input methods are switched off for the box; one that still
        // delivers text may not bring anything but digits either.
        const auto *input = static_cast<QInputMethodEvent *>(event);
        if (!accepts(input->commitString()) || !input->preeditString().isEmpty())
            return true;
    }
    return QObject::eventFilter(watched, event);
}

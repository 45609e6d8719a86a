#include "editor/AlarmBoxChecks.h"

#include "schedule/AlarmText.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>

AlarmBoxChecks::AlarmBoxChecks(QWidget &form, QComboBox &hour, QComboBox &minute, Report report,
                               std::function<void()> letGo, QObject *parent)
    : QObject(parent), m_form(form), m_hour(hour), m_minute(minute), m_hourObject(&hour),
      m_minuteObject(&minute), m_report(std::move(report)), m_letGo(std::move(letGo))
{
    m_hour.installEventFilter(this);
    m_minute.installEventFilter(this);
}

bool AlarmBoxChecks::hasFocus(const QComboBox *box) const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == box || box->isAncestorOf(focus));
}

bool AlarmBoxChecks::runPendingCheck()
{
    const QObject *pending = m_pendingCheck;
    m_pendingCheck = nullptr;
    if (!pending || !m_form.isVisible())
        return true;
    return check(pending == m_hourObject ? &m_hour : &m_minute);
}

bool AlarmBoxChecks::settle()
{
    if (!runPendingCheck())
        return false;
    // A button's access key clicks without taking the focus from the box,
    // and a click on a tab leaves it there too: the box is left all the same.
    for (QComboBox *box : {&m_hour, &m_minute}) {
        if (hasFocus(box))
            return check(box);
    }
    return true;
}

bool AlarmBoxChecks::check(QComboBox *box)
{
    if (m_checking)
        return true;
    m_checking = true;
    const auto done = qScopeGuard([this] { m_checking = false; });

    const AlarmText::BoxCheck result = AlarmText::checkBox(
        box == &m_hour ? AlarmText::AlarmField::Hour : AlarmText::AlarmField::Minute, box->currentText());
    box->setEditText(result.text);
    if (!result.refusal)
        return true;

    m_report(*result.refusal);
    m_letGo();
    box->setFocus(Qt::OtherFocusReason);
    return false;
}

bool AlarmBoxChecks::wasTyped(const QComboBox *box) const
{
    return m_typedBox == box;
}

void AlarmBoxChecks::markTyping(const QObject *box)
{
    m_typedBox = box;
    QTimer::singleShot(0, this, [this] { m_typedBox = nullptr; });
}

bool AlarmBoxChecks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_hourObject && watched != m_minuteObject)
        return QObject::eventFilter(watched, event);
    const QObject *box = watched;
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Qt reports a typed text that equals a list item as chosen when the
        // box is left; that is no choice from the list.
        markTyping(box);
        // Only the user leaving the box counts: not the window losing the
        // activation (a message box, another window) nor the box's own list.
        if (!m_filling && m_form.isVisible() && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason) {
            m_pendingCheck = box;
            QTimer::singleShot(0, this, [this] { runPendingCheck(); });
        }
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            markTyping(box); // the same report on Enter
    }
    return QObject::eventFilter(watched, event);
}

/*
 * Answers a screen reader's questions about one tab by asking the strip afresh each time; only the
 * strip pointer and the index are kept. The QPointer turns null when the strip is destroyed, and
 * isValid also checks the index against the present count, so the methods test one or the other
 * before they use the strip. A press goes back through chooseTab, so the strip's input check can
 * refuse it.
 */
#include "editor/PageTabAccessible.h"

#include "editor/TabStrip.h"

#include <QWidget>

PageTabAccessible::PageTabAccessible(TabStrip *strip, int index) : m_strip(strip), m_index(index) {}

// The cast moves the pointer to the second base class; a plain this would hand Qt the wrong part
// of the object.
void *PageTabAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

bool PageTabAccessible::isValid() const
{
    return m_strip && m_index < m_strip->count();
}

QWindow *PageTabAccessible::window() const
{
    return m_strip ? m_strip->window()->windowHandle() : nullptr;
}

QAccessibleInterface *PageTabAccessible::parent() const
{
    return m_strip ? QAccessible::queryAccessibleInterface(m_strip.data()) : nullptr;
}

QString PageTabAccessible::text(QAccessible::Text t) const
{
    if (!isValid() || t != QAccessible::Name)
        return QString();
    return m_strip->tabText(m_index);
}

QRect PageTabAccessible::rect() const
{
    if (!isValid() || !m_strip->isVisible())
        return QRect();
    const QRect tab = m_strip->tabRect(m_index);
    return QRect(m_strip->mapToGlobal(tab.topLeft()), tab.size());
}

QAccessible::State PageTabAccessible::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.focusable = true;
    s.selectable = true;
    s.invisible = !m_strip->isVisible();
    s.disabled = !m_strip->isEnabled();
    const bool current = m_strip->currentIndex() == m_index;
    s.selected = current;
    s.focused = current && m_strip->hasFocus();
    return s;
}

QStringList PageTabAccessible::actionNames() const
{
    return {pressAction()};
}

void PageTabAccessible::doAction(const QString &actionName)
{
    if (isValid() && m_strip->isEnabled() && actionName == pressAction())
        m_strip->chooseTab(m_index);
}

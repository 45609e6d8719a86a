/*
 * Presents the strip to assistive tools as a list and makes one PageTabAccessible per tab when it
 * is first asked for. Each is registered with Qt and its id kept by index, so later questions
 * about that tab get the same object. Positions, captions and focus are read from the strip at
 * each call.
 */
#include "editor/TabStripAccessible.h"

#include "editor/PageTabAccessible.h"
#include "editor/TabStrip.h"

using namespace Qt::StringLiterals;

TabStripAccessible::TabStripAccessible(TabStrip *strip) : QAccessibleWidget(strip, QAccessible::PageTabList)
{}

TabStripAccessible::~TabStripAccessible()
{
    // Registration handed the tab interfaces to Qt's cache, which deletes them here by id.
    for (const QAccessible::Id id : std::as_const(m_tabs))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *TabStripAccessible::create(const QString &className, QObject *object)
{
    // Factories are asked about objects of other classes too; null leaves those to another
    // factory.
    if (className == u"TabStrip"_s && object && object->isWidgetType())
        return new TabStripAccessible(static_cast<TabStrip *>(object));
    return nullptr;
}

TabStrip *TabStripAccessible::strip() const
{
    return static_cast<TabStrip *>(widget());
}

int TabStripAccessible::childCount() const
{
    return strip()->count();
}

QAccessibleInterface *TabStripAccessible::child(int index) const
{
    if (index < 0 || index >= strip()->count())
        return nullptr;
    if (const auto known = m_tabs.constFind(index); known != m_tabs.cend())
        return QAccessible::accessibleInterface(*known);
    auto *tab = new PageTabAccessible(strip(), index);
    m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

int TabStripAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // The role and parent tests must come before the static_cast, which checks nothing itself.
    if (!child || child->role() != QAccessible::PageTab || child->parent() != this)
        return -1;
    const int index = static_cast<const PageTabAccessible *>(child)->index();
    return index < strip()->count() ? index : -1;
}

QAccessibleInterface *TabStripAccessible::childAt(int x, int y) const
{
    const int index = strip()->tabAt(strip()->mapFromGlobal(QPoint(x, y)));
    return index >= 0 ? child(index) : nullptr;
}

QAccessibleInterface *TabStripAccessible::focusChild() const
{
    // An empty strip has index -1, for which child returns null.
    return strip()->hasFocus() ? child(strip()->currentIndex()) : nullptr;
}

QString TabStripAccessible::text(QAccessible::Text t) const
{
    // The list itself is named by its selected tab, as a tab bar is.
    if (t == QAccessible::Name && strip()->currentIndex() >= 0)
        return strip()->tabText(strip()->currentIndex());
    return QAccessibleWidget::text(t);
}

#pragma once

#include <QAccessibleWidget>
#include <QHash>

class TabStrip;

// The strip as a screen reader sees it: a page tab list whose children are
// its tabs, each a page tab that can be pressed to choose it.
class TabStripAccessible : public QAccessibleWidget
{
public:
    explicit TabStripAccessible(TabStrip *strip);
    ~TabStripAccessible() override;

    // The accessibility factory for TabStrip widgets.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text t) const override;

private:
    TabStrip *strip() const;

    // The tabs' interfaces by index, kept registered while the strip lives.
    mutable QHash<int, QAccessible::Id> m_tabs;
};

#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QStyleOptionTab;

// A tab strip with its page, whose tabs all show at once: when one row
// cannot hold them, they wrap into further rows, each stretched to the full
// width, and the row of the selected tab lies next to the page. The order of
// the tabs is kept within and across rows.
//
// Tabs are chosen with the mouse, with the arrow keys, Home and End while the
// strip has the focus, and through the accessibility interface, where the
// strip is a page tab list.
class TabStrip : public QWidget
{
    Q_OBJECT

public:
    // Asked before the strip acts on a user's press, key or accessibility
    // action; false drops that input, and the selection stays.
    using InputCheck = std::function<bool()>;

    explicit TabStrip(QWidget *parent = nullptr);

    int addTab(const QString &text);
    int count() const { return int(m_tabs.size()); }

    QString tabText(int index) const;
    void setTabText(int index, const QString &text);
    QVariant tabData(int index) const;
    void setTabData(int index, const QVariant &data);
    // An invalid colour gives the style's own.
    void setTabTextColor(int index, const QColor &color);

    // -1 while the strip has no tabs.
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

    // A tab's place in the strip; null for an index out of range.
    QRect tabRect(int index) const;
    // The tab at a point of the strip, or -1.
    int tabAt(const QPoint &point) const;
    int rowCount() const { return m_rowCount; }
    // Below the tabs.
    QRect pageRect() const;

    // The tab rows together are to be no higher than this, so that what lies
    // on the page below them stays clear; rows are made lower down to the
    // height their captions need. 0: the style's own height.
    void setMaximumTabsHeight(int pixels);
    void setInputCheck(InputCheck check) { m_inputCheck = std::move(check); }

    // A user's choice of a tab, as a click would make it: the input check
    // runs first. False when the check refused.
    bool chooseTab(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentChanged(int index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Tab
    {
        QString text;
        QVariant data;
        QColor textColor;
        QRect rect;
        int row = 0; // in the order of the tabs, not of the places
    };

    bool isValid(int index) const { return index >= 0 && index < count(); }
    void initStyleOption(QStyleOptionTab *option, int index) const;
    QSize naturalTabSize(int index) const;
    int naturalRowHeight() const;
    void layoutTabs();
    int tabsHeight() const { return m_rowCount * m_rowHeight; }
    void notifyAccessibility(int index, bool nameChanged) const;

    QList<Tab> m_tabs;
    int m_current = -1;
    int m_hovered = -1;
    int m_rowCount = 0;
    int m_rowHeight = 0;
    int m_maximumTabsHeight = 0;
    InputCheck m_inputCheck;
};

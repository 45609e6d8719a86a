/*
 * Keeps a list of tabs and one current index, and draws and serves them without a QTabBar.
 * layoutTabs turns captions, font, style and width into a row and a rectangle for each tab;
 * painting, hit testing and accessibility then read those stored rectangles, so a change to any of
 * these inputs must lay out again. User input meets the input check first, in event() or
 * chooseTab, and then reaches setCurrentIndex, which lays out, notifies accessibility and emits
 * currentChanged. Calls from the program to setCurrentIndex skip the check.
 */
#include "editor/TabStrip.h"

#include "editor/TabStripAccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>

TabStrip::TabStrip(QWidget *parent) : QWidget(parent)
{
    // A static local is initialised once, so the factory is installed once however many strips are
    // built.
    static const bool accessible = [] {
        QAccessible::installFactory(&TabStripAccessible::create);
        return true;
    }();
    Q_UNUSED(accessible);
    // The Tab key can bring the focus here, but a mouse click does not take it from the widget
    // that has it.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int TabStrip::addTab(const QString &text)
{
    m_tabs.append(Tab{text, {}, {}, {}, 0});
    const int index = count() - 1;
    // The first tab becomes current by itself. Its signal waits until the layout is done, but
    // still comes before the caller gets the index, so a slot finds no tab data yet.
    const bool first = m_current < 0;
    if (first)
        m_current = index;
    layoutTabs();
    updateGeometry();
    update();
    if (first)
        Q_EMIT currentChanged(index);
    return index;
}

QString TabStrip::tabText(int index) const
{
    return isValid(index) ? m_tabs.at(index).text : QString();
}

void TabStrip::setTabText(int index, const QString &text)
{
    if (!isValid(index) || m_tabs.at(index).text == text)
        return;
    m_tabs[index].text = text;
    layoutTabs();
    updateGeometry();
    update();
    notifyAccessibility(index, true);
}

QVariant TabStrip::tabData(int index) const
{
    return isValid(index) ? m_tabs.at(index).data : QVariant();
}

void TabStrip::setTabData(int index, const QVariant &data)
{
    if (isValid(index))
        m_tabs[index].data = data;
}

void TabStrip::setTabTextColor(int index, const QColor &color)
{
    if (!isValid(index))
        return;
    m_tabs[index].textColor = color;
    // A colour changes no size, so repainting the one tab is enough.
    update(m_tabs.at(index).rect);
}

void TabStrip::setCurrentIndex(int index)
{
    // Choosing the current tab again emits nothing; a caller that needs a reaction then must bring
    // it about itself.
    if (!isValid(index) || index == m_current)
        return;
    m_current = index;
    layoutTabs(); // the chosen tab's row comes next to the page
    update();
    notifyAccessibility(index, false);
    Q_EMIT currentChanged(index);
}

// True means that the check let the choice through, also when the tab was current already.
bool TabStrip::chooseTab(int index)
{
    if (m_inputCheck && !m_inputCheck())
        return false;
    setCurrentIndex(index);
    return true;
}

QRect TabStrip::tabRect(int index) const
{
    return isValid(index) ? m_tabs.at(index).rect : QRect();
}

int TabStrip::tabAt(const QPoint &point) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_tabs.at(i).rect.contains(point))
            return i;
    }
    return -1;
}

QRect TabStrip::pageRect() const
{
    if (m_tabs.isEmpty())
        return rect();
    // The page reaches up under the front row by the style's overlap, so that the selected tab can
    // cover the frame's top edge.
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    const int top = std::max(0, tabsHeight() - overlap);
    return QRect(0, top, width(), height() - top);
}

void TabStrip::setMaximumTabsHeight(int pixels)
{
    m_maximumTabsHeight = pixels;
    layoutTabs();
    update();
}

// Asks for the width that holds all tabs in one row, and the height of one row, however many rows
// the present width gives.
QSize TabStrip::sizeHint() const
{
    int width = 0;
    for (int i = 0; i < count(); ++i)
        width += naturalTabSize(i).width();
    return QSize(width, naturalRowHeight());
}

// Only the widest tab has to fit, because the others can wrap.
QSize TabStrip::minimumSizeHint() const
{
    int width = 0;
    for (int i = 0; i < count(); ++i)
        width = std::max(width, naturalTabSize(i).width());
    return QSize(width, naturalRowHeight());
}

void TabStrip::initStyleOption(QStyleOptionTab *option, int index) const
{
    const Tab &tab = m_tabs.at(index);
    option->initFrom(this);
    // initFrom sets these flags for the whole widget; they are cleared here and given back below
    // only to the current and the hovered tab.
    option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option->rect = tab.rect;
    option->shape = QTabBar::RoundedNorth;
    option->features |= QStyleOptionTab::HasFrame; // the page belongs to the strip
    option->tabIndex = index;
    option->text = tab.text;
    if (tab.textColor.isValid())
        option->palette.setColor(foregroundRole(), tab.textColor);
    if (index == m_current) {
        option->state |= QStyle::State_Selected;
        if (hasFocus())
            option->state |= QStyle::State_HasFocus;
    }
    if (isActiveWindow())
        option->state |= QStyle::State_Active;
    if (index == m_hovered)
        option->state |= QStyle::State_MouseOver;

    // Ends and neighbours count within the tab's own row.
    const bool rowStart = index == 0 || m_tabs.at(index - 1).row != tab.row;
    // With five tabs in rows of three and two, tab 2 is an End and tab 3 a Beginning. If tab 3 is
    // selected, tab 2 still counts as NotAdjacent, as they do not touch.
    const bool rowEnd = index + 1 == count() || m_tabs.at(index + 1).row != tab.row;
    if (rowStart && rowEnd)
        option->position = QStyleOptionTab::OnlyOneTab;
    else if (rowStart)
        option->position = QStyleOptionTab::Beginning;
    else if (rowEnd)
        option->position = QStyleOptionTab::End;
    else
        option->position = QStyleOptionTab::Middle;
    if (!rowStart && index - 1 == m_current)
        option->selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else if (!rowEnd && index + 1 == m_current)
        option->selectedPosition = QStyleOptionTab::NextIsSelected;
    else
        option->selectedPosition = QStyleOptionTab::NotAdjacent;
}

QSize TabStrip::naturalTabSize(int index) const
{
    QStyleOptionTab option;
    initStyleOption(&option, index);
    const int hSpace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vSpace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const QFontMetrics metrics = fontMetrics();
    // With TextShowMnemonic the & that marks a shortcut letter adds no width.
    const QSize contents(metrics.size(Qt::TextShowMnemonic, option.text).width() + hSpace,
                         metrics.height() + vSpace);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
}

int TabStrip::naturalRowHeight() const
{
    if (m_tabs.isEmpty())
        return 0;
    int height = 0;
    for (int i = 0; i < count(); ++i)
        height = std::max(height, naturalTabSize(i).height());
    return height;
}

// Works in three steps: share the tabs out into rows, settle the row height, then place the rows
// and stretch their tabs. Needs a new run whenever the width, a caption, the font, the style, the
// height limit or the current tab changes.
void TabStrip::layoutTabs()
{
    const int available = std::max(1, width());
    QList<int> widths;
    int row = 0;
    int used = 0;
    for (int i = 0; i < count(); ++i) {
        // A tab wider than the strip is cut to its width and so gets a row of its own.
        const int w = std::min(naturalTabSize(i).width(), available);
        // With 200 available and widths 80, 70 and 60, the first two use 150; the third would make
        // 210, so it starts row 1.
        if (used > 0 && used + w > available) {
            ++row;
            used = 0;
        }
        m_tabs[i].row = row;
        used += w;
        widths << w;
    }
    m_rowCount = m_tabs.isEmpty() ? 0 : row + 1;

    m_rowHeight = naturalRowHeight();
    if (m_maximumTabsHeight > 0 && m_rowCount * m_rowHeight > m_maximumTabsHeight) {
        // Lower tabs, but never lower than their captions.
        QStyleOptionTab option;
        option.initFrom(this);
        const int vSpace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
        const int needed = fontMetrics().height() + vSpace / 2;
        // Two rows of 24 under a limit of 40 become 20 each. If the captions need more than that,
        // they win and the rows together exceed the limit.
        m_rowHeight = std::max(needed, m_maximumTabsHeight / m_rowCount);
    }

    // The selected tab's row lies at the bottom, next to the page; the rows
    // after it follow from the top, in turn.
    const int currentRow = isValid(m_current) ? m_tabs.at(m_current).row : 0;
    int first = 0;
    // Row numbers never fall along the list, so each row is one unbroken run from first to end.
    while (first < count()) {
        const int r = m_tabs.at(first).row;
        int end = first;
        int natural = 0;
        while (end < count() && m_tabs.at(end).row == r)
            natural += widths.at(end++);
        const int n = end - first;
        // One row keeps the tabs at their own widths; several rows are each
        // stretched to the full width, so their ends line up.
        const int extra = m_rowCount > 1 ? available - natural : 0;
        // With three rows and the current tab in row 1, row 2 gets place 0, row 0 place 1 and row
        // 1 place 2, the bottom. The added 2 * m_rowCount keeps the dividend positive, since % of
        // a negative number would give a negative place.
        const int place = (r - currentRow - 1 + 2 * m_rowCount) % m_rowCount;
        int x = 0;
        for (int i = first; i < end; ++i) {
            const int k = i - first;
            // The division's remainder goes out one pixel at a time from the left: 11 spare pixels
            // over three tabs add 4, 4 and 3, so the row ends exactly at the edge.
            const int w = widths.at(i) + extra / n + (k < extra % n ? 1 : 0);
            m_tabs[i].rect = QRect(x, place * m_rowHeight, w, m_rowHeight);
            x += w;
        }
        first = end;
    }
    if (m_hovered >= count())
        m_hovered = -1;
}

void TabStrip::notifyAccessibility(int index, bool nameChanged) const
{
    if (!QAccessible::isActive())
        return;
    auto *self = const_cast<TabStrip *>(this);
    if (nameChanged) {
        QAccessibleEvent event(self, QAccessible::NameChanged);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
        return;
    }
    // The current tab is the focused child only while the strip has the focus; otherwise just the
    // selection is reported.
    if (hasFocus()) {
        QAccessibleEvent focus(self, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
    QAccessibleEvent selection(self, QAccessible::Selection);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
}

bool TabStrip::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A quick second press arrives as a double click instead of a press, so it has to be checked
    // too.
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        // Before the strip acts on it, and before a Tab key moves the focus.
        if (m_inputCheck && !m_inputCheck()) {
            // Accepting keeps the refused input from travelling on to the parent widget.
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TabStrip::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    frame.shape = QTabBar::RoundedNorth;
    frame.rect = pageRect();
    frame.tabBarSize = QSize(width(), tabsHeight());
    frame.tabBarRect = QRect(0, 0, width(), tabsHeight());
    frame.selectedTabRect = tabRect(m_current);
    // The frame goes first, so that the tabs are drawn over its top edge.
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);

    // From the back row to the front, the selected tab last, so that each
    // row lies over the foot of the row behind it.
    for (int place = 0; place < m_rowCount; ++place) {
        for (int i = 0; i < count(); ++i) {
            if (i == m_current || m_tabs.at(i).rect.top() != place * m_rowHeight)
                continue;
            QStyleOptionTab option;
            initStyleOption(&option, i);
            painter.drawControl(QStyle::CE_TabBarTab, option);
        }
    }
    if (isValid(m_current)) {
        QStyleOptionTab option;
        initStyleOption(&option, m_current);
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
}

void TabStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int index = tabAt(event->position().toPoint());
    // Not chooseTab: event() has already run the check for this press, and it would be asked
    // twice.
    if (index >= 0)
        setCurrentIndex(index);
}

void TabStrip::mouseMoveEvent(QMouseEvent *event)
{
    const int index = tabAt(event->position().toPoint());
    // Mouse tracking sends moves without a button held, so the strip repaints only when another
    // tab is hovered.
    if (index != m_hovered) {
        m_hovered = index;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TabStrip::leaveEvent(QEvent *event)
{
    if (m_hovered >= 0) {
        m_hovered = -1;
        update();
    }
    QWidget::leaveEvent(event);
}

void TabStrip::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys can carry the keypad modifier, on macOS as a rule, so it is let through; any
    // other modifier leaves the key to the parent.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        event->ignore();
        return;
    }
    int index = m_current;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Movement stops at both ends and does not wrap round. On an empty strip the cases give 0
        // or -1, which setCurrentIndex drops.
        index = std::max(0, m_current - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        index = std::min(count() - 1, m_current + 1);
        break;
    case Qt::Key_Home:
        index = 0;
        break;
    case Qt::Key_End:
        index = count() - 1;
        break;
    default:
        event->ignore();
        return;
    }
    setCurrentIndex(index);
}

void TabStrip::resizeEvent(QResizeEvent *event)
{
    // A new width can change how many rows there are.
    layoutTabs();
    QWidget::resizeEvent(event);
}

void TabStrip::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        layoutTabs();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void TabStrip::focusInEvent(QFocusEvent *event)
{
    // Only the current tab shows the focus, so only it is repainted.
    update(tabRect(m_current));
    QWidget::focusInEvent(event);
}

void TabStrip::focusOutEvent(QFocusEvent *event)
{
    update(tabRect(m_current));
    QWidget::focusOutEvent(event);
}

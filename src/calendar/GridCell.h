#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

class QFont;
class QLabel;
class QWidget;

// One cell of the month grid: the text label LB_B(n) lying over its shadow
// LB_A(n), 16 units to the left of and above it. Both show the same caption,
// centred across and set from the top (GridLabel), on a transparent
// background, sized to their text; the text label
// carries the cell's colour and tool tip. The labels stay QLabels so that
// captions and tool tips reach screen readers.
class GridCell
{
public:
    // Offset of the text label from its shadow, in units.
    static constexpr int ShadowOffsetUnits = 16;

    GridCell() = default;
    // Creates both labels on the panel, as copies of the given cell's labels
    // (font and colours) when one is given.
    GridCell(int index, QWidget *panel, const GridCell *copyOf = nullptr);

    int index() const { return m_index; }
    QLabel *text() const { return m_text; }
    QLabel *shadow() const { return m_shadow; }

    // Places the shadow at (left, top) in units and the text label 16 units
    // left of and above it.
    void placeShadowAt(int leftUnits, int topUnits);
    QPoint shadowUnits() const { return m_shadowUnits; }

    QString caption() const;
    // Both captions; each label sizes itself to the new text.
    void setCaption(const QString &caption);
    void setFont(const QFont &font);
    void setTextColor(const QColor &color);
    void setShadowColor(const QColor &color);
    QColor textColor() const;
    void setToolTip(const QString &tip);
    QString toolTip() const;
    void show();

private:
    int m_index = -1;
    QLabel *m_text = nullptr;
    QLabel *m_shadow = nullptr;
    QPoint m_shadowUnits;
};

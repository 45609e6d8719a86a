#include "calendar/GridCell.h"

#include "calendar/GridLabel.h"
#include "calendar/PlainToolTip.h"
#include "platform/Units.h"

#include <QHash>
#include <QLabel>

namespace {

QLabel *makeLabel(const QString &name, int index, QWidget *panel, const QLabel *copyOf)
{
    auto *label = new GridLabel(panel);
    label->setObjectName(QStringLiteral("%1_%2").arg(name).arg(index));
    label->setProperty("index", index);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    if (copyOf) {
        label->setFont(copyOf->font());
        label->setPalette(copyOf->palette());
    }
    label->hide();
    return label;
}

// Sizes a label to its text. Every label of the grid is laid out alike, so
// the size follows from the font and the text alone: a month's draw changes
// most captions to texts the grid has shown before, and laying one out
// again costs more than the rest of its draw.
void fitToText(QLabel *label)
{
    static QHash<QString, QSize> sizes;
    const QString key = label->font().key() + u'\x1f' + label->text();
    if (const auto known = sizes.constFind(key); known != sizes.cend()) {
        label->resize(*known);
        return;
    }
    label->adjustSize();
    sizes.insert(key, label->size());
}

void setForeground(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    if (palette.color(QPalette::WindowText) == color)
        return;
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

GridCell::GridCell(int index, QWidget *panel, const GridCell *copyOf) : m_index(index)
{
    m_text = makeLabel(QStringLiteral("LB_B"), index, panel, copyOf ? copyOf->m_text : nullptr);
    m_shadow = makeLabel(QStringLiteral("LB_A"), index, panel, copyOf ? copyOf->m_shadow : nullptr);
    // The text label lies over its shadow and takes the mouse where they overlap.
    m_text->raise();
    // Its tool tip lists the day's entries as they were typed.
    PlainToolTip::install(m_text);
}

void GridCell::placeShadowAt(int leftUnits, int topUnits)
{
    m_shadowUnits = QPoint(leftUnits, topUnits);
    m_shadow->move(Units::toPixels(leftUnits), Units::toPixels(topUnits));
    m_text->move(Units::toPixels(leftUnits - ShadowOffsetUnits),
                 Units::toPixels(topUnits - ShadowOffsetUnits));
}

QString GridCell::caption() const
{
    return m_text->text();
}

void GridCell::setCaption(const QString &caption)
{
    for (QLabel *label : {m_text, m_shadow}) {
        if (label->text() == caption)
            continue;
        label->setText(caption);
        fitToText(label);
    }
}

void GridCell::setFont(const QFont &font)
{
    for (QLabel *label : {m_text, m_shadow}) {
        label->setFont(font);
        label->adjustSize();
    }
}

void GridCell::setTextColor(const QColor &color)
{
    setForeground(m_text, color);
}

void GridCell::setShadowColor(const QColor &color)
{
    setForeground(m_shadow, color);
}

QColor GridCell::textColor() const
{
    return m_text->palette().color(QPalette::WindowText);
}

void GridCell::setToolTip(const QString &tip)
{
    if (m_text->toolTip() != tip)
        m_text->setToolTip(tip);
}

QString GridCell::toolTip() const
{
    return m_text->toolTip();
}

void GridCell::show()
{
    m_shadow->show();
    m_text->show();
}

#include "monthlist/ListCell.h"

#include "monthlist/ListUnits.h"
#include "platform/Units.h"

#include <QPainter>

#include <algorithm>

ListCell::ListCell(const QString &name, int index, Qt::Alignment alignment, QWidget *parent)
    : QLabel(parent), m_index(index), m_alignment(alignment)
{
    setObjectName(index < 0 ? name : QStringLiteral("%1_%2").arg(name).arg(index));
    if (index >= 0)
        setProperty("index", index);
    setTextFormat(Qt::PlainText);
    setAlignment(alignment | Qt::AlignVCenter);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    // Long texts are cut at the cell's edge, never wrapped into the next line.
    setWordWrap(false);
}

void ListCell::setCaption(const QString &caption)
{
    if (text() != caption)
        setText(caption);
}

int ListCell::lineCount() const
{
    return 1 + int(text().count(QLatin1Char('\r')));
}

void ListCell::setBackground(const QColor &color)
{
    QPalette p = palette();
    if (p.color(QPalette::Window) == color)
        return;
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

QColor ListCell::background() const
{
    return palette().color(QPalette::Window);
}

void ListCell::setForeground(const QColor &color)
{
    QPalette p = palette();
    if (p.color(QPalette::WindowText) == color)
        return;
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor ListCell::foreground() const
{
    return palette().color(QPalette::WindowText);
}

void ListCell::setCoveredBottomUnits(int units)
{
    m_coveredBottomUnits = units;
}

void ListCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The border is black whatever the text colour, so that the borders of
    // neighbouring rows of different tints fall on one line of one colour.
    painter.setPen(QColor(0, 0, 0));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect inner = contentsRect().adjusted(1, 0, -1, 0);
    if (inner.isEmpty() || text().isEmpty())
        return;
    painter.setClipRect(inner);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());

    // A line ends at each carriage return, as the row's height counts them;
    // a line feed alone (a text typed on two lines) stays within its line.
    // The shares are taken in units and turned into pixels by the edges the
    // cell itself was placed by, so that they meet the neighbouring rows'.
    const QStringList lines = text().split(QLatin1Char('\r'));
    QRect units = ListUnits::unitsOf(this);
    if (units.isEmpty())
        units = QRect(0, 0, Units::toUnits(width()), Units::toUnits(height()));
    const double share = double(units.height()) / lines.size();
    const int origin = Units::toPixels(units.top());
    for (int k = 0; k < lines.size(); ++k) {
        QString line = lines.at(k);
        if (line.startsWith(QLatin1Char('\n')))
            line.remove(0, 1);
        const int top = Units::toPixels(units.top() + k * share) - origin + 1;
        const int bottom = Units::toPixels(units.top() + (k + 1) * share - m_coveredBottomUnits) - origin;
        const QRect box(inner.left(), top, inner.width(), std::max(0, bottom - top));
        painter.drawText(box, int(m_alignment | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine),
                         line);
    }
}

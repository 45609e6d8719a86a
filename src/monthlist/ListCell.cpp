#include "monthlist/ListCell.h"

#include <QPainter>

#include <cmath>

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
    const QStringList lines = text().split(QLatin1Char('\r'));
    const double pitch = double(height()) / lines.size();
    for (int k = 0; k < lines.size(); ++k) {
        QString line = lines.at(k);
        if (line.startsWith(QLatin1Char('\n')))
            line.remove(0, 1);
        const int top = int(std::lround(k * pitch));
        const int bottom = int(std::lround((k + 1) * pitch));
        const QRect box(inner.left(), top, inner.width(), bottom - top);
        painter.drawText(box, int(m_alignment | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine),
                         line);
    }
}

#include "monthlist/ListCell.h"

#include "monthlist/ListUnits.h"
#include "platform/Units.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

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

QStringList ListCell::shownLines() const
{
    // A line ends at each carriage return, as the row's height counts them;
    // a line feed alone (a text typed on two lines) stays within its line.
    QStringList lines = text().split(QLatin1Char('\r'));
    for (QString &line : lines)
        if (line.startsWith(QLatin1Char('\n')))
            line.remove(0, 1);
    return lines;
}

QRect ListCell::textArea() const
{
    return contentsRect().adjusted(1, 0, -1, 0);
}

bool ListCell::isCut() const
{
    const QFontMetrics metrics(font());
    const int room = textArea().width();
    for (QString line : shownLines()) {
        // Drawn on one line, a line feed within it takes a blank's place.
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (metrics.horizontalAdvance(line) > room)
            return true;
    }
    return false;
}

QString ListCell::cutTextTip() const
{
    if (text().isEmpty() || !isCut())
        return QString();
    const QString whole = shownLines().join(QLatin1Char('\n'));
    // A tool tip that looks like markup would be read as markup: such a
    // text is handed over escaped, blanks and lines kept.
    return Qt::mightBeRichText(whole) ? Qt::convertFromPlainText(whole, Qt::WhiteSpacePre) : whole;
}

bool ListCell::event(QEvent *event)
{
    // A cell cut at its edge shows the rest as a tool tip; one that shows
    // all of its text has none. The cut is judged when the tip is asked
    // for, so it follows the column's width and the text as they are.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString tip = cutTextTip();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip, this, rect());
        }
        return true;
    }
    return QLabel::event(event);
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

    const QRect inner = textArea();
    if (inner.isEmpty() || text().isEmpty())
        return;
    painter.setClipRect(inner);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());

    // The shares are taken in units and turned into pixels by the edges the
    // cell itself was placed by, so that they meet the neighbouring rows'.
    const QStringList lines = shownLines();
    QRect units = ListUnits::unitsOf(this);
    if (units.isEmpty())
        units = QRect(0, 0, Units::toUnits(width()), Units::toUnits(height()));
    const double share = double(units.height()) / lines.size();
    const int origin = Units::toPixels(units.top());
    for (int k = 0; k < lines.size(); ++k) {
        const int top = Units::toPixels(units.top() + k * share) - origin + 1;
        const int bottom = Units::toPixels(units.top() + (k + 1) * share - m_coveredBottomUnits) - origin;
        const QRect box(inner.left(), top, inner.width(), std::max(0, bottom - top));
        painter.drawText(box, int(m_alignment | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine),
                         lines.at(k));
    }
}

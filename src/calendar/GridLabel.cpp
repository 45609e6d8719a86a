#include "calendar/GridLabel.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// The ascent of the font the grid was made for, as a share of its em.
constexpr double DesignAscentShare = 0.86;

} // namespace

GridLabel::GridLabel(QWidget *parent) : QLabel(parent) {}

int GridLabel::baseline() const
{
    const int em = QFontInfo(font()).pixelSize();
    const int designed = int(std::lround(em * DesignAscentShare));
    // Glyphs taller than that font's (ideographs in a font with a taller
    // line) come down just far enough to show whole.
    const double inkTop = QFontMetricsF(font()).tightBoundingRect(text()).top();
    return std::max(designed, int(std::ceil(-inkTop)));
}

void GridLabel::paintEvent(QPaintEvent *)
{
    if (text().isEmpty())
        return;
    QPainter painter(this);
    // Top-aligned text has its baseline one ascent below the top of its box:
    // the box begins where that puts the baseline at baseline().
    const QRect box = contentsRect().adjusted(0, baseline() - fontMetrics().ascent(), 0, 0);
    style()->drawItemText(&painter, box, int(Qt::AlignHCenter | Qt::AlignTop), palette(), isEnabled(), text(),
                          foregroundRole());
}

/*
 * Works out positions in pixels from designed units and from the real frame lines, taking
 * whichever keeps the controls clear. Widgets keep their x and width; only top and height change.
 * Both functions read current sizes, so the box or page needs its final geometry first.
 */
#include "options/FrameFit.h"

#include "platform/Units.h"

#include <QGroupBox>

#include <algorithm>

namespace FrameFit {

namespace {

// Pixels between a frame's line and what it holds.
constexpr int Clearance = 2;

int heightOf(const QList<QWidget *> &row)
{
    int height = 0;
    for (const QWidget *widget : row)
        height = std::max(height, widget->height());
    return height;
}

} // namespace

void stackRows(QGroupBox *box, const QList<QList<QWidget *>> &rows, int topUnits, int stepUnits)
{
    if (rows.isEmpty())
        return;
    // The style and font must be applied before contentsRect() tells where the title's line falls.
    box->ensurePolished();
    const QRect inside = box->contentsRect();
    const int top = std::max(Units::toPixels(topUnits), inside.top());
    int step = Units::toPixels(stepUnits);
    if (rows.size() > 1) {
        // QRect::bottom() is the last row of pixels inside, hence the + 1. With contents from 20
        // to 99, top 20 and a last row 20 high, room is 60, so three rows get steps of at most 30.
        const int room = inside.bottom() + 1 - top - heightOf(rows.last());
        step = std::min(step, room / int(rows.size() - 1));
    }
    for (int r = 0; r < rows.size(); ++r) {
        const int rowTop = top + r * step;
        int rowHeight = heightOf(rows[r]);
        if (rows.size() > 1 && rowHeight > step)
            rowHeight = step;
        for (QWidget *widget : rows[r]) {
            // The text height wins over the row height; a control then taller than its row gets a
            // negative offset and sticks out evenly above and below.
            const int height =
                std::max(std::min(widget->height(), rowHeight), widget->fontMetrics().height());
            widget->setGeometry(widget->x(), rowTop + (rowHeight - height) / 2, widget->width(), height);
        }
    }
}

void placeOnPage(QWidget *panel, const QWidget *page, int topUnits, int heightUnits)
{
    const QRect line = page->geometry();
    const int top = std::max(Units::toPixels(topUnits), line.top() + 1 + Clearance);
    const int bottom = std::min(top + Units::toPixels(heightUnits), line.bottom() - Clearance);
    panel->setGeometry(panel->x(), top, panel->width(), bottom - top);
}

} // namespace FrameFit

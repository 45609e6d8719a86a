/*
 * Builds and moves the four cells of one line in the list. Geometry is held in units by ListUnits,
 * not in the row: each setter reads a cell's rectangle, changes one side of it and places it
 * again, so the other values survive. A row made by the default constructor has null cells, and
 * the methods that touch cells must not be called on it. The row deletes no cells itself.
 */
#include "monthlist/ListRow.h"

#include "monthlist/ListCell.h"
#include "monthlist/ListUnits.h"
#include "platform/Units.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Column
{
    const char *name;
    int left;
    int width;
    Qt::Alignment alignment;
    const char16_t *templateCaption;
};

// The order here is the order of m_cells, on which date(), day(), schedule() and alarm() rely.
// Each left edge lies 15 units before the previous column's right one: 0 + 255 = 255 against 240,
// and 480 + 2415 = 2895 against 2880.
const std::array<Column, 4> Columns{{
    {"DateLB", 0, 255, Qt::AlignHCenter, u"日"},
    {"DayLB", 240, 255, Qt::AlignHCenter, u"曜"},
    {"ScheduleLB", 480, 2415, Qt::AlignLeft, u"予    定"},
    {"AlarmLB", 2880, 735, Qt::AlignHCenter, u"ｱﾗｰﾑ"},
}};

} // namespace

int ListRow::lineUnitsFor(int fontPixelHeight)
{
    // One pixel is added for the border line, and the overlap because the next row hides that
    // much. At 15 units to a pixel, a font of 12 pixels needs 13 * 15 + 17 = 212 and keeps 220,
    // while one of 16 needs 272.
    return std::max(DesignLineUnits, Units::toUnits(fontPixelHeight + 1) + RowOverlapUnits);
}

ListRow::ListRow(int index, QWidget *panel, const QFont &font, int lineUnits, const ListRow *copyOf)
    : m_index(index)
{
    for (std::size_t c = 0; c < Columns.size(); ++c) {
        const Column &column = Columns[c];
        auto *cell = new ListCell(QLatin1String(column.name), index, column.alignment, panel);
        cell->setFont(font);
        // The next row's upper border lies over the lowest 17 units.
        cell->setCoveredBottomUnits(RowOverlapUnits);
        // A copy lies exactly over its source until setTop() moves it, and lineUnits goes unused.
        // The font still comes from the argument, not from the source.
        if (copyOf) {
            const ListCell *source = copyOf->m_cells[c];
            cell->setPalette(source->palette());
            cell->setCaption(source->text());
            ListUnits::place(cell, ListUnits::unitsOf(source));
        } else {
            cell->setCaption(QString::fromUtf16(column.templateCaption));
            ListUnits::place(cell, column.left, 0, column.width, lineUnits);
        }
        m_cells[c] = cell;
    }
}

void ListRow::setTop(int topUnits)
{
    for (ListCell *cell : m_cells) {
        QRect units = ListUnits::unitsOf(cell);
        units.moveTop(topUnits);
        ListUnits::place(cell, units);
    }
}

int ListRow::top() const
{
    // The first cell answers for all four, as setTop() and setHeight() give every cell the same
    // value.
    return ListUnits::unitsOf(m_cells[0]).top();
}

void ListRow::setHeight(int heightUnits)
{
    for (ListCell *cell : m_cells) {
        QRect units = ListUnits::unitsOf(cell);
        units.setHeight(heightUnits);
        ListUnits::place(cell, units);
    }
}

int ListRow::height() const
{
    return ListUnits::unitsOf(m_cells[0]).height();
}

void ListRow::setScheduleWidth(int widthUnits)
{
    QRect units = ListUnits::unitsOf(schedule());
    // The left edge stays put, so setAlarmLeft() has to follow with a matching value to keep the
    // columns joined.
    units.setWidth(widthUnits);
    ListUnits::place(schedule(), units);
}

void ListRow::setAlarmLeft(int leftUnits)
{
    QRect units = ListUnits::unitsOf(alarm());
    units.moveLeft(leftUnits);
    ListUnits::place(alarm(), units);
}

void ListRow::setBackground(const QColor &color)
{
    for (ListCell *cell : m_cells)
        cell->setBackground(color);
}

void ListRow::setMarkColor(const QColor &color)
{
    for (ListCell *cell : {date(), day(), alarm()})
        cell->setForeground(color);
}

void ListRow::setVisible(bool visible)
{
    for (ListCell *cell : m_cells)
        cell->setVisible(visible);
}

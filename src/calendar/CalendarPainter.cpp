/*
 * Writes captions, colours and tool tips into the grid's labels, and draws the frame and today's
 * rings into the panel's stored image. Label content is replaced cell by cell, while drawn lines
 * stay in the image until something else covers or replaces it. writeDayNumbers and paintMarks
 * each work out a day's cell from the first weekday, so both need the same month for numbers and
 * colours to match.
 */
#include "calendar/CalendarPainter.h"

#include "calendar/MonthGrid.h"
#include "calendar/StoredImagePanel.h"
#include "platform/SystemColors.h"
#include "platform/Units.h"
#include "schedule/MonthMarks.h"
#include "schedule/Palette.h"
#include "settings/Settings.h"

#include <QPainter>

#include <array>

namespace {

constexpr int PenWidth = 3;

QColor columnColor(const Settings &settings, int column)
{
    if (column == 1)
        return SystemColors::toQColor(settings.SundayColor);
    if (column == 7)
        return SystemColors::toQColor(settings.SaturdayColor);
    return SystemColors::toQColor(settings.WeekdaysColor);
}

} // namespace

CalendarPainter::CalendarPainter(StoredImagePanel &panel, MonthGrid &grid, const Settings &settings)
    : m_panel(panel), m_grid(grid), m_settings(settings)
{}

void CalendarPainter::writeDayNumbers(int firstWeekday, int daysInMonth, const ProgressFn &progress)
{
    // j is 0 before the 1st, then the next day to write. With firstWeekday 4 and 31 days, day 1
    // lands in cell 7 * 1 + 4 = 11 and day 31 in cell 41; the cells around them are emptied.
    int j = 0;
    for (int r = 0; r <= 6; ++r) {
        for (int c = 1; c <= 7; ++c) {
            const int n = 7 * r + c;
            // Integer division: cells 1 to 9 report 50, cell 10 reports 51 and cell 49 reports 55.
            // The header row counts too, as the call comes before the skip.
            if (progress)
                progress(n * 5 / 49 + 50);
            if (r == 0)
                continue;
            if (r == 1 && c == firstWeekday)
                j = 1;
            GridCell &cell = m_grid.cell(n);
            if (j != 0 && j <= daysInMonth) {
                cell.setCaption(QString::number(j));
                ++j;
            } else {
                cell.setCaption(QString());
            }
        }
    }
}

void CalendarPainter::paintMarks(const MonthMarks &marks)
{
    // Colours and tool tips are given to the labels once: a day may carry
    // thousands of entries.
    std::array<const DayMarks *, MonthGrid::CellCount> days{};
    for (int d = 1; d <= marks.daysInMonth(); ++d)
        days[size_t(MonthGrid::cellOfDay(marks.firstWeekday(), d))] = &marks.day(d);
    // Cells without a day keep a null pointer here and are still written, which clears the colour
    // and tip a previous month left.
    for (int n = 1; n < MonthGrid::CellCount; ++n) {
        const DayMarks *day = days[size_t(n)];
        const int colorNumber = day ? day->lastNonBlackColorNumber() : -1;
        GridCell &cell = m_grid.cell(n);
        cell.setTextColor(colorNumber >= 0 ? SystemColors::toQColor(Palette::value(colorNumber))
                                           : columnColor(m_settings, MonthGrid::columnOf(n)));
        cell.setToolTip(day ? day->joinedText(u" : ") : QString());
    }
}

void CalendarPainter::drawFrame()
{
    if (!m_settings.CalendarBox)
        return;
    const int widthUnits = Units::toUnits(m_panel.width());
    const int heightUnits = Units::toUnits(m_panel.height());
    const QPoint corner(Units::toPixels(widthUnits - 10), Units::toPixels(heightUnits - 10));
    const int rule = Units::toPixels(300);
    {
        // The block ends the painter before the panel is asked to repaint.
        QPainter painter(&m_panel.imageForDrawing());
        painter.setPen(QPen(SystemColors::toQColor(m_settings.BoxColor), PenWidth));
        const QPoint box[] = {QPoint(0, 0), QPoint(corner.x(), 0), corner, QPoint(0, corner.y()),
                              QPoint(0, 0)};
        painter.drawPolyline(box, 5);
        painter.drawLine(Units::toPixels(80), rule, Units::toPixels(widthUnits - 80), rule);
    }
    m_panel.update();
}

void CalendarPainter::drawTodayMark(int cell)
{
    // Measured from the shadow, which stays put while a pressed text label moves.
    const QPoint shadow = m_grid.cell(cell).shadowUnits();
    const QPoint centre(Units::toPixels(shadow.x() + 50), Units::toPixels(shadow.y() + 100));
    {
        QPainter painter(&m_panel.imageForDrawing());
        painter.setPen(QPen(SystemColors::toQColor(m_settings.CursorColor), PenWidth));
        // With the 3-pixel pen, four rings fill a disc behind the number.
        painter.drawPoint(centre);
        for (const int radiusUnits : {30, 60, 90}) {
            const int radius = Units::toPixels(radiusUnits);
            painter.drawEllipse(centre, radius, radius);
        }
    }
    m_panel.update();
}

/*
 * Carries out appearance changes directly on the calendar window, its panel and its grid cells.
 * The class stores no appearance of its own: fonts are read from the live cells, and the month
 * picture flag goes into the shared settings. Font changes reach the cells through changeFont,
 * which walks one of two separate index ranges.
 */
#include "calendar/CalendarAppearanceAdapter.h"

#include "app/AppState.h"
#include "calendar/CalendarFrm.h"
#include "calendar/MonthGrid.h"
#include "platform/GridFont.h"
#include "platform/SystemColors.h"

#include <QLabel>

CalendarAppearanceAdapter::CalendarAppearanceAdapter(AppState &state, CalendarFrm &calendar)
    : m_state(state), m_calendar(calendar)
{}

void CalendarAppearanceAdapter::setBackgroundColor(qint32 color)
{
    m_calendar.picture()->clearTo(SystemColors::toQColor(color));
}

void CalendarAppearanceAdapter::copyDesktop()
{
    m_calendar.RefreshDesktopSnapshot();
}

void CalendarAppearanceAdapter::drawFrame()
{
    m_calendar.drawFrame();
}

void CalendarAppearanceAdapter::drawTodayMark()
{
    m_calendar.DrawTodayCursor(m_state.DisplayedMonth);
}

void CalendarAppearanceAdapter::setTitleColor(qint32 color)
{
    // Only the title cell is recoloured; the other cells of the TitleAndHeader font group keep
    // their colours.
    m_calendar.grid().cell(MonthGrid::TitleCell).setTextColor(SystemColors::toQColor(color));
}

void CalendarAppearanceAdapter::setShadowColor(qint32 color)
{
    const QColor shown = SystemColors::toQColor(color);
    for (int n = 0; n < MonthGrid::CellCount; ++n)
        m_calendar.grid().cell(n).setShadowColor(shown);
}

void CalendarAppearanceAdapter::showMonthIcons(bool shown)
{
    // The flag is stored before the title is placed, as placeTitle is not handed the new value.
    m_state.settings.MonthIcon = shown;
    m_calendar.placeTitle();
}

// The first cell of the group speaks for all of it. A font sized in pixels reports a point size of
// -1.
CalendarAppearance::LabelFont CalendarAppearanceAdapter::font(FontGroup group) const
{
    const int first = group == FontGroup::TitleAndHeader ? MonthGrid::TitleCell : MonthGrid::FirstDayCell;
    const QFont f = m_calendar.grid().cell(first).text()->font();
    return {f.family(), f.pointSizeF(), f.italic(), f.bold()};
}

template <typename Change> void CalendarAppearanceAdapter::changeFont(FontGroup group, Change change)
{
    const bool header = group == FontGroup::TitleAndHeader;
    const int first = header ? MonthGrid::TitleCell : MonthGrid::FirstDayCell;
    // The header range ends just before FirstDayCell and the day range runs to the last cell, so
    // no cell belongs to both groups.
    const int last = header ? MonthGrid::FirstDayCell - 1 : MonthGrid::CellCount - 1;
    for (int n = first; n <= last; ++n) {
        GridCell &cell = m_calendar.grid().cell(n);
        // Starting from the cell's own font keeps whatever the change does not touch, so making a
        // group bold leaves each cell's size alone.
        QFont f = cell.text()->font();
        change(f);
        cell.setFont(f);
    }
}

void CalendarAppearanceAdapter::setFontFamily(FontGroup group, const QString &family)
{
    changeFont(group, [&](QFont &f) { f = GridFont::withFamily(f, family); });
}

void CalendarAppearanceAdapter::setFontSize(FontGroup group, int pointSize)
{
    // QFont takes only sizes above zero; for others no cell is touched.
    if (pointSize > 0)
        changeFont(group, [&](QFont &f) { f.setPointSize(pointSize); });
}

void CalendarAppearanceAdapter::setFontItalic(FontGroup group, bool italic)
{
    changeFont(group, [&](QFont &f) { f.setItalic(italic); });
}

void CalendarAppearanceAdapter::setFontBold(FontGroup group, bool bold)
{
    changeFont(group, [&](QFont &f) { f.setBold(bold); });
}

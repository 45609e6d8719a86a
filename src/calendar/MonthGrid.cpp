/*
 * Builds the calendar's cells in one pass in the constructor, using cell 0 as the pattern for the
 * rest. The title first takes the day font and the shadow and year colours, and cells 1 to 49 are
 * then created as copies of it. Only after that do cells 0 to 7 get the header font, so the two
 * font steps cannot change places.
 */
#include "calendar/MonthGrid.h"

#include "platform/DesktopWindowing.h"
#include "platform/GridFont.h"
#include "platform/SystemColors.h"
#include "schedule/DateRules.h"
#include "settings/Settings.h"

#include <QFont>
#include <QFontInfo>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// The named font, or the default font when it cannot be applied; the
// setting then holds the default, as it will be saved.
QString checkedFontName(QString &setting, const DesktopWindowing &desktop)
{
    if (!MonthGrid::fontApplies(setting, desktop))
        setting = DefaultFontName;
    return setting;
}

} // namespace

bool MonthGrid::fontApplies(const QString &family, const DesktopWindowing &desktop)
{
    if (family.trimmed().isEmpty())
        return false;
    if (family == DefaultFontName)
        return true;
    // QFontInfo names the family the matching settled on, so an uninstalled name passes when its
    // substitute is installed.
    const QString served = QFontInfo(QFont(family)).family();
    return desktop.hasFontFamily(served);
}

MonthGrid::MonthGrid(QWidget *panel, Settings &settings, const DesktopWindowing &desktop,
                     const ProgressFn &progress)
{
    GridCell &title = m_cells[0];
    title = GridCell(0, panel);

    // Only a failure of each name itself counts: the title font is checked
    // first, then the day font, on the same label.
    title.shadow()->setFont(GridFont::make(checkedFontName(settings.FontName, desktop), settings.FontSize,
                                           settings.FontBold, settings.FontItalic));
    const QFont dayFont = GridFont::make(checkedFontName(settings.DayFontName, desktop), settings.DayFontSize,
                                         settings.DayFontBold, settings.DayFontItalic);
    title.setFont(dayFont);
    title.setShadowColor(SystemColors::toQColor(settings.ShadowColor));
    title.setTextColor(SystemColors::toQColor(settings.YearColor));

    for (int r = 0; r <= 6; ++r) {
        for (int c = 1; c <= 7; ++c) {
            const int n = 7 * r + c;
            GridCell &cell = m_cells[size_t(n)];
            cell = GridCell(n, panel, &title);
            cell.setShadowColor(SystemColors::toQColor(settings.ShadowColor));
            // Cell 17 is row 2, column 3: its shadow goes to left 560, top 800, and its text to
            // 544, 784.
            cell.placeShadowAt(leftUnitsOfColumn(c), topUnitsOfRow(r));
            cell.show();
            // Integer division: cell 1 reports 25, cell 25 reports 37 and cell 49 reports 50.
            if (progress)
                progress(n * 25 / 49 + 25);
        }
    }

    // Needs no second check: checkedFontName has already written any replacement into
    // settings.FontName.
    const QFont headerFont =
        GridFont::make(settings.FontName, settings.FontSize, settings.FontBold, settings.FontItalic);
    for (int n = 0; n <= 7; ++n)
        m_cells[size_t(n)].setFont(headerFont);
    // Cells 1 to 7 are resized by setCaption below, but the title gets no caption here.
    title.text()->adjustSize();
    title.shadow()->adjustSize();
    for (int n = 1; n <= 7; ++n)
        m_cells[size_t(n)].setCaption(DateRules::weekdayCharacter(n));

    placeTitle(settings.MonthIcon);
    title.show();
}

void MonthGrid::placeTitle(bool monthIcon)
{
    m_cells[0].placeShadowAt(monthIcon ? 150 : 400, 50);
}

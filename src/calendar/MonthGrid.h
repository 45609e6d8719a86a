#pragma once

#include "calendar/GridCell.h"
#include "schedule/MonthCells.h"

#include <QString>

#include <array>
#include <functional>

class DesktopWindowing;
struct Settings;
class QWidget;

// The 50 cells of the calendar: 0 the month title, 1 to 7 the weekday header
// (Sunday first), 8 to 49 six week rows of days. Built once, on the panel,
// and only rewritten afterwards.
class MonthGrid
{
public:
    static constexpr int CellCount = MonthCells::CellCount;
    static constexpr int TitleCell = MonthCells::TitleCell;
    static constexpr int FirstDayCell = MonthCells::FirstDayCell;

    using ProgressFn = std::function<void(int percent)>;

    // Builds the cells with the settings' fonts and colours. A font name that
    // no installed font (of desktop's) can serve is replaced by the default
    // font, in the settings too. Reports progress 25 to 50 while the cells
    // are made.
    MonthGrid(QWidget *panel, Settings &settings, const DesktopWindowing &desktop,
              const ProgressFn &progress = {});

    GridCell &cell(int n) { return m_cells[size_t(n)]; }
    const GridCell &cell(int n) const { return m_cells[size_t(n)]; }

    // Moves the title (cell 0) to its place: left 150 with the month
    // pictures shown, 400 without; top 50.
    void placeTitle(bool monthIcon);

    // Row 0 (header) to 6 and column 1 (Sunday) to 7 of cell n >= 1.
    static int rowOf(int n) { return (n - 1) / 7; }
    static int columnOf(int n) { return (n - 1) % 7 + 1; }
    // Shadow position of cell n >= 1 in units.
    static int leftUnitsOfColumn(int column) { return 100 + 230 * (column - 1); }
    static int topUnitsOfRow(int row) { return 400 + 200 * row; }
    // The cell of day d in a month whose 1st has weekday number w (1 = Sunday).
    static int cellOfDay(int firstWeekday, int day) { return MonthCells::cellOfDay(firstWeekday, day); }

    // Whether a font of this name can be applied: a blank name cannot, and a
    // name no installed family serves cannot either. Names without a font of
    // their own here (the default "ＭＳ 明朝" among them) are kept: the font
    // matching shows them with an installed font, Japanese glyphs included.
    static bool fontApplies(const QString &family, const DesktopWindowing &desktop);

private:
    std::array<GridCell, CellCount> m_cells;
};

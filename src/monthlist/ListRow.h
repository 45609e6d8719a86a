#pragma once

#include <QColor>

#include <array>

class ListCell;
class QFont;
class QWidget;

// One day of the month list: the cells DateLB(d), DayLB(d), ScheduleLB(d)
// and AlarmLB(d), side by side with their borders on one line, each line
// of text one line height high (220 units where the font fits).
class ListRow
{
public:
    // The height of a line of text where the font fits in it.
    static constexpr int DesignLineUnits = 220;
    // Consecutive rows overlap by this much, neighbouring cells by 15.
    static constexpr int RowOverlapUnits = 17;

    // The height of one line of text for a font this many pixels high
    // (ascent and descent): 220 units where the font fits, else as much
    // more as it needs. Of a line, the part the next row does not cover
    // holds the font and the border line between two rows; the Japanese
    // fonts here are taller than the 220 units give room for and would
    // lose their descenders and the bottoms of their brackets.
    static int lineUnitsFor(int fontPixelHeight);

    ListRow() = default;
    // Creates the four cells on the panel, as copies of the given row's
    // cells (place, size and colours) when one is given, else at the
    // template's place, one line high, with the template's captions.
    ListRow(int index, QWidget *panel, const QFont &font, int lineUnits, const ListRow *copyOf = nullptr);

    int index() const { return m_index; }
    ListCell *date() const { return m_cells[0]; }
    ListCell *day() const { return m_cells[1]; }
    ListCell *schedule() const { return m_cells[2]; }
    ListCell *alarm() const { return m_cells[3]; }
    const std::array<ListCell *, 4> &cells() const { return m_cells; }

    // Top and height (units) of all four cells.
    void setTop(int topUnits);
    int top() const;
    void setHeight(int heightUnits);
    int height() const;

    // The columns that follow the width of the list.
    void setScheduleWidth(int widthUnits);
    void setAlarmLeft(int leftUnits);

    void setBackground(const QColor &color);
    // The text colour of DateLB, DayLB and AlarmLB.
    void setMarkColor(const QColor &color);
    void setVisible(bool visible);

private:
    int m_index = -1;
    std::array<ListCell *, 4> m_cells{};
};

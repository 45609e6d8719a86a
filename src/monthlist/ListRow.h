#pragma once

#include <QColor>

#include <array>

class ListCell;
class QFont;
class QWidget;

// One day of the month list: the cells DateLB(d), DayLB(d), ScheduleLB(d)
// and AlarmLB(d), side by side with their borders on one line, each line
// of text 220 units high.
class ListRow
{
public:
    static constexpr int LineUnits = 220;
    // Consecutive rows overlap by this much, neighbouring cells by 15.
    static constexpr int RowOverlapUnits = 17;

    ListRow() = default;
    // Creates the four cells on the panel, as copies of the given row's
    // cells (place, size and colours) when one is given, else at the
    // template's place with the template's captions.
    ListRow(int index, QWidget *panel, const QFont &font, const ListRow *copyOf = nullptr);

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

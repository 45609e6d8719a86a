#pragma once

#include "app/CalendarAppearance.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;

// The options dialog's live sample of the calendar (Picture2): the title,
// the weekday header and the first two weeks, each cell a text label over
// its shadow 16 units to the right and below, as on the calendar; the two
// month pictures, the frame and today's mark (day 10 plays today). Cells are
// numbered as the calendar's: 0 the title, 1 to 7 the header, 8 to 21 the
// days 1 to 14.
//
// What the sample draws (background, frame, mark) is kept as state and
// painted from it, so every change shows at once and nothing drawn is lost
// to a repaint.
class OptionSample : public QWidget
{
    Q_OBJECT

public:
    using FontGroup = CalendarAppearance::FontGroup;

    static constexpr int CellCount = 22;
    static constexpr int TodayCell = 17;

    // The colours a colour button of the dialog gives the sample, by the
    // button's index.
    enum ColorRole { Weekdays = 0, Saturday, Sunday, Year, Shadow, Cursor, ColorRoleCount };

    explicit OptionSample(const QString &title, QWidget *parent = nullptr);

    QLabel *text(int cell) const { return m_cells[std::size_t(cell)].text; }
    QLabel *shadow(int cell) const { return m_cells[std::size_t(cell)].shadow; }

    // The colour of one role on the cells it belongs to (Cursor: the mark).
    void setColor(ColorRole role, const QColor &color);
    QColor color(ColorRole role) const { return m_colors[std::size_t(role)]; }

    void setBackground(const QColor &color);
    QColor background() const { return m_background; }
    // The frame in a colour, or none (an invalid colour).
    void setFrame(const QColor &color);
    bool hasFrame() const { return m_frame.isValid(); }
    QColor frameColor() const { return m_frame; }

    // The month pictures shown, the title's shadow at left 150; or hidden,
    // the title at 400.
    void showIcons(bool shown);
    bool iconsShown() const { return m_iconsShown; }

    // The font of a group as its first text label has it (cell 0, cell 8).
    QFont font(FontGroup group) const;
    void setFont(FontGroup group, const QFont &font);
    void setFamily(FontGroup group, const QString &family);
    void setPointSize(FontGroup group, int pointSize);
    void setItalic(FontGroup group, bool italic);
    void setBold(FontGroup group, bool bold);

    // The centre of today's mark, in pixels of the sample.
    QPoint todayMarkCentre() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Cell
    {
        QLabel *text = nullptr;
        QLabel *shadow = nullptr;
        QPoint shadowUnits;
    };

    void placeShadow(int cell, int leftUnits, int topUnits);
    void changeFont(FontGroup group, const std::function<void(QFont &)> &change);
    void recolour(ColorRole role);

    std::array<Cell, CellCount> m_cells;
    std::array<QColor, ColorRoleCount> m_colors;
    std::array<QLabel *, 2> m_icons{};
    QColor m_background;
    QColor m_frame;
    bool m_iconsShown = true;
};

#pragma once

#include <QColor>
#include <QLabel>

// One bordered cell of the month list: a row cell (DateLB, DayLB,
// ScheduleLB, AlarmLB) or a column header. It stays a QLabel holding its
// caption as plain text, so that screen readers read it; lines of the
// caption (separated by CR LF) are drawn one per equal share of the
// cell's height, as the rows give each line its own height, each centred
// in the part of its share that shows: below the border line above it and
// above whatever covers the cell's bottom. Lines wider than the cell are
// cut at its edge; the cell then shows its whole text as a tool tip.
class ListCell : public QLabel
{
    Q_OBJECT

public:
    // objectName is name_index, e.g. "DateLB_5"; index < 0 gives the bare
    // name (the column headers).
    ListCell(const QString &name, int index, Qt::Alignment alignment, QWidget *parent);

    int index() const { return m_index; }

    // The caption; a change repaints only when the text differs.
    void setCaption(const QString &caption);
    // Number of lines of the caption: 1 + the carriage returns in it.
    int lineCount() const;
    // Whether a line of the caption is wider than the cell shows.
    bool isCut() const;
    // The tool tip a cut cell shows: its whole caption, line by line, to be
    // shown as plain text; empty for a cell that shows all of it.
    QString cutTextTip() const;

    void setBackground(const QColor &color);
    QColor background() const;
    void setForeground(const QColor &color);
    QColor foreground() const;

    // How much of the cell's bottom (units) the text leaves free: its own
    // border line (15) unless told otherwise, as for a row the next row's
    // border that lies over it.
    void setCoveredBottomUnits(int units);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The caption's lines as drawn, one per carriage return.
    QStringList shownLines() const;
    QRect textArea() const;

    int m_index;
    Qt::Alignment m_alignment;
    int m_coveredBottomUnits = 15;
};

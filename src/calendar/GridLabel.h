#pragma once

#include <QLabel>

// A label of the month grid. It keeps the size and place a label sized to
// its text has, but lays its text out as the font the grid was made for
// would: from the top of the label, its baseline at that font's ascent. That
// font's line is just its em; an installed font with a taller line (the CJK
// fonts here) would put the text lower in its label when centred, and the
// sixth row would reach below the window's edge.
class GridLabel : public QLabel
{
    Q_OBJECT

public:
    explicit GridLabel(QWidget *parent = nullptr);

    // Where the text's baseline lies below the label's top, in pixels.
    int baseline() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

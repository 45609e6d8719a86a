#pragma once

#include <QList>

class QGroupBox;
class QWidget;

// The dialog was laid out for fonts smaller than the Japanese ones here: a
// frame's title pushes its line lower, and the tabs a tab strip's page.
// These keep controls clear of those lines, at their designed places where
// there is room and moved down or closer together where there is not.
namespace FrameFit {

// Rows of controls in a group box, designed from topUnits in steps of
// stepUnits: the first row stands below the title's line, and the rows
// come closer where the box would not hold them else. A row is as tall as
// its tallest control, the others centred on it; a row taller than the
// step shrinks to it, no lower than its text.
void stackRows(QGroupBox *box, const QList<QList<QWidget *>> &rows, int topUnits, int stepUnits);

// A panel laid on a tab strip's page, designed at topUnits and
// heightUnits of its parent: moved below the page's top line where that
// lies lower, and ending clear of the page's bottom line.
void placeOnPage(QWidget *panel, const QWidget *page, int topUnits, int heightUnits);

} // namespace FrameFit

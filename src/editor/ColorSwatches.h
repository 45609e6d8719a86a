#pragma once

#include <QPixmap>
#include <QString>

// The colour chooser's items and their pictures. Item numbers count from 1
// as the chooser shows them: item 1 is the standard colour (number 0), items
// 2 to 8 the palette colours 9 to 15.
namespace ColorSwatches {

inline constexpr int ItemCount = 8;
inline constexpr int PictureSize = 16;

// "標", "青", "緑", "水", "赤", "紫", "黄", "白" for items 1 to 8.
QString itemCaption(int item);

// Picture 1 is all black; pictures 2 to 8 are a 14 x 10 block of pure blue,
// green, cyan, red, magenta, yellow and white on black.
QPixmap picture(int index);

// The picture item 1 shows for a date: red on Sundays, blue on Saturdays,
// white otherwise (weekday 1 = Sunday .. 7 = Saturday).
int standardPictureFor(int weekdayNumber);

// Item 1 <-> 0, items 2..8 <-> 9..15; a colour number outside 9..15 gives
// item 1, an item outside 2..8 gives 0.
int itemForColor(int colorNumber);
int colorForItem(int item);

} // namespace ColorSwatches

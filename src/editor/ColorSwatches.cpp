/*
 * Translates between the chooser's item numbers and the stored colour numbers, and draws the
 * picture for an item. Items and pictures are numbered from 1, so both table lookups subtract an
 * offset after a range check. A number out of range gets a fallback instead of an error: an empty
 * caption, an all-black picture, item 1 or colour 0.
 */
#include "editor/ColorSwatches.h"

#include <QColor>
#include <QPainter>

#include <array>

using namespace Qt::StringLiterals;

namespace ColorSwatches {

namespace {

constexpr int FirstPaletteColor = 9;

// Block colours of pictures 2 to 8.
const std::array<QColor, 7> &blockColors()
{
    static const std::array<QColor, 7> colors{QColor(0, 0, 255),    QColor(0, 255, 0),   QColor(0, 255, 255),
                                              QColor(255, 0, 0),    QColor(255, 0, 255), QColor(255, 255, 0),
                                              QColor(255, 255, 255)};
    return colors;
}

} // namespace

QString itemCaption(int item)
{
    static const std::array<QString, ItemCount> captions{u"標"_s, u"青"_s, u"緑"_s, u"水"_s,
                                                         u"赤"_s, u"紫"_s, u"黄"_s, u"白"_s};
    if (item < 1 || item > ItemCount)
        return QString();
    return captions[item - 1];
}

QPixmap picture(int index)
{
    QPixmap pixmap(PictureSize, PictureSize);
    pixmap.fill(Qt::black);
    if (index >= 2 && index <= ItemCount) {
        QPainter painter(&pixmap);
        // Covers x 1 to 14 and y 3 to 12, which leaves a black edge of 1 pixel at the sides and 3
        // above and below.
        painter.fillRect(1, 3, 14, 10, blockColors()[index - 2]);
    }
    return pixmap;
}

int standardPictureFor(int weekdayNumber)
{
    if (weekdayNumber == 1)
        return 5; // red
    if (weekdayNumber == 7)
        return 2; // blue
    return 8;     // white
}

int itemForColor(int colorNumber)
{
    // The upper bound is 9 + 8 - 2 = 15; colour 12 passes and becomes item 12 - 9 + 2 = 5.
    if (colorNumber < FirstPaletteColor || colorNumber > FirstPaletteColor + ItemCount - 2)
        return 1;
    return colorNumber - FirstPaletteColor + 2;
}

int colorForItem(int item)
{
    if (item < 2 || item > ItemCount)
        return 0;
    return item - 2 + FirstPaletteColor;
}

} // namespace ColorSwatches

#pragma once

#include <QString>
#include <QtGlobal>

// What the options dialog changes on the running calendar besides a redraw
// (CalendarControl): colours, fonts and the frame of its grid, its month
// pictures and its background. Colours are stored colour values (an RGB
// value, or a system colour with the top bit set). Tests hand the dialog a
// double.
class CalendarAppearance
{
public:
    // The two label groups of the grid: the title and the weekday header
    // (cells 0 to 7), and the days (cells 8 to 49).
    enum class FontGroup { TitleAndHeader, Days };

    struct LabelFont
    {
        QString family;
        double pointSize = 0;
        bool italic = false;
        bool bold = false;
    };

    virtual ~CalendarAppearance() = default;

    // The panel's background colour; its stored image is cleared to it
    // (the frame and today's mark go with it).
    virtual void setBackgroundColor(qint32 color) = 0;
    // With Transparency on: a fresh copy of the desktop under the window
    // becomes the stored image. Without, nothing.
    virtual void copyDesktop() = 0;
    // The frame and the line under the title, in BoxColor, with CalendarBox on.
    virtual void drawFrame() = 0;
    // Today's mark, when the shown month is today's.
    virtual void drawTodayMark() = 0;

    // The title's text colour.
    virtual void setTitleColor(qint32 color) = 0;
    // The colour of every shadow label, title and header included.
    virtual void setShadowColor(qint32 color) = 0;

    // Shows or hides the two month pictures and puts the title beside them
    // (shadow at left 150) or in their place (left 400).
    virtual void showMonthIcons(bool shown) = 0;

    // The font of a group as its first label has it (the title, day cell 8).
    virtual LabelFont font(FontGroup group) const = 0;
    // Each sets one property on the text and shadow labels of the group.
    virtual void setFontFamily(FontGroup group, const QString &family) = 0;
    virtual void setFontSize(FontGroup group, int pointSize) = 0;
    virtual void setFontItalic(FontGroup group, bool italic) = 0;
    virtual void setFontBold(FontGroup group, bool bold) = 0;
};

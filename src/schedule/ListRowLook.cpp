/*
 * Reduces a day's marks to a holiday flag and one readable text colour.
 */
#include "schedule/ListRowLook.h"

#include "schedule/Palette.h"

namespace ListRowLook {

Look of(const DayMarks &marks)
{
    Look look;
    look.holiday = marks.hasHoliday();
    // lastColorNumber() gives -1 without lines, so an empty day is answered with 0 first.
    look.textColorNumber = marks.isEmpty() ? 0 : onLightRow(marks.lastColorNumber());
    return look;
}

int onLightRow(int colorNumber)
{
    switch (colorNumber) {
    case 10:
        return 2;
    case 14:
        return 6;
    case 15:
        return 0;
    default:
        return colorNumber;
    }
}

} // namespace ListRowLook

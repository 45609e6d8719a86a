#pragma once

#include "schedule/MonthMarks.h"

// How a day's lines colour its row in the month list. Any red line, an entry
// coloured 12 or a substitute mark, gives the whole row the holiday look;
// the texts take the colour of the last line, red for a red one. The light
// colours 10, 14 and 15 would not read on the row's light tint and are shown
// as their darker 2, 6 and 0.
namespace ListRowLook {

struct Look
{
    bool holiday = false;
    int textColorNumber = 0;

    bool operator==(const Look &) const = default;
};

// The look of a day that has lines; a day without lines keeps the weekday's.
Look of(const DayMarks &marks);

// The colour an entry's number is shown in on a light row.
int onLightRow(int colorNumber);

} // namespace ListRowLook

#pragma once

#include <QString>

// What the menu commands read of the grid: the captions of the text labels
// (cell 0 is the title, "1999年 5月"; 8 to 49 the days, possibly empty).
class CalendarGridView
{
public:
    virtual ~CalendarGridView() = default;
    virtual QString cellCaption(int cell) const = 0;
};

#pragma once

#include "app/CalendarAppearance.h"

#include <QtGlobal>

#include <array>

struct AppState;
class CalendarControl;
class MonthListControl;

// What the options dialog holds when "&OK" or "更新" is pressed, read from
// its controls and its sample.
struct PendingOptions
{
    bool desktopBackground = false; // Option2 "デスクトップカラー"
    qint32 backgroundColor = 0;     // Command2's face
    // SampleColorsChanged: only then are the colour buttons copied and the
    // calendar redrawn.
    bool colorsChanged = false;
    // Command3(0) to (5): weekdays, Saturday, Sunday, title, shadow, today.
    std::array<qint32, 6> colors{};
    qint32 boxColor = 0;                     // Command4's face
    bool transparency = false;               // Check1 (false where it is hidden)
    bool calendarBox = false;                // Check2
    bool monthIcon = false;                  // Check3
    bool showTitle = false;                  // Check4
    bool bottomView = false;                 // Check5
    bool nationalHolidays = false;           // Check6
    CalendarAppearance::LabelFont titleFont; // the sample's cell 0
    CalendarAppearance::LabelFont dayFont;   // the sample's cell 8
};

namespace OptionApply {

// Stores the options in the settings and shows them on the running
// calendar: background, colours and a redraw when colours changed, the
// desktop copy or the plain background, the frame, the month pictures, and
// the fonts where they differ from the calendar's. A change of the national
// holidays switch draws the calendar's month again and refills an open month
// list (list may be null while no list exists).
void apply(const PendingOptions &options, AppState &state, CalendarControl &calendar,
           CalendarAppearance &appearance, MonthListControl *list = nullptr);

} // namespace OptionApply

#pragma once

#include "app/CalendarAppearance.h"

#include <QtGlobal>

#include <array>

struct AppState;
class CalendarControl;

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
    CalendarAppearance::LabelFont titleFont; // the sample's cell 0
    CalendarAppearance::LabelFont dayFont;   // the sample's cell 8
};

namespace OptionApply {

// Stores the options in the settings and shows them on the running
// calendar: background, colours and a redraw when colours changed, the
// desktop copy or the plain background, the frame, the month pictures, and
// the fonts where they differ from the calendar's.
void apply(const PendingOptions &options, AppState &state, CalendarControl &calendar,
           CalendarAppearance &appearance);

} // namespace OptionApply

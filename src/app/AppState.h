#pragma once

#include "schedule/DateRules.h"
#include "schedule/ScheduleTable.h"
#include "settings/Settings.h"

#include <QString>

#include <array>
#include <functional>

// The state the windows share, created once by the start-up and handed to
// each window. A test builds a fresh one.
struct AppState
{
    ScheduleTable table;
    Settings settings;

    QString DisplayedMonth; // the calendar's month, "Y/M/01"
    QString ListMonth;      // the month list's month
    int DaysInMonth = 0;    // days of the month last given to SetDaysInMonth
    int CurrentDay = 0;     // day of month the calendar was last brought up to date on
    int SelectedCell = 0;   // grid cell last pressed, 0 = the title

    bool AboutOpen = false;
    bool EditorOpen = false;
    bool JumpOpen = false;
    bool ListOpen = false;
    bool OptionsOpen = false;
    bool SyncSetupOpen = false;

    std::array<QString, 5> TabTexts;
    std::array<int, 5> TabColors{};

    int ListSelectedRow = 0;       // the month list's highlighted day, 0 = none
    qint32 ListSavedBackColor = 0; // its colours before the highlight, as
    qint32 ListSavedForeColor = 0; // red + 256 * green + 65536 * blue

    // Told after each change the user makes to the table (the sync sends it
    // up a short while later); none in tests that do not ask.
    std::function<void()> tableEdited;
    void noteTableEdited()
    {
        if (tableEdited)
            tableEdited();
    }

    void SetDaysInMonth(const QString &dateText) { DaysInMonth = DateRules::daysInMonth(dateText); }

    bool anyDialogOpen() const
    {
        return AboutOpen || EditorOpen || JumpOpen || ListOpen || OptionsOpen || SyncSetupOpen;
    }
    void clearDialogFlags()
    {
        AboutOpen = EditorOpen = JumpOpen = ListOpen = OptionsOpen = SyncSetupOpen = false;
    }
};

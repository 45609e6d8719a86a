#pragma once

#include <functional>

// How one window opens another without knowing it: the start-up fills in an
// opener for each window that exists; an empty opener means the window is
// not part of the program, and the command that would open it is disabled.
struct WindowOpeners
{
    std::function<void(int year, int month, int day)> openScheduleEditor;
    // The month list for the calendar's shown month.
    std::function<void()> openMonthList;
    std::function<void()> showJump;
    // Marks the options open and disables the calendar, then shows them.
    std::function<void()> showOptions;
    std::function<void()> showAbout;
    // The sync setup dialog, and one sync at once; syncIsSetUp tells whether
    // there is a calendar to sync with (none: "sync now" is disabled).
    std::function<void()> showSyncSetup;
    std::function<void()> syncNow;
    std::function<bool()> syncIsSetUp;
};

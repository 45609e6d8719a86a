#pragma once

#include <QString>

class Clock;
class DesktopWindowing;
class MessageBox;
class ScheduleLoadAhead;

// What the program is handed from outside; tests hand it doubles and
// temporary paths.
struct AppServices
{
    MessageBox *messages = nullptr;
    Clock *clock = nullptr;
    DesktopWindowing *desktop = nullptr; // screens and their copy, hints, fonts, events
    QString scheduleFilePath;            // empty: the user's Cal.ini
    QString lockPath;                    // empty: the user's own places (SingleInstanceLock)
    bool watchExitSignals = true;
    // Cal.ini already being read on a thread of its own; the start-up takes
    // it when its path is the one to load. None: read when loading.
    ScheduleLoadAhead *loadAhead = nullptr;
};

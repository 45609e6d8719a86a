#pragma once

#include <QString>

class Clock;
class DesktopWindowing;
class MessageBox;

// What the program is handed from outside; tests hand it doubles and
// temporary paths.
struct AppServices
{
    MessageBox *messages = nullptr;
    Clock *clock = nullptr;
    DesktopWindowing *desktop = nullptr; // screens and their copy, hints, fonts, events
    QString scheduleFilePath;            // empty: the user's Cal.ini
    QString lockPath;                    // empty: the user's runtime folder
    bool watchExitSignals = true;
};

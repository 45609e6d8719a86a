#pragma once

#include <QString>

class Clock;
class MessageBox;
class ScreenCopy;

// What the program is handed from outside; tests hand it doubles and
// temporary paths.
struct AppServices
{
    MessageBox *messages = nullptr;
    Clock *clock = nullptr;
    ScreenCopy *screen = nullptr;
    QString scheduleFilePath; // empty: the user's Cal.ini
    QString lockPath;         // empty: the user's runtime folder
    bool watchExitSignals = true;
};

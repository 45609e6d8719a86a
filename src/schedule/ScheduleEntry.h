#pragma once

#include "schedule/DateKey.h"

#include <QByteArray>
#include <QString>

// One schedule entry ("予定"). In memory the date key is always a plain date
// "Y/M/D", held as numbers (DateKey); the recurrence lives in the flags and
// the week and weekday numbers. An empty date key marks a free slot.
struct ScheduleEntry
{
    DateKey dateKey;
    int weekNumber = 0;      // n of an n-th-weekday entry, 1 to 4; else 0
    int weekdayNumber = 0;   // 1 = Sunday .. 7 = Saturday for n-th-weekday entries; else 0
    bool everyYear = false;  // set for every recurring entry, yearly and monthly alike
    bool everyMonth = false; // set for monthly entries
    QString text;
    int colorNumber = 0; // index into the 16-colour palette; 12 marks a holiday
    QString alarm;       // "H:M" as the editor wrote it, or empty
    // The key fits none of the stored forms (a hand-edited or damaged file):
    // dateKey holds it exactly as read. Such an entry names no date, so it is
    // never placed, found or rung, and it is written back unchanged.
    bool keptAsRead = false;
    // The record's bytes as read, with its line end, when some of them are
    // no character in either encoding: written back byte for byte as long
    // as the entry is what they give.
    QByteArray recordAsRead = {};

    bool isFree() const { return dateKey.isEmpty(); }
};

#pragma once

#include "schedule/ScheduleTable.h"

#include <QString>

#include <functional>

// Removing the entries of one day, asking about each. The core asks through
// a callback; the window above it shows the question and returns the answer.
namespace ScheduleDeletion {

struct Question
{
    QString title;            // always "予定の削除"
    QString text;             // lines separated by "\r\n"
    bool warningIcon = false; // true for recurring entries; false = question icon
};

// Asks about every entry of the given day of the month, in table order, and
// frees the slots answered with Yes (ask returns true). monthText is a text
// whose year and month read ("Y/M/01"; leading zeros allowed). The table must
// have been resolved for that month. Returns true when the day had at least
// one entry, whatever the answers.
bool DeleteSchedule(ScheduleTable &table, int day, const QString &monthText,
                    const std::function<bool(const Question &)> &ask);

} // namespace ScheduleDeletion

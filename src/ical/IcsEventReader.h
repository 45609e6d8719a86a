#pragma once

#include "ical/IcsImport.h"
#include "schedule/ScheduleEntry.h"

#include <libical/ical.h>

#include <QDate>
#include <QList>

// One VEVENT into the entries it stands for.
namespace IcsEventReader {

struct Reading
{
    QList<ScheduleEntry> entries;
    QList<IcsImport::Omission> omissions;
};

// The longest single event taken over, one entry per day.
inline constexpr int MaxDays = 31;

Reading read(icalcomponent *event);

// 「text」（Y/M/D）: how an item is named to the user; the date is left out
// when invalid.
QString labelOf(const QString &text, const QDate &date = {});

} // namespace IcsEventReader

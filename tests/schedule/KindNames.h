#pragma once

#include "schedule/EntryKind.h"

#include <QString>

#include <optional>

// Kinds by name, so a table of cases reads as words and a failure says which.
inline QString kindName(std::optional<EntryKind> kind)
{
    if (!kind)
        return QStringLiteral("none");
    switch (*kind) {
    case EntryKind::OneDate:
        return QStringLiteral("one date");
    case EntryKind::EveryYearDate:
        return QStringLiteral("yearly");
    case EntryKind::EveryYearNthWeekday:
        return QStringLiteral("yearly nth");
    case EntryKind::EveryMonthDay:
        return QStringLiteral("monthly");
    case EntryKind::EveryMonthNthWeekday:
        return QStringLiteral("monthly nth");
    }
    return QStringLiteral("?");
}

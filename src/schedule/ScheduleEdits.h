#pragma once

#include "schedule/EditNotice.h"
#include "schedule/EditedDate.h"
#include "schedule/EntryKind.h"
#include "schedule/ScheduleTable.h"

#include <QString>

#include <functional>
#include <optional>

// The schedule editor's changes to the table, one date at a time. The editor
// gathers its form and calls these; what the user is to be told comes back
// as notices, which the editor shows.
//
// Every walk visits the table in index order and skips free slots; entries
// are matched to a kind by EditedDate's rules, so keys resolved for another
// month are still found.
namespace ScheduleEdits {

// The editor's form for one date: a text and a colour number per kind, and
// the hour and minute boxes as they stand.
struct DateForm
{
    PerKind<QString> texts;
    PerKind<int> colors{};
    QString hourText;
    QString minuteText;
};

// The form the editor opens with: each kind's text and colour from the
// entries that fall on the date (the last in table order wins), and the
// boxes from the last one-date entry whose alarm reads as a time.
//
// A one-date alarm that does not read is reported, then emptied in the table
// for good. report may let events run and the table change meanwhile: the
// walk looks the table up afresh after it.
DateForm collectEntries(ScheduleTable &table, const EditedDate &date,
                        const std::function<void(const EditNotice &)> &report);

// A text as the table keeps it, with CR LF line breaks as files of the
// program have them: a text box gives LF, and a lone CR or LF, or a line or
// paragraph separator, becomes CR LF too.
QString tableText(const QString &typed);

// Why a save with these texts writes nothing (every text empty), or nothing
// when it can go ahead.
std::optional<EditNotice> saveRefusal(const PerKind<QString> &texts);

// Writes each kind that has text: the first matching entry is updated (its
// alarm too, for a one-date entry), else a new entry keyed with the date is
// appended, its text as tableText() gives it. Kinds without text change
// nothing. Only a one-date entry gets an alarm, and only when both boxes hold
// text; otherwise its alarm is emptied.
void saveEntries(ScheduleTable &table, const EditedDate &date, const DateForm &form);

// Frees every entry that matches the kind, without asking. Returns how many.
int deleteEntries(ScheduleTable &table, const EditedDate &date, EntryKind kind);

// Empties the alarm of every entry of any kind that falls on the date, the
// year compared in full.
void clearAlarm(ScheduleTable &table, const EditedDate &date);

} // namespace ScheduleEdits

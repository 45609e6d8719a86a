#pragma once

#include "schedule/EditNotice.h"

#include <QString>
#include <QTime>

#include <optional>

// Every reading of alarm texts in one place: the stored alarm "H:M" that the
// timer rings and the editor shows, and what the user types into the editor's
// hour and minute boxes.
namespace AlarmText {

// A stored alarm, "H:M": one or more ASCII decimal digits each, hours 0 to
// 23, minutes 0 to 59. Nothing else reads as a time of day (no blanks, no
// seconds, no full-width digits), by the same rule for the timer and the
// editor.
std::optional<QTime> readTime(const QString &alarm);

// The alarm text the editor writes: the two boxes as they stand, joined by
// ":" (9:30, 9:0, 21:5); empty unless both boxes hold text.
QString compose(const QString &hourText, const QString &minuteText);

// What the two boxes show for a stored time: decimal without leading zeros
// (9:05 shows 9 and 5).
struct BoxTexts
{
    QString hour;
    QString minute;
};
BoxTexts boxTexts(const QTime &time);

enum class AlarmField { Hour, Minute };

// A box's text as it is left: the number the text begins with (leading
// blanks skipped, an optional sign, digits with an optional fraction;
// full-width digits count, as an input method may give them; no number
// gives 0), written in plain decimal notation ("07" becomes 7, "12時" 12, an
// empty text 0, "7.5" stays 7.5). Out of range (hours 0 to below 24, minutes
// 0 to below 60) it carries the warning to show; the text is rewritten all
// the same.
struct BoxCheck
{
    QString text;
    std::optional<EditNotice> refusal;
};
BoxCheck checkBox(AlarmField field, const QString &typed);

} // namespace AlarmText

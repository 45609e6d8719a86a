#pragma once

#include "ical/IcsExport.h"
#include "ical/IcsImport.h"

#include <QString>
#include <QStringList>

// What the user is told after an import or an export, the same in the
// program's message boxes and on the command line.
namespace IcsReport {

// "予定 3 件を取り込みました。" and, when some were there already,
// "既にある 2 件は加えませんでした。"; that the file was read as Shift_JIS;
// then the two other counts, events not taken and partial losses, when
// there are any.
QString importSummary(const IcsImport::Result &result);

// The events not taken, "取り込まなかったもの 2 件:" followed by one line per
// event, "・what: why", then the partial losses of events that were taken,
// "一部を取り込めなかったもの 3 件:" and theirs; empty when there are none.
// With maxLines > 0 each list stops after that many, ending in "ほか N 件".
QString omissions(const IcsImport::Result &result, int maxLines = 0);

// "予定 5 件を書き出しました。" and, for entries that fall on no day, that
// they are kept for this program only; alarms that are no time of day.
QString exportSummary(const IcsExport::Result &result);

} // namespace IcsReport

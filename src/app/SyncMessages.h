#pragma once

#include "caldav/CalDavSync.h"

#include <QString>

// What the user is told of a sync run.
namespace SyncMessages {

inline const QString Title = QStringLiteral("Kumomado の同期");

// Why the run failed; empty when it did not.
QString failure(const CalDavSync::Report &report);
// The events the user should know of (changed on both sides, brought back,
// left untouched on the server); empty when there are none.
QString notice(const CalDavSync::Report &report);

} // namespace SyncMessages

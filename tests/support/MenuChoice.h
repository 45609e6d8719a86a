#pragma once

#include <QRect>
#include <QString>

class XSession;

// Choosing from the program's popup menu as a user does: a right click, and
// once the menu shows, an item by its access key.
//
// Qt closes every popup when its program loses the focus, and a window just
// closed or minimised hands the focus away a moment after it is gone: a
// menu opened in that moment closes at once. A menu must therefore show and
// stay before the key goes to it; one that closed at once is opened again,
// as a user would.
namespace MenuChoice {

// The menu on the calendar's background, below the title and left of the
// header.
bool fromCalendar(const XSession &session, qint64 pid, const QRect &calendar, const QString &key);

// The menu of the tray icon (a window id).
bool fromTray(const XSession &session, qint64 pid, const QString &icon, const QString &key);

} // namespace MenuChoice

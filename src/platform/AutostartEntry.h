#pragma once

#include <QString>

// The desktop's start at login: a desktop entry named kumomado.desktop in
// $XDG_CONFIG_HOME/autostart (normally ~/.config/autostart), which the
// session starts at every login. Its presence is the switch: the entry is
// written to turn it on and removed to turn it off.
namespace AutostartEntry {

// Where the entry lives for this user.
QString path();

// Whether an entry is there, written by the program or by hand.
bool exists();

// The entry's text: the program at programPath, without a terminal. Empty
// when the path cannot be written into a desktop entry (a line break or
// another control character in it).
QString text(const QString &programPath);

// The Exec value that starts programPath with no argument, quoted and
// escaped as desktop entries want it.
QString execValue(const QString &programPath);

// Writes the entry whole (the folder made where missing); an empty text
// on success, else why it could not.
QString write(const QString &programPath);

// Removes the entry; an empty text on success or when there was none.
QString remove();

} // namespace AutostartEntry

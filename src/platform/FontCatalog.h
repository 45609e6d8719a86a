#pragma once

#include <QString>
#include <QStringList>

// The fonts installed for the screen, read once per run: the font database
// builds its list anew on every question, and the start-up and the grid
// ask several. A font installed while the program runs is found at its next
// start.
namespace FontCatalog {

const QStringList &installedFamilies();
// Whether a family of this name is installed, in any letter case.
bool isInstalled(const QString &family);

} // namespace FontCatalog

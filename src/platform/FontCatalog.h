#pragma once

#include <QString>
#include <QStringList>

// The fonts installed for the screen, read once per run: the font database
// builds its list anew on every question, and the start-up and the grid
// ask several. A font installed while the program runs is found at its next
// start.
namespace FontCatalog {

// Each installed family once, by its own name, in the database's order.
const QStringList &installedFamilies();
// Whether a family of this name is installed, in any letter case; a name
// with its foundry ("C059 [urw]") is installed when that face is.
bool isInstalled(const QString &family);

// The font database names a family that several foundries make once per
// foundry, "C059 [urw]", "C059 [UKWN]": these become the family's own name,
// listed once where it first appears. A name whose brackets belong to it
// (no other entry shares what precedes them) stays as it is.
QStringList familiesOnce(const QStringList &databaseNames);
// The family a database name stands for: the name without its foundry.
QString withoutFoundry(const QString &databaseName);

} // namespace FontCatalog

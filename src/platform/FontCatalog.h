#pragma once

#include <QStringList>

// The fonts installed for the screen.
namespace FontCatalog {

QStringList installedFamilies();

} // namespace FontCatalog

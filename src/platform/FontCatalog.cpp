#include "platform/FontCatalog.h"

#include <QFontDatabase>

namespace FontCatalog {

QStringList installedFamilies()
{
    return QFontDatabase::families();
}

} // namespace FontCatalog

#include "platform/FontCatalog.h"

#include <QFontDatabase>

namespace FontCatalog {

const QStringList &installedFamilies()
{
    static const QStringList families = QFontDatabase::families();
    return families;
}

bool isInstalled(const QString &family)
{
    return installedFamilies().contains(family, Qt::CaseInsensitive);
}

} // namespace FontCatalog

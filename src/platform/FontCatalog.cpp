/*
 * Reduces the database's raw names to one entry per family and answers lookups against both lists.
 * The lists are function statics, the second built from the first on first use, so the application
 * object must exist before the first call.
 */
#include "platform/FontCatalog.h"

#include <QFontDatabase>
#include <QSet>

namespace FontCatalog {

namespace {

const QStringList &databaseNames()
{
    static const QStringList names = QFontDatabase::families();
    return names;
}

} // namespace

QString withoutFoundry(const QString &databaseName)
{
    // The database writes the foundry as " [foundry]" after the family.
    if (!databaseName.endsWith(QLatin1Char(']')))
        return databaseName;
    const qsizetype open = databaseName.lastIndexOf(QLatin1String(" ["));
    // A missing " [" gives -1 and a leading one 0; both keep the whole name, so no family comes
    // out empty.
    return open > 0 ? databaseName.left(open) : databaseName;
}

QStringList familiesOnce(const QStringList &databaseNames)
{
    QHash<QString, int> namesPerFamily;
    // Counted in a pass of its own, since the first entry must already know whether a later one
    // shares its family.
    for (const QString &name : databaseNames)
        ++namesPerFamily[withoutFoundry(name)];
    QStringList families;
    QSet<QString> listed;
    for (const QString &name : databaseNames) {
        const QString family = withoutFoundry(name);
        const QString shown = namesPerFamily.value(family) > 1 ? family : name;
        if (!listed.contains(shown)) {
            listed.insert(shown);
            families << shown;
        }
    }
    return families;
}

const QStringList &installedFamilies()
{
    static const QStringList families = familiesOnce(databaseNames());
    return families;
}

bool isInstalled(const QString &family)
{
    return installedFamilies().contains(family, Qt::CaseInsensitive) ||
           databaseNames().contains(family, Qt::CaseInsensitive);
}

} // namespace FontCatalog

#include "platform/GridFont.h"

#include "platform/FontCatalog.h"

#include <QStringList>

namespace GridFont {

namespace {

const QStringList FallbackFamilies = {QStringLiteral("Noto Sans Mono CJK JP"),
                                      QStringLiteral("Noto Sans CJK JP")};

void setFamily(QFont &font, const QString &family)
{
    if (FontCatalog::isInstalled(family)) {
        font.setFamilies(QStringList{family});
        font.setStyleName(QString());
        return;
    }
    font.setFamilies(QStringList{family} + FallbackFamilies);
    // One face of the stand-in serves every weight, its bold drawn from the
    // regular face: loading a second large Japanese face costs the start-up
    // more than the rest of the grid.
    font.setStyleName(QStringLiteral("Regular"));
}

} // namespace

QFont make(const QString &family, int pointSize, bool bold, bool italic)
{
    QFont font;
    setFamily(font, family);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont withFamily(const QFont &font, const QString &family)
{
    QFont changed = font;
    setFamily(changed, family);
    return changed;
}

} // namespace GridFont

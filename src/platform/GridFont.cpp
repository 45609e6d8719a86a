#include "platform/GridFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace GridFont {

namespace {

const QStringList FallbackFamilies = {QStringLiteral("Noto Sans Mono CJK JP"),
                                      QStringLiteral("Noto Sans CJK JP")};

void setFamily(QFont &font, const QString &family)
{
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        font.setFamilies(QStringList{family});
    else
        font.setFamilies(QStringList{family} + FallbackFamilies);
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

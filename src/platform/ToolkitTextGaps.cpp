#include "platform/ToolkitTextGaps.h"

#include <QHash>

namespace {

// By source text; the file dialogs ask for them in the icon provider's
// context, under its present name and under its earlier one.
const QHash<QByteArray, QString> &entryTypes()
{
    static const QHash<QByteArray, QString> types{
        {"Folder", QStringLiteral("フォルダ")},
        {"File", QStringLiteral("ファイル")},
        {"%1 File", QStringLiteral("%1 ファイル")},
        {"Drive", QStringLiteral("ドライブ")},
        {"Shortcut", QStringLiteral("ショートカット")},
        {"Alias", QStringLiteral("エイリアス")},
        {"Unknown", QStringLiteral("不明")},
    };
    return types;
}

} // namespace

QString ToolkitTextGaps::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0 && qstrcmp(context, "QFileIconProvider") != 0)
        return {};
    return entryTypes().value(QByteArray(sourceText));
}

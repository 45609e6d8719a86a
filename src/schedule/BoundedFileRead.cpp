#include "schedule/BoundedFileRead.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace BoundedFileRead {

Result read(const QString &path, qint64 maxBytes)
{
    Result result;
    const auto fail = [&result](const QString &error) {
        result.error = error;
        return result;
    };
    const QFileInfo info(path);
    // Checked before opening: opening a pipe for reading blocks until a
    // writer comes, and a device may never end.
    if (!info.isFile())
        return fail(u"通常のファイルではありません。"_s);
    const QString tooLarge = u"ファイルが大きすぎます（%1 バイトまで）。"_s.arg(maxBytes);
    if (info.size() > maxBytes)
        return fail(tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    result.bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (result.bytes.size() > maxBytes)
        return fail(tooLarge);
    result.ok = true;
    return result;
}

} // namespace BoundedFileRead

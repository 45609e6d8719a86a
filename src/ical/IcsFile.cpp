/*
 * Reads an iCalendar file whole through BoundedFileRead and writes one through QSaveFile, turning
 * each failure into a message that names the path in the platform's own form.
 */
#include "ical/IcsFile.h"

#include "schedule/BoundedFileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace IcsFile {

ReadResult read(const QString &path)
{
    ReadResult result;
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    const auto fail = [&result, &shown](const QString &why) {
        result.error = u"%1 を読めません: %2"_s.arg(shown, why);
        return result;
    };
    // exists() follows links, so a link whose target is gone gets this message too.
    if (!info.exists())
        return fail(u"ファイルがありません。"_s);
    const BoundedFileRead::Result read = BoundedFileRead::read(path, MaxFileBytes);
    if (!read.ok)
        return fail(read.error);
    result.bytes = read.bytes;
    result.ok = true;
    return result;
}

QString write(const QString &path, const QByteArray &bytes)
{
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    // Never write in place: a failed write must leave the previous file whole.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return u"%1 に書き出せません: %2"_s.arg(shown, file.errorString());
    // Anything less than all the bytes, a short count or -1, is a failure, and what was written so
    // far is discarded.
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return u"%1 に書き出せません: %2"_s.arg(shown, error);
    }
    // The target is replaced only here, so success may be reported only after commit() has agreed.
    if (!file.commit())
        return u"%1 に書き出せません: %2"_s.arg(shown, file.errorString());
    return {};
}

} // namespace IcsFile

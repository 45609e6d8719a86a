#pragma once

#include <QByteArray>
#include <QString>

// Reading and writing iCalendar files for the import and the export.
namespace IcsFile {

// Far above any real calendar, small enough that a runaway file cannot
// exhaust memory.
inline constexpr qint64 MaxFileBytes = qint64(64) * 1024 * 1024;

struct ReadResult
{
    bool ok = false;
    QByteArray bytes;
    QString error; // for the user, naming the file
};

// Only a regular file (links followed) of at most MaxFileBytes is read: a
// pipe or a device is never opened, so reading can neither block nor run
// away.
ReadResult read(const QString &path);

// Replaces the file atomically: a failed write leaves the previous file whole.
// Empty on success, else the reason for the user.
QString write(const QString &path, const QByteArray &bytes);

} // namespace IcsFile

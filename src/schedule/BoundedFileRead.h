#pragma once

#include <QByteArray>
#include <QString>

// Reads a file the user's data lives in: only a regular file (links
// followed) of at most maxBytes. A pipe or a device is never opened, so the
// read can neither block nor run away, and a file that grows meanwhile is
// read no further than the limit.
namespace BoundedFileRead {

struct Result
{
    bool ok = false;
    QByteArray bytes;
    QString error; // for the user, without the file's name
};

Result read(const QString &path, qint64 maxBytes);

} // namespace BoundedFileRead

#pragma once

#include <QByteArray>
#include <QString>

// Reads a file the user's data lives in: only a regular file (links
// followed) of at most maxBytes. A pipe or a device is never opened, so the
// read can neither block nor run away, and a file that grows meanwhile is
// read no further than the limit. Only the system's own calls are used, and
// no object of the toolkit is made: Cal.ini is read this way on a thread of
// its own before the application object exists, and the toolkit takes the
// first thread that makes one of its objects for the main one.
namespace BoundedFileRead {

struct Result
{
    bool ok = false;
    QByteArray bytes;
    QString error; // for the user, without the file's name
};

Result read(const QString &path, qint64 maxBytes);

} // namespace BoundedFileRead

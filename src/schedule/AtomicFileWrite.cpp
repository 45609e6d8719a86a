#include "schedule/AtomicFileWrite.h"

#include "schedule/SystemErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace AtomicFileWrite {

namespace {

Result failure(int errorNumber)
{
    return {false, systemErrorText(errorNumber)};
}

// The file a chain of links ends at, or path itself; as far as the chain
// goes when it is too long or ends nowhere yet (the file is made there).
QString finalTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

Result makeFolders(const QString &path)
{
    const QByteArray native = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    for (qsizetype slash = native.indexOf('/', 1);; slash = native.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? native : native.left(slash);
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            return failure(errno);
        if (slash < 0)
            break;
    }
    struct stat st = {};
    if (::stat(native.constData(), &st) != 0)
        return failure(errno);
    if (!S_ISDIR(st.st_mode))
        return failure(ENOTDIR);
    return {true, {}};
}

Result replace(const QString &path, QByteArrayView bytes)
{
    const QByteArray target = QFile::encodeName(finalTarget(path));
    struct stat existing = {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return failure(errno);
    if (exists && S_ISDIR(existing.st_mode))
        return failure(EISDIR);
    // A file the user made read-only stays as it is, though its folder
    // would let it be replaced.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return failure(errno);

    // A new file beside the target, so that the rename stays on one disk.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // A new file takes the permissions the user's umask gives; one
        // replacing a file takes that file's.
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return failure(errno);
    }
    if (fd < 0)
        return failure(EEXIST);

    const auto abandon = [&](int errorNumber) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        return failure(errorNumber);
    };
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return abandon(errno);
    if (!writeAll(fd, bytes))
        return abandon(errno);
    // On the disk before it takes the name: a machine lost after the rename
    // must not find an empty file there.
    if (::fsync(fd) != 0)
        return abandon(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon(errno);
    if (::rename(temporary.constData(), target.constData()) != 0)
        return abandon(errno);
    return {true, {}};
}

} // namespace AtomicFileWrite

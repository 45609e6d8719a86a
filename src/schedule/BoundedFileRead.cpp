#include "schedule/BoundedFileRead.h"

#include "schedule/SystemErrorText.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace BoundedFileRead {

namespace {

// Closes the file however the read ends.
struct FileDescriptor
{
    int fd = -1;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

Result read(const QString &path, qint64 maxBytes)
{
    Result result;
    const auto fail = [&result](const QString &error) {
        result.error = error;
        return result;
    };
    const QString notRegular = u"通常のファイルではありません。"_s;
    const QString tooLarge = u"ファイルが大きすぎます（%1 バイトまで）。"_s.arg(maxBytes);
    const QByteArray native = QFile::encodeName(path);

    // Looked at before opening: a device is not even opened (opening some
    // has effects of its own), and a pipe would block until a writer came.
    struct stat st = {};
    if (::stat(native.constData(), &st) != 0)
        return fail(systemErrorText(errno));
    if (!S_ISREG(st.st_mode))
        return fail(notRegular);
    // Without blocking all the same, in case something else was put there
    // meanwhile; what was opened is looked at again.
    FileDescriptor file{::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0)
        return fail(systemErrorText(errno));
    if (::fstat(file.fd, &st) != 0)
        return fail(systemErrorText(errno));
    if (!S_ISREG(st.st_mode))
        return fail(notRegular);
    if (st.st_size > maxBytes)
        return fail(tooLarge);

    // One byte more than allowed tells a file that grew past the limit.
    result.bytes.resize(qsizetype(std::min<qint64>(st.st_size, maxBytes) + 1));
    qsizetype filled = 0;
    for (;;) {
        if (filled == result.bytes.size()) {
            if (filled > maxBytes)
                return fail(tooLarge);
            result.bytes.resize(qsizetype(std::min<qint64>(qint64(filled) * 2, maxBytes + 1)));
        }
        const ssize_t got =
            ::read(file.fd, result.bytes.data() + filled, size_t(result.bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(systemErrorText(errno));
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxBytes)
        return fail(tooLarge);
    result.bytes.truncate(filled);
    result.ok = true;
    return result;
}

} // namespace BoundedFileRead

#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString LockFileName = u"kumomado.lock"_s;

QString describe(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::PermissionError:
        return u"permission denied or no space"_s;
    case QLockFile::UnknownError:
        return u"cannot be created"_s;
    default:
        return u"unexpected lock error"_s;
    }
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why the folder cannot hold the lock, or empty when it can: it must be a
// folder itself (no link to one), the user's, and closed to others' writing.
QString unsafeFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP || errno == ENOTDIR ? u"not a folder of its own (a link?)"_s : errnoText(errno);
    struct stat st = {};
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!known)
        return errnoText(errno);
    if (st.st_uid != ::geteuid())
        return u"the folder belongs to another user"_s;
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return u"others may write in the folder"_s;
    return {};
}

// The folder of a lock: its parents as any folder, the folder itself made
// 0700 when missing, then checked whatever made it.
QString prepareFolder(const QString &folderPath)
{
    QDir().mkpath(QFileInfo(folderPath).absolutePath());
    const QByteArray folder = QFile::encodeName(folderPath);
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return errnoText(errno);
    return unsafeFolder(folder);
}

// A lock file that is not the user's own plain file was not made by a copy
// of the program: it goes, in a folder where only the user could have put
// it there (or the system's administrator).
void removeUntrustedLock(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    struct stat st = {};
    if (::lstat(file.constData(), &st) != 0)
        return;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        ::unlink(file.constData());
}

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString &path)
    : m_candidates(path.isEmpty() ? defaultCandidates() : QStringList{path})
{}

SingleInstanceLock::SingleInstanceLock(const QStringList &candidates) : m_candidates(candidates) {}

SingleInstanceLock::~SingleInstanceLock() = default;

QStringList SingleInstanceLock::defaultCandidates()
{
    QStringList candidates;
    // Read as it is set: the toolkit's own fallback for an unset one is a
    // folder under the shared temporary folder, which another user can
    // take first.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && unsafeFolder(QFile::encodeName(runtime)).isEmpty())
        candidates << QDir::cleanPath(runtime) + u'/' + LockFileName;
    // Under the user's config folder, which must be the user's for the
    // settings to be kept at all.
    candidates << QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      u"/Sorano/kumomado-runtime/"_s + LockFileName;
    return candidates;
}

bool SingleInstanceLock::tryLock()
{
    QStringList problems;
    for (const QString &path : std::as_const(m_candidates)) {
        const QString unsafe = prepareFolder(QFileInfo(path).absolutePath());
        if (!unsafe.isEmpty()) {
            problems << u"%1: %2"_s.arg(QDir::toNativeSeparators(path), unsafe);
            continue;
        }
        removeUntrustedLock(path);
        auto lock = std::make_unique<QLockFile>(path);
        // Age alone never makes a lock stale: a copy may run for months. A
        // lock whose process no longer exists is stale and is taken over.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_outcome = Outcome::Locked;
            m_lockedPath = path;
            return true;
        }
        if (lock->error() == QLockFile::LockFailedError) {
            // A live copy holds it: the one case that means "running".
            m_outcome = Outcome::HeldByAnother;
            return false;
        }
        problems << u"%1: %2"_s.arg(QDir::toNativeSeparators(path), describe(lock->error()));
    }
    m_outcome = Outcome::Unavailable;
    m_problem = u"no lock against a second copy could be made (%1); starting without one"_s.arg(
        problems.join(u"; "_s));
    return true;
}

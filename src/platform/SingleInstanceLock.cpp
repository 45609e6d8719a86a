#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString LockFileName = QStringLiteral("kumomado.lock");

QString describe(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::PermissionError:
        return QStringLiteral("permission denied or no space");
    case QLockFile::UnknownError:
        return QStringLiteral("cannot be created");
    default:
        return QStringLiteral("unexpected lock error");
    }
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
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    candidates << (runtime.isEmpty() ? QDir::tempPath() : runtime) + u'/' + LockFileName;
    // Beside the settings: the user's own folder, which must be writable for
    // the settings to be kept at all.
    candidates << QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/Sorano/") + LockFileName;
    return candidates;
}

bool SingleInstanceLock::tryLock()
{
    QStringList problems;
    for (const QString &path : std::as_const(m_candidates)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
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
        problems << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), describe(lock->error()));
    }
    m_outcome = Outcome::Unavailable;
    m_problem = QStringLiteral("no lock against a second copy could be made (%1); starting without one")
                    .arg(problems.join(QStringLiteral("; ")));
    return true;
}

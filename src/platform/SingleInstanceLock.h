#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

// One running copy per user: a lock file in the runtime folder, or beside the
// settings when the runtime folder cannot hold one (read-only, full). The
// lock of a copy that was killed is stale (its process is gone) and is taken
// over. Only a lock that another live copy holds means "already running".
class SingleInstanceLock
{
public:
    enum class Outcome {
        Locked,        // this process holds the lock
        HeldByAnother, // another running copy holds it
        Unavailable,   // no place could hold a lock: start without one
    };

    // path: empty for the user's places (the runtime folder, then beside
    // the settings); else that one lock file.
    explicit SingleInstanceLock(const QString &path = {});
    // The places to try, in order.
    explicit SingleInstanceLock(const QStringList &candidates);
    ~SingleInstanceLock();

    // True when this copy may run: it holds the lock, or no lock could be
    // made at all (problem() says why). False when another copy holds it.
    bool tryLock();

    Outcome outcome() const { return m_outcome; }
    // Why no lock could be made, for standard error; empty otherwise.
    QString problem() const { return m_problem; }
    // The lock file in use, when Locked.
    QString lockedPath() const { return m_lockedPath; }

    static QStringList defaultCandidates();

private:
    QStringList m_candidates;
    std::unique_ptr<QLockFile> m_lock;
    Outcome m_outcome = Outcome::Unavailable;
    QString m_problem;
    QString m_lockedPath;
};

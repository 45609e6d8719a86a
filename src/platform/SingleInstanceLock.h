#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

// One running copy per user: a lock file in a folder that belongs to the
// user alone, so that no one else can make the lock first or put a link in
// its place. That is the runtime folder when the session has one of the
// user's own, else a folder of the program's own under the user's config
// folder, made 0700 (sessions without a runtime folder: su, cron, some ssh
// logins). A folder is used only when it is no link, is the user's and
// others cannot write in it; a lock file there that is not the user's own
// plain file is never trusted and goes. The lock of a copy that was killed
// is stale (its process is gone) and is taken over. Only a lock that
// another live copy holds means "already running".
class SingleInstanceLock
{
public:
    enum class Outcome {
        Locked,        // this process holds the lock
        HeldByAnother, // another running copy holds it
        Unavailable,   // no place could hold a lock: start without one
    };

    // path: empty for the user's places (defaultCandidates); else that one
    // lock file.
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

    // $XDG_RUNTIME_DIR/kumomado.lock when that folder is set and the user's
    // own, then $XDG_CONFIG_HOME/Sorano/kumomado-runtime/kumomado.lock. Never
    // a place in a folder shared with others.
    static QStringList defaultCandidates();

private:
    QStringList m_candidates;
    std::unique_ptr<QLockFile> m_lock;
    Outcome m_outcome = Outcome::Unavailable;
    QString m_problem;
    QString m_lockedPath;
};

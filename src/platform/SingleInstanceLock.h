#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// One running copy per user: a lock file in the runtime folder. The lock of a
// copy that was killed is stale (its process is gone) and is taken over.
class SingleInstanceLock
{
public:
    // path: empty for the user's runtime folder.
    explicit SingleInstanceLock(const QString &path = {});
    ~SingleInstanceLock();

    // True when this process now holds the lock; false when another running
    // copy holds it.
    bool tryLock();

    static QString defaultPath();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

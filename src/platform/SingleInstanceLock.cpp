#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QStandardPaths>

SingleInstanceLock::SingleInstanceLock(const QString &path) : m_path(path.isEmpty() ? defaultPath() : path) {}

SingleInstanceLock::~SingleInstanceLock() = default;

QString SingleInstanceLock::defaultPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/kumomado.lock");
}

bool SingleInstanceLock::tryLock()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_path);
    // Age alone never makes a lock stale: a copy may run for months. A lock
    // whose process no longer exists is stale and QLockFile removes it.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

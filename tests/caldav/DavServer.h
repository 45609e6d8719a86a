#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// A real CalDAV server on this machine for one test: Radicale (with a user
// "alice", password "secret") or Xandikos (no authentication), on a free
// port with its storage in a temporary folder, stopped when destroyed.
class DavServer
{
public:
    enum class Kind { Radicale, Xandikos };
    // Durable: the storage on disk, each write synced, as a server keeps
    // it. Fast: the storage in memory (/dev/shm where there is one), where a
    // sync costs nothing, for benchmarks that time the client and the
    // server rather than the disk. (Radicale's own switch for its syncs,
    // _filesystem_fsync, is not taken from a configuration file.)
    enum class Storage { Durable, Fast };

    explicit DavServer(Kind kind, Storage storage = Storage::Durable);
    ~DavServer();

    // Starts the server and waits until its port answers; false with
    // error() set when it does not come up.
    bool start();
    // Ends the server at once, as a crash would; start() brings it back on
    // the same port with the same storage.
    void kill();
    // Removes all the server stored, as a reset of its storage would; the
    // server must be stopped.
    void wipeStorage();
    QString error() const { return m_error; }
    // Radicale only: serves HTTPS with this certificate and key (PEM files),
    // from the next start() on.
    void useTls(const QString &certificate, const QString &key);

    QUrl root() const;
    QString user() const { return QStringLiteral("alice"); }
    QString password() const { return QStringLiteral("secret"); }

private:
    Kind m_kind;
    QTemporaryDir m_dir;
    int m_port = 0;
    QProcess m_process;
    QString m_error;
    QString m_certificate;
    QString m_key;
};

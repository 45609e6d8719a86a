#pragma once

#include <QString>
#include <QUrl>

// The sync password in the desktop's keyring (the Secret Service, or KWallet,
// through QtKeychain), never in a file of the program's own. Each call waits
// for the keyring's answer in a local event loop, bounded in time, so it
// blocks its caller: call it from a worker thread when a window is up. Safe
// on any thread that has an event dispatcher (any QThread, or the main one).
namespace Keyring {

struct Result
{
    bool ok = false;
    QString password; // readPassword's answer
    QString error;    // for the user, in Japanese; never holds the password
};

Result readPassword(const QString &user, const QUrl &server);
Result storePassword(const QString &user, const QUrl &server, const QString &password);
Result removePassword(const QString &user, const QUrl &server);

// How long a call waits for the keyring before it gives up with an error.
inline constexpr int TimeoutMs = 15000;

} // namespace Keyring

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

// How long a call waits for the keyring before it gives up with an error.
inline constexpr int TimeoutMs = 15000;
// How long a call made for a user who waits for it may take: the keyring
// can first ask for a password of its own (to make a new keyring or to
// unlock one), and typing it takes the user longer than TimeoutMs.
inline constexpr int PromptTimeoutMs = 180000;

Result readPassword(const QString &user, const QUrl &server, int timeoutMs = TimeoutMs);
Result storePassword(const QString &user, const QUrl &server, const QString &password,
                     int timeoutMs = TimeoutMs);
Result removePassword(const QString &user, const QUrl &server, int timeoutMs = TimeoutMs);

} // namespace Keyring

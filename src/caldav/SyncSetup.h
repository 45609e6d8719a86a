#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QSettings;

// The account the sync runs with, as the user set it up. The password is
// never here: it lives in the desktop's keyring.
struct SyncSetup
{
    QUrl server; // what the user typed: a server, principal or calendar address
    QString user;
    QUrl calendar;            // the chosen calendar collection's address
    QString calendarName;     // its display name, for the dialog and messages
    int intervalMinutes = 15; // 1..1440; odd stored values give 15
    bool enabled = false;
    QByteArray trustedCertificate; // SHA-256 of the server certificate the user accepted (32 bytes), or empty

    bool isComplete() const; // a calendar and a user are set
};

// The [Sync] group of Kumomado.conf. It is written only once the user sets
// sync up, so that a settings file without it stays as it is.
namespace SyncSetupStore {

SyncSetup load(const QSettings &store);
void save(QSettings &store, const SyncSetup &setup);
// The sync-state database beside Cal.ini.
QString stateStorePath(const QString &schedulePath);

// A certificate's SHA-256 as 32 colon-separated upper-case hex pairs
// ("AB:CD:..."), and back; fromFingerprint gives empty for anything that is
// not 32 bytes in that form (colons, spaces and case are forgiven).
QString fingerprintText(const QByteArray &sha256);
QByteArray fromFingerprint(const QString &text);

} // namespace SyncSetupStore

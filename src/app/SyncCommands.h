#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QUrl>

class QSettings;

// The sync's two commands, run without a window: setting the account up
// (discovery, the calendar chosen, the password into the keyring), and one
// sync of Cal.ini with that calendar. Both return CommandLine's exit codes.
namespace SyncCommands {

struct SetupRequest
{
    QUrl server;
    QString user;
    QString calendar;               // a display name, "new", or empty for the only one
    QByteArray acceptedCertificate; // the fingerprint the user accepts, or empty
};

// password: as read from standard input. settings: Kumomado.conf.
int setup(const SetupRequest &request, const QString &password, QSettings &settings, QIODevice &out,
          QIODevice &err);
int sync(QSettings &settings, const QString &schedulePath, QIODevice &out, QIODevice &err);

// One line from standard input; on a terminal, asked for on standard error
// ("パスワード: ") with the echo off. False when nothing could be read.
bool readPasswordFromStandardInput(QString &password);

} // namespace SyncCommands

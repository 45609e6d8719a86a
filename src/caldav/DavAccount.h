#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Who the engine talks to, as the caller hands it in for one run. The engine
// keeps the password only in memory for the requests it sends.
struct DavAccount
{
    DavAccount() = default;
    DavAccount(QUrl url, QString user, QString password, QByteArray trustedCertificate = {})
        : url(std::move(url)), user(std::move(user)), password(std::move(password)),
          trustedCertificate(std::move(trustedCertificate))
    {}

    QUrl url; // a server, a principal or a calendar
    QString user;
    QString password;
    // The SHA-256 of a server certificate the user accepted although it does
    // not verify (self-signed, another issuer, another host name); empty
    // trusts only what the system's certificates verify.
    QByteArray trustedCertificate;

    // Basic authentication sends the password in clear: only over HTTPS,
    // or over plain HTTP to this machine.
    bool mayAuthenticate() const;
};

#pragma once

#include <QString>
#include <QUrl>

// Who the engine talks to, as the caller hands it in for one run. The engine
// keeps the password only in memory for the requests it sends.
struct DavAccount
{
    QUrl url; // a server, a principal or a calendar
    QString user;
    QString password;

    // Basic authentication sends the password in clear: only over HTTPS,
    // or over plain HTTP to this machine.
    bool mayAuthenticate() const;
};

#pragma once

#include "caldav/DavAccount.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

// One WebDAV request and its answer.
struct DavResponse
{
    int status = 0; // HTTP status; 0 when no answer came
    QString error;  // for the user, when no answer came or it was refused
    QByteArray body;
    QByteArray etag; // the ETag header, as sent
    QUrl url;        // where the answer came from, after redirects
    // The SHA-256 of the server's certificate when the connection was refused
    // because it did not verify and the user may accept it by this
    // fingerprint (only the certificate's own faults: self-signed, unknown
    // issuer, another host name); empty otherwise.
    QByteArray untrustedCertificate;

    bool ok() const { return status >= 200 && status < 300; }
};

// Sends WebDAV requests (PROPFIND, REPORT, MKCALENDAR, PUT, DELETE) through
// Qt Network and waits for each answer, bounded in time. The engine runs on
// a thread of its own, never on a window's, so waiting here blocks no window.
// Redirects are followed with the same verb and body, a few at most.
// HTTPS verifies the server with the system's certificates; one that does not
// verify is refused unless it is the account's trusted certificate.
class DavClient
{
public:
    explicit DavClient(DavAccount account, int timeoutMs = 30000);

    using Headers = QList<QPair<QByteArray, QByteArray>>;
    DavResponse send(const QByteArray &verb, const QUrl &url, const QByteArray &body = {},
                     const Headers &headers = {});

    const DavAccount &account() const { return m_account; }
    // Called before each request goes out, for logging and for tests that
    // change the server between two requests.
    std::function<void(const QByteArray &verb, const QUrl &url)> beforeSend;
    int requestCount() const { return m_requests; }
    // The untrustedCertificate of the latest answer: why a run that stopped
    // on it stopped.
    QByteArray untrustedCertificate() const { return m_untrusted; }

private:
    DavResponse sendOnce(const QByteArray &verb, const QUrl &url, const QByteArray &body,
                         const Headers &headers);

    DavAccount m_account;
    int m_timeoutMs;
    int m_requests = 0;
    QByteArray m_untrusted;
    QNetworkAccessManager m_network;
};

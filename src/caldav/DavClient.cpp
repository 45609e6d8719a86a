/*
 * Turns Qt's asynchronous requests into blocking calls and follows redirects by hand. send() loops
 * over sendOnce(), which makes one request, spins a local event loop until the reply has finished
 * and copies the answer out. While that loop runs, judge() decides on certificate errors and
 * leaves its decision in a TlsVerdict, which sendOnce() reads afterwards. The stored fingerprint
 * belongs to the latest hop alone, while the request counter adds up over all hops.
 */
#include "caldav/DavClient.h"

#include "caldav/SyncSetup.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringList>
#include <QTimer>

namespace {

constexpr int MaxRedirects = 5;

// The faults of the server's own certificate that a user may overrule by
// accepting its fingerprint; anything else (expired, revoked, a broken
// chain above it) is never accepted.
QString leafFault(const QSslError &error)
{
    switch (error.error()) {
    case QSslError::SelfSignedCertificate:
        return QStringLiteral("自己署名の証明書です");
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
        return QStringLiteral("発行者を確認できません");
    case QSslError::HostNameMismatch:
        return QStringLiteral("サーバー名が証明書と一致しません");
    // Empty is the signal on which judge() stops counting the faults as the certificate's own.
    default:
        return {};
    }
}

// What the TLS handshake of one request decided.
struct TlsVerdict
{
    bool refused = false;
    QByteArray fingerprint; // set when the user may accept the certificate
    QString error;
};

// Accepts a certificate that does not verify only when it is the trusted
// one and all its faults are its own; the errors are ignored one by one,
// never wholesale.
void judge(QNetworkReply *reply, const QList<QSslError> &errors, const QByteArray &trusted,
           TlsVerdict &verdict)
{
    const QSslCertificate leaf = reply->sslConfiguration().peerCertificate();
    const QByteArray fingerprint = leaf.isNull() ? QByteArray() : leaf.digest(QCryptographicHash::Sha256);
    QStringList faults;
    // Without a peer certificate there is nothing to compare, so such a connection can only be
    // refused.
    bool ownFaults = !leaf.isNull();
    for (const QSslError &error : errors) {
        const QString fault = leafFault(error);
        // An error that names no certificate counts against the leaf; one that names another
        // certificate, such as an issuer, rules out acceptance.
        if (fault.isEmpty() || (!error.certificate().isNull() && error.certificate() != leaf)) {
            ownFaults = false;
            faults << error.errorString();
        } else if (!faults.contains(fault)) {
            faults << fault;
        }
    }
    if (ownFaults && !trusted.isEmpty() && fingerprint == trusted) {
        // This has to happen while the sslErrors signal is being handled; otherwise Qt ends the
        // handshake once the handler returns, which is how the refusal below takes effect.
        reply->ignoreSslErrors(errors);
        return;
    }
    verdict.refused = true;
    if (ownFaults) {
        verdict.fingerprint = fingerprint;
        verdict.error =
            QStringLiteral("サーバーの証明書を確認できないため接続しませんでした (%1)。証明書の SHA-256 "
                           "フィンガープリント: %2")
                .arg(faults.join(QStringLiteral("、")), SyncSetupStore::fingerprintText(fingerprint));
    } else {
        verdict.error = QStringLiteral("サーバーの証明書が正しくないため接続しませんでした (%1)")
                            .arg(faults.join(QStringLiteral("、")));
    }
}

} // namespace

DavClient::DavClient(DavAccount account, int timeoutMs)
    : m_account(std::move(account)), m_timeoutMs(timeoutMs)
{}

DavResponse DavClient::send(const QByteArray &verb, const QUrl &url, const QByteArray &body,
                            const Headers &headers)
{
    QUrl target = url;
    for (int hop = 0;; ++hop) {
        DavResponse response = sendOnce(verb, target, body, headers);
        const bool redirect = response.status == 301 || response.status == 302 || response.status == 303 ||
                              response.status == 307 || response.status == 308;
        // hop starts at 0, so at most six requests go out: the first and five redirected ones. A
        // further redirect is returned with its 3xx status, for which ok() is false.
        if (!redirect || hop == MaxRedirects || !response.url.isValid())
            return response;
        // Each hop must keep the rule of where the password may go.
        if (target.scheme() == QLatin1String("https") && response.url.scheme() != QLatin1String("https")) {
            // Status 0 makes the refusal look like a missing answer instead of a redirect the
            // caller might act on.
            response.status = 0;
            response.error = QStringLiteral("HTTPS から HTTP への転送は拒否しました");
            return response;
        }
        target = response.url;
    }
}

DavResponse DavClient::sendOnce(const QByteArray &verb, const QUrl &url, const QByteArray &body,
                                const Headers &headers)
{
    ++m_requests;
    // Cleared first, so that a fingerprint from an earlier request cannot be taken for the reason
    // this one failed.
    m_untrusted.clear();
    if (beforeSend)
        beforeSend(verb, url);
    DavResponse response;
    response.url = url;
    QNetworkRequest request(url);
    // Redirects come back to send() as plain 3xx answers, where the verb and body are kept and the
    // scheme is checked before the next hop.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);
    if (!m_account.user.isEmpty()) {
        // The rule is tested on a copy holding this hop's URL, because a redirect may have led
        // away from the account's own.
        DavAccount here = m_account;
        here.url = url;
        if (!here.mayAuthenticate()) {
            response.error = QStringLiteral("暗号化されていない接続ではパスワードを送りません");
            return response;
        }
        const QByteArray pair = (m_account.user + QLatin1Char(':') + m_account.password).toUtf8();
        request.setRawHeader("Authorization", "Basic " + pair.toBase64());
    }
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    // The system's certificates, whatever another part of the program set.
    if (url.scheme() == QLatin1String("https"))
        request.setSslConfiguration(QSslConfiguration::defaultConfiguration());

    QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
    TlsVerdict tls;
    // The lambda refers to locals of this call; they last because the loop below returns only
    // after the reply has finished.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&](const QList<QSslError> &errors) {
        judge(reply, errors, m_account.trustedCertificate, tls);
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout starts anew whenever bytes move, so a trickling answer could go on for
    // long. This timer limits the whole exchange, to 31 seconds by default; abort() also emits
    // finished, which ends the loop the usual way.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    guard.start(m_timeoutMs + 1000);
    // A reply that has already finished will not emit the signal again, and the loop would never
    // quit.
    if (!reply->isFinished())
        loop.exec();

    // With no HTTP answer the attribute is missing and toInt() gives 0, the value that stands for
    // no answer.
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = reply->readAll();
    response.etag = reply->rawHeader("ETag");
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    // Location may be relative: /cal/ in the answer to a request for /dav/ becomes /cal/ on the
    // same host.
    if (location.isValid())
        response.url = url.resolved(location);
    if (tls.refused) {
        response.status = 0;
        response.error = tls.error;
        response.untrustedCertificate = tls.fingerprint;
        m_untrusted = tls.fingerprint;
    } else if (response.status == 0)
        response.error = reply->errorString();
    else if (response.status == 401)
        response.error = QStringLiteral("ユーザー名またはパスワードが違います");
    reply->deleteLater();
    return response;
}

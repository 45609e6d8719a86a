#include "caldav/DavClient.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
constexpr int MaxRedirects = 5;
}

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
        if (!redirect || hop == MaxRedirects || !response.url.isValid())
            return response;
        // Each hop must keep the rule of where the password may go.
        if (target.scheme() == QLatin1String("https") && response.url.scheme() != QLatin1String("https")) {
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
    if (beforeSend)
        beforeSend(verb, url);
    DavResponse response;
    response.url = url;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);
    if (!m_account.user.isEmpty()) {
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

    QNetworkReply *reply = m_network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    guard.start(m_timeoutMs + 1000);
    if (!reply->isFinished())
        loop.exec();

    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = reply->readAll();
    response.etag = reply->rawHeader("ETag");
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (location.isValid())
        response.url = url.resolved(location);
    if (response.status == 0)
        response.error = reply->errorString();
    else if (response.status == 401)
        response.error = QStringLiteral("ユーザー名またはパスワードが違います");
    reply->deleteLater();
    return response;
}

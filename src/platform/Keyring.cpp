#include "platform/Keyring.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace Keyring {

namespace {

const QString Service = QStringLiteral("Kumomado");

// One entry per account: the user at the address they set up. Any user
// name or password written into the address itself is left out.
QString entryKey(const QString &user, const QUrl &server)
{
    const QUrl address = server.adjusted(QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
    return user + QLatin1Char('@') + address.toString(QUrl::FullyEncoded);
}

QString errorText(QKeychain::Error error, const QString &detail)
{
    QString text;
    switch (error) {
    case QKeychain::EntryNotFound:
        text = QStringLiteral("キーリングにこのアカウントのパスワードがありません");
        break;
    case QKeychain::AccessDenied:
        text = QStringLiteral("キーリングへのアクセスが拒否されました");
        break;
    case QKeychain::NoBackendAvailable:
        text = QStringLiteral("キーリング (Secret Service または KWallet) が見つかりません");
        break;
    case QKeychain::NotImplemented:
        text = QStringLiteral("この環境ではキーリングを使えません");
        break;
    default:
        text = QStringLiteral("キーリングを使えませんでした");
        break;
    }
    if (!detail.isEmpty())
        text += QStringLiteral(" (") + detail + QLatin1Char(')');
    return text;
}

// Runs the job and waits for it, at most TimeoutMs. A job that has not
// answered by then is left to finish and delete itself on its own.
Result run(QKeychain::Job *job, QString *password = nullptr, bool *notFound = nullptr)
{
    // Never a plain file in place of the keyring.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    Result result;
    bool finished = false;
    QEventLoop loop;
    const QMetaObject::Connection done =
        QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *answered) {
            finished = true;
            if (answered->error() == QKeychain::NoError) {
                result.ok = true;
                if (password)
                    *password = static_cast<QKeychain::ReadPasswordJob *>(answered)->textData();
            } else {
                if (notFound)
                    *notFound = answered->error() == QKeychain::EntryNotFound;
                result.error = errorText(answered->error(), answered->errorString());
            }
            loop.quit();
        });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(TimeoutMs);
    job->start();
    if (!finished)
        loop.exec();
    if (!finished) {
        QObject::disconnect(done);
        result.error = QStringLiteral("キーリングが %1 秒たっても応答しません").arg(TimeoutMs / 1000);
    }
    return result;
}

} // namespace

Result readPassword(const QString &user, const QUrl &server)
{
    auto *job = new QKeychain::ReadPasswordJob(Service);
    job->setKey(entryKey(user, server));
    QString password;
    Result result = run(job, &password);
    result.password = password;
    return result;
}

Result storePassword(const QString &user, const QUrl &server, const QString &password)
{
    auto *job = new QKeychain::WritePasswordJob(Service);
    job->setKey(entryKey(user, server));
    job->setTextData(password);
    return run(job);
}

Result removePassword(const QString &user, const QUrl &server)
{
    auto *job = new QKeychain::DeletePasswordJob(Service);
    job->setKey(entryKey(user, server));
    bool notFound = false;
    Result result = run(job, nullptr, &notFound);
    // Nothing there is what removing it asks for.
    if (!result.ok && notFound) {
        result.ok = true;
        result.error.clear();
    }
    return result;
}

} // namespace Keyring

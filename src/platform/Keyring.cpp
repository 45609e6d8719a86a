#include "platform/Keyring.h"

#include <qt6keychain/keychain.h>

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <functional>
#include <memory>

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
        text = QStringLiteral("キーリング (Secret Service) に接続できませんでした");
        break;
    }
    if (!detail.isEmpty())
        text += QStringLiteral(" (") + detail + QLatin1Char(')');
    return text;
}

// What one call waits for, shared with the keyring's thread, which may
// answer after the caller gave up.
struct Answer
{
    QMutex mutex;
    QWaitCondition answered;
    bool done = false;
    bool notFound = false;
    Result result;
};

// QtKeychain queues its jobs in one object that lives on the thread of the
// first job, and a job finishing on another thread reaches that object after
// the job is gone. So every job runs on this one thread of its own, which
// lives as long as the process.
QObject *keyringThread()
{
    static QObject *const context = [] {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("keyring"));
        thread->start();
        auto *object = new QObject;
        object->moveToThread(thread);
        return object;
    }();
    return context;
}

// Starts the job on the keyring's thread and waits for its answer, at most
// timeoutMs. A job that has not answered by then finishes on its own.
Result run(std::function<QKeychain::Job *()> makeJob, int timeoutMs, bool *notFound = nullptr)
{
    const auto answer = std::make_shared<Answer>();
    QMetaObject::invokeMethod(
        keyringThread(),
        [answer, makeJob = std::move(makeJob)] {
            QKeychain::Job *job = makeJob();
            // Never a plain file in place of the keyring.
            job->setInsecureFallback(false);
            job->setAutoDelete(true);
            QObject::connect(job, &QKeychain::Job::finished, job, [answer](QKeychain::Job *finished) {
                const QMutexLocker lock(&answer->mutex);
                if (finished->error() == QKeychain::NoError) {
                    answer->result.ok = true;
                    if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(finished))
                        answer->result.password = read->textData();
                } else {
                    answer->notFound = finished->error() == QKeychain::EntryNotFound;
                    answer->result.error = errorText(finished->error(), finished->errorString());
                }
                answer->done = true;
                answer->answered.wakeAll();
            });
            job->start();
        },
        Qt::QueuedConnection);

    const QMutexLocker lock(&answer->mutex);
    QDeadlineTimer deadline(timeoutMs);
    while (!answer->done)
        if (!answer->answered.wait(&answer->mutex, deadline))
            break;
    if (!answer->done) {
        Result late;
        late.error = QStringLiteral("キーリングが %1 秒たっても応答しません").arg(timeoutMs / 1000);
        return late;
    }
    if (notFound)
        *notFound = answer->notFound;
    return answer->result;
}

} // namespace

Result readPassword(const QString &user, const QUrl &server, int timeoutMs)
{
    const QString key = entryKey(user, server);
    return run(
        [key] {
            auto *job = new QKeychain::ReadPasswordJob(Service);
            job->setKey(key);
            return job;
        },
        timeoutMs);
}

Result storePassword(const QString &user, const QUrl &server, const QString &password, int timeoutMs)
{
    const QString key = entryKey(user, server);
    return run(
        [key, password] {
            auto *job = new QKeychain::WritePasswordJob(Service);
            job->setKey(key);
            job->setTextData(password);
            return job;
        },
        timeoutMs);
}

Result removePassword(const QString &user, const QUrl &server, int timeoutMs)
{
    const QString key = entryKey(user, server);
    bool notFound = false;
    Result result = run(
        [key] {
            auto *job = new QKeychain::DeletePasswordJob(Service);
            job->setKey(key);
            return job;
        },
        timeoutMs, &notFound);
    // Nothing there is what removing it asks for.
    if (!result.ok && notFound) {
        result.ok = true;
        result.error.clear();
    }
    return result;
}

} // namespace Keyring

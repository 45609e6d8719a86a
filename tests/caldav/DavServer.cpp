/*
 * Runs a CalDAV server program as a child process, with its data below a temporary folder. start()
 * picks the port once, launches the program with options for the chosen kind and returns when a
 * connection succeeds. The port and the folder outlast the process, so kill() followed by start()
 * meets the same address and data, unless wipeStorage() is called in between. Failures of start()
 * leave their text in m_error.
 */
#include "DavServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// Fast falls back to the usual temporary folder where /dev/shm is missing or not writable.
// QTemporaryDir puts its own letters in place of the X's.
QString temporaryTemplate(DavServer::Storage storage)
{
    const QString memory = QStringLiteral("/dev/shm");
    const QString base =
        storage == DavServer::Storage::Fast && QFileInfo(memory).isWritable() ? memory : QDir::tempPath();
    return base + QStringLiteral("/davserver-XXXXXX");
}

int freePort()
{
    // Port 0 lets the system choose. The probe gives the port up on return, so that the server can
    // bind it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

DavServer::DavServer(Kind kind, Storage storage) : m_kind(kind), m_dir(temporaryTemplate(storage))
{
    // What the server writes to standard error then also comes with readAll(), which start() uses
    // for its error text.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

DavServer::~DavServer()
{
    // The process has to end before the members go, since m_dir removes the folder the server
    // writes to. It gets five seconds to end by itself before it is killed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            kill();
    }
}

QUrl DavServer::root() const
{
    // The scheme follows the certificate alone, so addresses taken before useTls() still say http.
    const QString scheme = m_certificate.isEmpty() ? QStringLiteral("http") : QStringLiteral("https");
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/").arg(scheme).arg(m_port));
}

void DavServer::useTls(const QString &certificate, const QString &key)
{
    m_certificate = certificate;
    m_key = key;
}

void DavServer::kill()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

void DavServer::wipeStorage()
{
    // Only the store goes; the users file lies beside it.
    QDir(m_dir.filePath(QStringLiteral("store"))).removeRecursively();
}

bool DavServer::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // Chosen at the first start only, so addresses handed out earlier stay good after a restart.
    if (m_port == 0)
        m_port = freePort();
    const QString address = QStringLiteral("127.0.0.1");
    const QString port = QString::number(m_port);
    if (m_kind == Kind::Radicale) {
        QFile users(m_dir.filePath(QStringLiteral("users")));
        users.open(QIODevice::WriteOnly);
        // Must agree with user() and password(), and stays in clear text to suit the "plain"
        // option below.
        users.write("alice:secret\n");
        users.close();
        // No configuration file but these options: nothing from /etc.
        m_process.start(QStringLiteral("/usr/bin/radicale"),
                        {QStringLiteral("-C"), QStringLiteral("/dev/null"), QStringLiteral("--server-hosts"),
                         address + QLatin1Char(':') + port, QStringLiteral("--storage-filesystem-folder"),
                         m_dir.filePath(QStringLiteral("store")), QStringLiteral("--auth-type"),
                         QStringLiteral("htpasswd"), QStringLiteral("--auth-htpasswd-filename"),
                         users.fileName(), QStringLiteral("--auth-htpasswd-encryption"),
                         QStringLiteral("plain"), QStringLiteral("--server-ssl"),
                         m_certificate.isEmpty() ? QStringLiteral("False") : QStringLiteral("True"),
                         QStringLiteral("--server-certificate"), m_certificate,
                         QStringLiteral("--server-key"), m_key});
    } else {
        m_process.start(QStringLiteral("/usr/bin/xandikos"),
                        {QStringLiteral("-d"), m_dir.filePath(QStringLiteral("store")), QStringLiteral("-l"),
                         address, QStringLiteral("-p"), port, QStringLiteral("--defaults")});
    }
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    // A started process need not be listening yet, so the port is tried until it accepts a
    // connection, for about 30 seconds.
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (m_process.state() == QProcess::NotRunning) {
            m_error = QString::fromUtf8(m_process.readAll());
            return false;
        }
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_port));
        if (socket.waitForConnected(500))
            return true;
        // A refused connection fails at once; the pause keeps the loop from spinning.
        QThread::msleep(50);
    }
    m_error = QStringLiteral("the server's port did not answer: ") + QString::fromUtf8(m_process.readAll());
    return false;
}

/*
 * Runs a private message bus and a keyring daemon as two child processes. startBus writes a
 * configuration into the temporary folder, launches the bus and reads its address from the output;
 * startKeyring builds on that address, unlocks the keyring and polls until the service is
 * registered. A failed start returns false and leaves the reason in m_error. The address also goes
 * into the environment handed to programs, so that is useful after startBus has succeeded.
 */
#include "support/PrivateKeyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

// Any client may talk to and own any name; nothing is started on demand, so
// that a test decides whether a Secret Service is there.
constexpr char BusConfig[] =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// The login keyring's password, only ever in this test.
constexpr char UnlockPassword[] = "keyring-test-unlock\n";

// Asks politely first so the daemon can shut down in order, and kills it after 5 seconds without
// an end. A process that was never started counts as not running and is left alone.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

PrivateKeyring::~PrivateKeyring()
{
    // The keyring is a client of the bus, so it ends first, while its connection still stands.
    stopKeyring();
    stop(m_bus);
}

bool PrivateKeyring::startBus()
{
    if (m_bus.state() != QProcess::NotRunning)
        return true;
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the bus");
        return false;
    }
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    file.write(QString::fromLatin1(BusConfig).arg(m_dir.filePath(QStringLiteral("bus"))).toUtf8());
    file.close();
    // Without --nofork the daemon could detach, and m_bus would no longer hold the process to
    // stop.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                 QStringLiteral("--print-address")});
    if (!m_bus.waitForStarted(10000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_bus.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    // Output may arrive in pieces, so the wait goes on until a whole line is there; reading
    // earlier could cut the address short.
    while (!m_bus.canReadLine() && !deadline.hasExpired())
        m_bus.waitForReadyRead(200);
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_error =
            QStringLiteral("dbus-daemon gave no address: ") + QString::fromUtf8(m_bus.readAllStandardError());
        return false;
    }
    return true;
}

bool PrivateKeyring::startKeyring(const QString &dataHome, const QString &runtimeDir)
{
    if (!startBus())
        return false;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.remove(QStringLiteral("DISPLAY"));
    m_keyring.setProcessEnvironment(env);
    // Errors go straight to the test's own error output, while standard output stays piped for the
    // message below.
    m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                    {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                     QStringLiteral("--components=secrets"),
                     QStringLiteral("--control-directory=") + runtimeDir + QStringLiteral("/keyring")});
    if (!m_keyring.waitForStarted(10000)) {
        m_error = QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString();
        return false;
    }
    m_keyring.write(UnlockPassword);
    m_keyring.waitForBytesWritten(5000);
    // The daemon reads the password up to the end of its input, so the channel must be closed for
    // the unlock to go ahead.
    m_keyring.closeWriteChannel();
    const QDeadlineTimer deadline(20000);
    while (!secretServiceAnswers()) {
        if (deadline.hasExpired() || m_keyring.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("gnome-keyring-daemon did not come onto the bus: ") +
                      QString::fromUtf8(m_keyring.readAllStandardOutput());
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

void PrivateKeyring::stopKeyring()
{
    stop(m_keyring);
}

QProcessEnvironment PrivateKeyring::environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    // Never the desktop's own keyring or wallet: no desktop is named.
    base.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    // These variables also tell programs which desktop they run under, so they go along with the
    // one above.
    base.remove(QStringLiteral("DESKTOP_SESSION"));
    base.remove(QStringLiteral("KDE_FULL_SESSION"));
    base.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
    return base;
}

bool PrivateKeyring::secretServiceAnswers() const
{
    const QString name = QStringLiteral("kumomado-keyring-probe");
    bool answers = false;
    {
        // The connection is asked first because interface() is null when there is none. The inner
        // scope drops this handle before the disconnect below.
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, name);
        answers = bus.isConnected() &&
                  bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
    }
    // Connecting again under a name still in use returns the old connection, so it is released
    // here to give the next poll a fresh one.
    QDBusConnection::disconnectFromBus(name);
    return answers;
}

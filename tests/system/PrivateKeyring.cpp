/*
 * Runs a throwaway D-Bus session bus and a gnome-keyring-daemon on it, and points this process at
 * that bus through DBUS_SESSION_BUS_ADDRESS. The constructor records the variable before start()
 * replaces it, and the destructor puts it back. The bus has to come first, since the address it
 * prints goes into the keyring's environment and into the check that the keyring has arrived.
 */
#include "PrivateKeyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

// Whether the variable was set is kept apart from its value, because qgetenv() gives an empty
// array both for an unset variable and for an empty one.
PrivateKeyring::PrivateKeyring()
    : m_savedAddress(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
      m_hadAddress(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
{}

PrivateKeyring::~PrivateKeyring()
{
    // The keyring ends before the bus it is connected to. Both are gone before m_dir, declared
    // first and so destroyed last, removes their folder.
    for (QProcess *process : {&m_keyring, &m_bus}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
    if (m_hadAddress)
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_savedAddress);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool PrivateKeyring::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted(10000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_bus.errorString();
        return false;
    }
    // One budget of ten seconds, shared by the wait for the address and the later wait for the
    // keyring: if the address takes 4 s, about 6 s remain for everything after it.
    const QDeadlineTimer deadline(10000);
    while (!m_bus.canReadLine() && !deadline.hasExpired())
        m_bus.waitForReadyRead(100);
    m_address = QString::fromLocal8Bit(m_bus.readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon gave no address");
        return false;
    }
    // From here on a failed start() leaves the variable changed until the destructor runs.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit());

    // Its keyrings and control socket in the folder, unlocked with a
    // password read from standard input: nothing of the machine's own.
    const QString home = m_dir.filePath(QStringLiteral("home"));
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(home + QStringLiteral("/.local/share"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_keyring.setProcessEnvironment(env);
    m_keyring.start(
        QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted(10000)) {
        m_error = QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString();
        return false;
    }
    m_keyring.write("keyring-of-the-test");
    m_keyring.waitForBytesWritten(5000);
    // The daemon reads the password up to the end of input, so the channel must be closed, and a
    // newline would count as part of the password.
    m_keyring.closeWriteChannel();

    // Up once it owns the Secret Service's name on the bus.
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("private-keyring-check"));
    bool owned = false;
    while (!owned && !deadline.hasExpired() && m_keyring.state() == QProcess::Running) {
        owned = bus.isConnected() &&
                bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
        // A pause of up to 100 ms between checks, which also lets QProcess notice that the daemon
        // has exited and so end the loop early.
        if (!owned)
            m_keyring.waitForReadyRead(100);
    }
    // Connections are kept by name: left in place, this one would be handed to a later start() in
    // the same process instead of one to its own bus.
    QDBusConnection::disconnectFromBus(QStringLiteral("private-keyring-check"));
    if (!owned)
        m_error = QStringLiteral("the keyring did not come onto the bus: ") +
                  QString::fromLocal8Bit(m_keyring.readAllStandardError());
    return owned;
}

/*
 * Starts a private dbus-daemon, has it bring up the accessibility bus and its registry, and then
 * reads the accessible objects of a process from there. start() works in a fixed order: daemon,
 * its printed address, session connection, accessibility address, second connection, first
 * registry call. Any step that fails leaves a text in m_error, which is what makes the object not
 * ready. nodesOf() later finds the second connection again by its name and walks down from the
 * registry's root with blocking calls.
 */
#include "AccessibilityBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace {

const QString AccessibleInterface = u"org.a11y.atspi.Accessible"_s;
const QString RegistryService = u"org.a11y.atspi.Registry"_s;
const QString RootPath = u"/org/a11y/atspi/accessible/root"_s;
constexpr int CallTimeoutMs = 10000;

QDBusMessage call(const QDBusConnection &bus, const QString &service, const QString &path,
                  const QString &interface, const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // Blocks the calling thread until the reply or the timeout. A timeout comes back as an error
    // message, which failed() recognises.
    return bus.call(message, QDBus::Block, CallTimeoutMs);
}

// A reply without arguments counts as failed too, so callers may take the first argument once this
// is false.
bool failed(const QDBusMessage &reply)
{
    return reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty();
}

// The (service, path) pairs of a GetChildren reply.
QList<std::pair<QString, QString>> children(const QDBusMessage &reply)
{
    QList<std::pair<QString, QString>> result;
    if (failed(reply))
        return result;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        // Each entry is a structure of a bus name and an object path, and has to be opened and
        // closed around the two reads to keep the argument in step.
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        result.append({service, path.path()});
    }
    list.endArray();
    return result;
}

QString textProperty(const QDBusConnection &bus, const QString &service, const QString &path,
                     const QString &name)
{
    const QDBusMessage reply =
        call(bus, service, path, u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {AccessibleInterface, name});
    return failed(reply) ? QString()
                         : reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

QRect screenExtents(const QDBusConnection &bus, const QString &service, const QString &path)
{
    const QDBusMessage reply =
        call(bus, service, path, u"org.a11y.atspi.Component"_s, u"GetExtents"_s, {QVariant::fromValue(0u)});
    if (failed(reply))
        return {};
    const QDBusArgument box = reply.arguments().constFirst().value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    return QRect(x, y, width, height);
}

} // namespace

AccessibilityBus::AccessibilityBus(const XSession &session)
{
    // isReady() only looks at whether m_error is empty, so a failed start must always leave some
    // text there.
    if (!start(session) && m_error.isEmpty())
        m_error = u"the accessibility bus did not start"_s;
}

AccessibilityBus::~AccessibilityBus()
{
    // Still empty when start() gave up before the second connection. Both connections are closed
    // before the daemon is ended.
    if (!m_a11yConnection.isEmpty())
        QDBusConnection::disconnectFromBus(m_a11yConnection);
    QDBusConnection::disconnectFromBus(u"kumomado-test-session"_s);
    if (m_daemon && m_daemon->state() != QProcess::NotRunning) {
        m_daemon->terminate();
        if (!m_daemon->waitForFinished(3000)) {
            m_daemon->kill();
            m_daemon->waitForFinished(3000);
        }
    }
}

bool AccessibilityBus::start(const XSession &session)
{
    if (!m_runtime.isValid()) {
        m_error = u"no temporary folder for the bus"_s;
        return false;
    }
    // The accessibility bus puts its socket in the runtime folder.
    QProcessEnvironment env = session.environment();
    env.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
    m_daemon = std::make_unique<QProcess>();
    m_daemon->setProcessEnvironment(env);
    m_daemon->setStandardErrorFile(QProcess::nullDevice());
    m_daemon->start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address"_s});
    if (!m_daemon->waitForStarted(5000)) {
        m_error = u"dbus-daemon did not start"_s;
        return false;
    }
    // The address may arrive in pieces, so this waits for a whole line; the five seconds apply to
    // each wait, not to the loop.
    while (!m_daemon->canReadLine()) {
        if (!m_daemon->waitForReadyRead(5000)) {
            m_error = u"dbus-daemon printed no address"_s;
            return false;
        }
    }
    m_sessionAddress = QString::fromLocal8Bit(m_daemon->readLine()).trimmed();

    // Connection names are shared by the whole process, and connecting under a name in use returns
    // the existing connection. Two of these objects must therefore not live at the same time.
    const QDBusConnection sessionBus =
        QDBusConnection::connectToBus(m_sessionAddress, u"kumomado-test-session"_s);
    if (!sessionBus.isConnected()) {
        m_error = u"no connection to the session bus: "_s + sessionBus.lastError().message();
        return false;
    }
    // Asking for the accessibility bus starts it, and a first call to the
    // registry starts the registry, before any program looks for them.
    const QDBusMessage address =
        call(sessionBus, u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s);
    if (failed(address)) {
        m_error = u"the accessibility bus gave no address: "_s + address.errorMessage();
        return false;
    }
    // Set before connecting, so the destructor also drops a connection that failed.
    m_a11yConnection = u"kumomado-test-a11y"_s;
    const QDBusConnection a11y =
        QDBusConnection::connectToBus(address.arguments().constFirst().toString(), m_a11yConnection);
    if (!a11y.isConnected()) {
        m_error = u"no connection to the accessibility bus: "_s + a11y.lastError().message();
        return false;
    }
    const QDBusMessage registry =
        call(a11y, RegistryService, RootPath, AccessibleInterface, u"GetChildren"_s);
    // Any reply will do here; only the registry being up matters, not what it lists.
    if (registry.type() != QDBusMessage::ReplyMessage) {
        m_error = u"the accessibility registry did not answer: "_s + registry.errorMessage();
        return false;
    }
    return true;
}

void AccessibilityBus::exportToPrograms() const
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_sessionAddress.toLocal8Bit());
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

QList<AccessibleNode> AccessibilityBus::nodesOf(qint64 pid) const
{
    QList<AccessibleNode> nodes;
    if (!isReady())
        return nodes;
    const QDBusConnection a11y(m_a11yConnection);
    const auto applications =
        children(call(a11y, RegistryService, RootPath, AccessibleInterface, u"GetChildren"_s));
    for (const auto &[service, path] : applications) {
        // The registry lists applications by bus name only, so the bus itself is asked which
        // process owns each name.
        const QDBusMessage owner =
            call(a11y, u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s,
                 u"GetConnectionUnixProcessID"_s, {service});
        if (!failed(owner) && qint64(owner.arguments().constFirst().toUInt()) == pid)
            collect(service, path, nodes, 0);
    }
    return nodes;
}

void AccessibilityBus::collect(const QString &service, const QString &path, QList<AccessibleNode> &nodes,
                               int depth) const
{
    // Widget trees are shallow; a deeper one would be a loop.
    if (depth > 32)
        return;
    const QDBusConnection a11y(m_a11yConnection);
    // The node goes in before its children, which gives the depth-first order. Calls that fail
    // leave empty texts or an empty rectangle, and the node is still listed.
    nodes.append(AccessibleNode{textProperty(a11y, service, path, u"Name"_s),
                                textProperty(a11y, service, path, u"Description"_s),
                                screenExtents(a11y, service, path)});
    for (const auto &[childService, childPath] :
         children(call(a11y, service, path, AccessibleInterface, u"GetChildren"_s)))
        collect(childService, childPath, nodes, depth + 1);
}

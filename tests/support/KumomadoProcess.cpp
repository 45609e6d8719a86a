#include "support/KumomadoProcess.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <csignal>

KumomadoHome::KumomadoHome()
{
    QDir().mkpath(configHome());
    QDir().mkpath(dataHome());
    QDir().mkpath(runtimeDir());
    QFile::setPermissions(runtimeDir(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool KumomadoHome::writeScheduleFile(const QByteArray &bytes) const
{
    QDir().mkpath(QFileInfo(scheduleFile()).absolutePath());
    QFile file(scheduleFile());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool KumomadoHome::writeSettings(const QString &iniText) const
{
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    QFile file(settingsFile());
    const QByteArray bytes = iniText.toUtf8();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray KumomadoHome::readScheduleFile() const
{
    QFile file(scheduleFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMap<QString, QString> KumomadoHome::readSettings() const
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    QMap<QString, QString> values;
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key).toString());
    return values;
}

KumomadoProcess::KumomadoProcess(const XSession &session, const KumomadoHome &home)
    : m_session(session), m_home(home)
{}

KumomadoProcess::~KumomadoProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool KumomadoProcess::start()
{
    QProcessEnvironment env = m_session.environment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.configHome());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.dataHome());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.runtimeDir());
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
    // No session manager here: the program must not wait for one.
    env.remove(QStringLiteral("SESSION_MANAGER"));
    m_process.setProcessEnvironment(env);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(qEnvironmentVariable("KUMOMADO_BINARY"), {});
    return m_process.waitForStarted(5000);
}

qint64 KumomadoProcess::pid() const
{
    return m_process.processId();
}

QString KumomadoProcess::waitForWindow(const QSize &size, int timeoutMs) const
{
    QString found;
    XSession::waitFor(
        [&] {
            for (const QString &id : m_session.visibleWindowsOfPid(pid())) {
                if (size.isEmpty() || m_session.geometry(id).size() == size) {
                    found = id;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool KumomadoProcess::endWith(int signalNumber, int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return false;
    ::kill(pid_t(pid()), signalNumber);
    return waitForExit(timeoutMs);
}

bool KumomadoProcess::waitForExit(int timeoutMs)
{
    if (!m_process.waitForFinished(timeoutMs))
        return false;
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

QString KumomadoProcess::standardError()
{
    return QString::fromLocal8Bit(m_process.readAllStandardError());
}

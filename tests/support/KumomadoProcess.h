#pragma once

#include "support/XSession.h"

#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

// The real program under a test's X session, with its own XDG folders (and
// so its own settings, Cal.ini and lock). Folders can be shared between two
// runs to test a second start or a restart.
class KumomadoHome
{
public:
    KumomadoHome();
    bool isValid() const { return m_dir.isValid(); }
    QString configHome() const { return m_dir.path() + QStringLiteral("/config"); }
    QString dataHome() const { return m_dir.path() + QStringLiteral("/data"); }
    QString runtimeDir() const { return m_dir.path() + QStringLiteral("/runtime"); }
    QString settingsFile() const { return configHome() + QStringLiteral("/Sorano/Kumomado.conf"); }
    QString scheduleFile() const { return dataHome() + QStringLiteral("/Sorano/Kumomado/Cal.ini"); }

    // Writes a fixture; folders are created as needed.
    bool writeScheduleFile(const QByteArray &bytes) const;
    bool writeSettings(const QString &iniText) const;
    QByteArray readScheduleFile() const;
    // The settings file's values by name, as text.
    QMap<QString, QString> readSettings() const;

private:
    QTemporaryDir m_dir;
};

class KumomadoProcess
{
public:
    KumomadoProcess(const XSession &session, const KumomadoHome &home);
    ~KumomadoProcess();

    bool start();
    qint64 pid() const;
    QProcess &process() { return m_process; }

    // Waits for a viewable window of the program matching the size (any size
    // when empty); returns its id or an empty text.
    QString waitForWindow(const QSize &size = {}, int timeoutMs = 15000) const;
    // Ends the program with a signal and waits; true when it exited by itself
    // with code 0 within the time.
    bool endWith(int signalNumber, int timeoutMs = 10000);
    bool waitForExit(int timeoutMs = 10000);
    QString standardError();

private:
    const XSession &m_session;
    const KumomadoHome &m_home;
    QProcess m_process;
};

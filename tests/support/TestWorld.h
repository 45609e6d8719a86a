#pragma once

#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <array>

// A world of its own for one test: fresh XDG folders for the settings, the
// schedule file and the lock, with the settings store pointed there too.
// Everything is put back when it goes, even when a check fails.
class TestWorld
{
public:
    TestWorld()
    {
        for (std::size_t i = 0; i < Variables.size(); ++i) {
            m_saved[i] = qgetenv(Variables[i]);
            m_wasSet[i] = qEnvironmentVariableIsSet(Variables[i]);
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("config"));
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
        QDir(m_dir.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(runtimeDir(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", runtimeDir().toLocal8Bit());
        useConfigHome(configHome());
    }

    ~TestWorld()
    {
        for (std::size_t i = 0; i < Variables.size(); ++i) {
            if (m_wasSet[i])
                qputenv(Variables[i], m_saved[i]);
            else
                qunsetenv(Variables[i]);
        }
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    TestWorld(const TestWorld &) = delete;
    TestWorld &operator=(const TestWorld &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // A scratch folder beside the XDG ones.
    QString folder() const { return m_dir.path(); }
    QString configHome() const
    {
        return m_configHome.isEmpty() ? m_dir.path() + QStringLiteral("/config") : m_configHome;
    }
    QString dataHome() const { return m_dir.path() + QStringLiteral("/data"); }
    QString runtimeDir() const { return m_dir.path() + QStringLiteral("/runtime"); }
    QString settingsFile() const { return configHome() + QStringLiteral("/Sorano/Kumomado.conf"); }
    QString scheduleFile() const { return dataHome() + QStringLiteral("/Sorano/Kumomado/Cal.ini"); }
    QString lockFile() const { return runtimeDir() + QStringLiteral("/kumomado.lock"); }

    // Moves the settings store under another folder, e.g. one made unusable
    // on purpose.
    void useConfigHome(const QString &home)
    {
        m_configHome = home;
        qputenv("XDG_CONFIG_HOME", home.toLocal8Bit());
        // QSettings reads XDG_CONFIG_HOME once per process: without this a
        // second test would still write into the first one's folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home);
    }

private:
    static constexpr std::array<const char *, 3> Variables{"XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                           "XDG_RUNTIME_DIR"};

    QTemporaryDir m_dir;
    QString m_configHome;
    std::array<QByteArray, 3> m_saved;
    std::array<bool, 3> m_wasSet{};
};

#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>

// A world of its own for one test: fresh XDG folders for the settings, the
// schedule file and the lock, with this process's settings store pointed
// there too. Programs a test starts are handed the same folders through
// environment(). Everything is put back when it goes, even when a check fails.
//
// The paths below are written out by hand on purpose: they are where the
// program must keep its files, not where it happens to.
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
        // Qt refuses a runtime folder that others may enter.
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
    // Every file under the world's folders that holds these bytes: where a
    // secret must never be.
    QStringList filesHolding(const QByteArray &bytes) const
    {
        QStringList found;
        QDirIterator it(folder(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
                found << file.fileName();
        }
        return found;
    }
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

    // The files a program finds at its start; folders are made as needed.
    bool writeScheduleFile(const QByteArray &bytes) const { return writeFile(scheduleFile(), bytes); }
    bool writeSettings(const QString &iniText) const { return writeFile(settingsFile(), iniText.toUtf8()); }

    // What a program left behind.
    QByteArray readScheduleFile() const
    {
        QFile file(scheduleFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The settings file's values by name, as text.
    QMap<QString, QString> readSettings() const
    {
        const QSettings settings(settingsFile(), QSettings::IniFormat);
        QMap<QString, QString> values;
        for (const QString &key : settings.allKeys())
            values.insert(key, settings.value(key).toString());
        return values;
    }

    // base with this world's folders, for a program the test starts.
    QProcessEnvironment environment(QProcessEnvironment base) const
    {
        base.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        base.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        base.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        return base;
    }

private:
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    static constexpr std::array<const char *, 3> Variables{"XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                           "XDG_RUNTIME_DIR"};

    QTemporaryDir m_dir;
    QString m_configHome;
    std::array<QByteArray, 3> m_saved;
    std::array<bool, 3> m_wasSet{};
};

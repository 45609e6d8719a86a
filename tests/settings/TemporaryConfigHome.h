#pragma once

#include <QByteArray>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

// Points the user's settings store at a fresh folder for one test and puts the
// old one back when the test ends, even when a check fails.
class TemporaryConfigHome
{
public:
    // The store under a new empty folder.
    TemporaryConfigHome() { useConfigHome(m_dir.path()); }

    ~TemporaryConfigHome()
    {
        if (m_hadOld)
            qputenv("XDG_CONFIG_HOME", m_old);
        else
            qunsetenv("XDG_CONFIG_HOME");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    TemporaryConfigHome(const TemporaryConfigHome &) = delete;
    TemporaryConfigHome &operator=(const TemporaryConfigHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); } // a scratch folder of its own
    QString storeFile() const { return m_configHome + QStringLiteral("/Sorano/Kumomado.conf"); }

    // Moves the store under another folder, e.g. one made unusable on purpose.
    void useConfigHome(const QString &configHome)
    {
        m_configHome = configHome;
        qputenv("XDG_CONFIG_HOME", configHome.toLocal8Bit());
        // QSettings reads XDG_CONFIG_HOME once per process, so a second test
        // would still write into the first one's folder without this.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configHome);
    }

private:
    QTemporaryDir m_dir;
    QString m_configHome;
    bool m_hadOld = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    QByteArray m_old = qgetenv("XDG_CONFIG_HOME");
};

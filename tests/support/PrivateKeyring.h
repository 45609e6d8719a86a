#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A Secret Service of its own for one test: a private session bus
// (dbus-daemon with a configuration that activates nothing) and
// gnome-keyring-daemon on it, its login keyring made and unlocked with a
// test password, its files under the given data and runtime folders. Both
// end when this goes.
class PrivateKeyring
{
public:
    PrivateKeyring() = default;
    ~PrivateKeyring();
    PrivateKeyring(const PrivateKeyring &) = delete;
    PrivateKeyring &operator=(const PrivateKeyring &) = delete;

    // Starts the bus alone, with no keyring on it.
    bool startBus();
    // Starts the keyring on the bus (startBus first, unless already done),
    // keeping its files under dataHome/keyrings and runtimeDir/keyring, and
    // waits until it answers as org.freedesktop.secrets.
    bool startKeyring(const QString &dataHome, const QString &runtimeDir);
    void stopKeyring();
    QString error() const { return m_error; }

    QString busAddress() const { return m_address; }
    // The environment a program needs to reach this bus.
    QProcessEnvironment
    environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

private:
    bool secretServiceAnswers() const;

    QTemporaryDir m_dir{QStringLiteral("/tmp/kumomado-bus-XXXXXX")}; // short: a socket path has a small limit
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
    QString m_error;
};

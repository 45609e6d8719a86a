#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A desktop keyring of the test's own: a private D-Bus session bus with a
// Secret Service (gnome-keyring-daemon) on it, its keyring unlocked and kept
// in a temporary folder. While it lives, this process and the programs it
// starts with busAddress() in their environment store passwords there.
class PrivateKeyring
{
public:
    PrivateKeyring();
    ~PrivateKeyring();

    // Starts the bus and the keyring; false with error() set when either
    // does not come up.
    bool start();
    QString error() const { return m_error; }
    QString busAddress() const { return m_address; }
    // The folder the keyring keeps its files in.
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
    QByteArray m_savedAddress;
    bool m_hadAddress = false;
    QString m_error;
};

#pragma once

#include "support/XSession.h"

#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// What a screen reader sees of one accessible object.
struct AccessibleNode
{
    QString name;
    QString description; // a widget's tool tip, unless it was given another
    QRect extents;       // on the screen
};

// A private D-Bus session for one system test, with the accessibility bus
// and its registry that the desktop's screen readers use, so that the test
// reads the program's windows as a screen reader would. The bus daemon is
// ended by process id when this goes; the accessibility bus it started ends
// with it.
class AccessibilityBus
{
public:
    explicit AccessibilityBus(const XSession &session);
    ~AccessibilityBus();

    bool isReady() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Puts the session bus and the toolkit's switch for its accessibility
    // bridge into this process's environment, from which the test's
    // programs start.
    void exportToPrograms() const;

    // Every accessible object of the process's windows, depth first; empty
    // while the process has not joined the registry.
    QList<AccessibleNode> nodesOf(qint64 pid) const;

private:
    bool start(const XSession &session);
    void collect(const QString &service, const QString &path, QList<AccessibleNode> &nodes, int depth) const;

    QTemporaryDir m_runtime;
    std::unique_ptr<QProcess> m_daemon;
    QString m_sessionAddress;
    QString m_error;
    QString m_a11yConnection; // the name of the connection to the accessibility bus
};

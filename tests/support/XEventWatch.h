#pragma once

#include "support/XSession.h"

#include <QProcess>
#include <QString>

// The X events one window receives, as xev reports them: a test waits for
// the event that tells something happened instead of waiting a while.
// Only the structure (map, unmap, configure) and visibility events count.
class XEventWatch
{
public:
    XEventWatch(const XSession &session, const QString &windowId);
    ~XEventWatch();

    XEventWatch(const XEventWatch &) = delete;
    XEventWatch &operator=(const XEventWatch &) = delete;

    // True once xev listens on the window.
    bool isWatching() const { return m_watching; }
    // How often an event or state (e.g. "MapNotify", "VisibilityFullyObscured")
    // has been reported so far.
    int count(const QString &name);

private:
    QProcess m_xev;
    QString m_seen;
    bool m_watching = false;
};

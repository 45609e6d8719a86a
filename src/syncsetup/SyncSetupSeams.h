#pragma once

#include "caldav/CalDavDiscovery.h"
#include "caldav/DavAccount.h"
#include "caldav/SyncSetup.h"
#include "platform/Keyring.h"

#include <QString>
#include <QUrl>

#include <functional>

// What the sync setup dialog reaches outside itself. The network and the
// keyring are called on a thread of the dialog's own, so they may block;
// the program hands the real ones, tests hand doubles.
struct SyncSetupSeams
{
    // On the dialog's worker thread.
    std::function<CalDavDiscovery::Result(const DavAccount &account)> discover;
    std::function<QUrl(const DavAccount &account, const QUrl &home, const QString &name, QString *error)>
        createCalendar;
    std::function<Keyring::Result(const QString &user, const QUrl &server)> readPassword;
    std::function<Keyring::Result(const QString &user, const QUrl &server, const QString &password)>
        storePassword;
    // On the main thread: the stored setup, and the one the user accepts.
    std::function<SyncSetup()> load;
    std::function<void(const SyncSetup &setup)> save;
};

#pragma once

#include "caldav/DavClient.h"

#include <QList>
#include <QString>
#include <QUrl>

// Finding the calendars from what a user knows: a server's address (its
// /.well-known/caldav, then current-user-principal and calendar-home-set),
// a principal, or a calendar's own address.
namespace CalDavDiscovery {

struct Calendar
{
    QUrl url;
    QString displayName; // the last path segment where the server gives none
    QString color;       // "#RRGGBB" or "#RRGGBBAA" as the server gives it; may be empty
};

struct Result
{
    bool ok = false;
    QString error; // for the user
    // The SHA-256 of the server's certificate when discovery stopped because
    // it did not verify, for the user to accept.
    QByteArray untrustedCertificate;
    QUrl principal;
    QUrl home;                 // where a new calendar is made
    QList<Calendar> calendars; // those that hold events
};

Result discover(DavClient &client, const QUrl &start);

// Makes an event calendar in the home with this display name (MKCALENDAR);
// returns its address, or an empty one with error set.
QUrl createCalendar(DavClient &client, const QUrl &home, const QString &displayName,
                    QString *error = nullptr);

} // namespace CalDavDiscovery

/*
 * Lets a password go out over https, or otherwise only to localhost or a literal loopback address
 * such as 127.0.0.1.
 */
#include "caldav/DavAccount.h"

#include <QHostAddress>

bool DavAccount::mayAuthenticate() const
{
    if (url.scheme() == QLatin1String("https"))
        return true;
    const QString host = url.host();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

/*
 * An invalid address returns false without the desktop being asked.
 */
#include "platform/QtLinkOpener.h"

#include <QDesktopServices>
#include <QUrl>

bool QtLinkOpener::open(const QUrl &url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

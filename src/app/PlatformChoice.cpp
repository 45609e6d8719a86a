#include "app/PlatformChoice.h"

#include <QList>
#include <QtGlobal>

namespace PlatformChoice {

QByteArray forSession(const QByteArray &requested, const QByteArray &waylandDisplay,
                      const QByteArray &sessionType)
{
    const bool waylandSession = !waylandDisplay.isEmpty() || sessionType.trimmed().toLower() == "wayland";
    if (!waylandSession)
        return {};
    // A list ("wayland;xcb") is tried in order: any Wayland entry in it
    // would win or be the fallback, so the whole list gives way.
    bool asksForWayland = requested.trimmed().isEmpty();
    for (const QByteArray &entry : requested.split(';')) {
        // "wayland", "wayland-egl", "wayland:option=..."
        if (entry.trimmed().toLower().startsWith("wayland"))
            asksForWayland = true;
    }
    return asksForWayland ? QByteArray("xcb") : QByteArray();
}

void applyToEnvironment()
{
    const QByteArray platform =
        forSession(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace PlatformChoice

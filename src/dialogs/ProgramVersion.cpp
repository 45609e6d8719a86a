/*
 * Builds the version caption from three numbers, which the overload without arguments takes from
 * the build's macros.
 */
#include "dialogs/ProgramVersion.h"

namespace ProgramVersion {

QString caption(int major, int minor, int revision)
{
    // Two digits are the least: a minor of 123 stays whole.
    QString text = QStringLiteral("Version %1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
    if (revision != 0)
        text += QStringLiteral(".%1").arg(revision);
    return text;
}

QString caption()
{
    return caption(KUMOMADO_VERSION_MAJOR, KUMOMADO_VERSION_MINOR, KUMOMADO_VERSION_PATCH);
}

} // namespace ProgramVersion

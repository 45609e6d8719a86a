#include "platform/SystemColors.h"

#include <QGuiApplication>

namespace SystemColors {

bool isSystemColor(qint32 value)
{
    return (quint32(value) & 0x80000000u) != 0;
}

QColor toQColor(qint32 value)
{
    return toQColor(value, QGuiApplication::palette());
}

QColor toQColor(qint32 value, const QPalette &palette)
{
    if (!isSystemColor(value)) {
        const quint32 v = quint32(value);
        return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
    }
    switch (quint32(value) & 0xff) {
    case 1: // the desktop: there is no single desktop colour on X11, so a fixed teal stands in
        return QColor(0, 128, 128);
    case 5: // window background
        return palette.color(QPalette::Base);
    case 13: // highlight
        return palette.color(QPalette::Highlight);
    case 14: // highlighted text
        return palette.color(QPalette::HighlightedText);
    case 4: // menu bar
    case 30:
        return palette.color(QPalette::Button);
    case 8: // window text
        return palette.color(QPalette::WindowText);
    case 15: // button face
        return palette.color(QPalette::Button);
    default:
        return palette.color(QPalette::Window);
    }
}

qint32 fromQColor(const QColor &color)
{
    return qint32(color.red() + 256 * color.green() + 65536 * color.blue());
}

} // namespace SystemColors

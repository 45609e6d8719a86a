#include "calendar/PlainToolTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

PlainToolTip::PlainToolTip(QWidget *widget) : QObject(widget) {}

void PlainToolTip::install(QWidget *widget)
{
    if (widget)
        widget->installEventFilter(new PlainToolTip(widget));
}

QString PlainToolTip::richTextFor(const QString &plain)
{
    QString lines = plain;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Kept whole as a plain tool tip would be: a rich one is wrapped.
    return QStringLiteral("<p style='white-space:pre'>") + lines.toHtmlEscaped() + QStringLiteral("</p>");
}

bool PlainToolTip::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    const QString tip = widget->toolTip();
    if (tip.isEmpty())
        return false; // the widget passes it on, as it does without a tip
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), richTextFor(tip), widget, QRect(),
                       widget->toolTipDuration());
    return true;
}

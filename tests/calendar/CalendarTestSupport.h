#pragma once

// Shared pieces of the calendar window tests: a screen that can be read (or
// not) and counts the reads, entries built in one line, and the look of the
// grid as plain values that compare and print.
#include "calendar/CalendarFrm.h"
#include "calendar/MonthGrid.h"
#include "platform/ScreenCopy.h"
#include "schedule/ScheduleEntry.h"
#include "support/Entries.h"

#include <QLabel>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QStringList>

// The desktop under the window: a pattern whose every pixel depends on its
// place on the screen, so that a copy from the wrong place does not match.
class FakeScreen : public ScreenCopy
{
public:
    bool readable = true;
    mutable QList<QRect> copies;

    static QColor colourAt(int x, int y) { return QColor((x * 7) % 256, (y * 5) % 256, 77); }

    bool canReadScreen() const override { return readable; }
    QPixmap copy(const QRect &rect) const override
    {
        if (!readable)
            return {};
        copies << rect;
        QImage image(rect.size(), QImage::Format_RGB32);
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x)
                image.setPixelColor(x, y, colourAt(rect.x() + x, rect.y() + y));
        return QPixmap::fromImage(image);
    }
};

namespace CalendarTest {

using TestEntries::monthly;
using TestEntries::oneOff;
using TestEntries::yearly;

inline ScheduleEntry nthWeekday(const QString &key, int week, int weekday, bool monthly, const QString &text,
                                int colour = 0)
{
    return monthly ? TestEntries::monthlyNth(key, week, weekday, text, colour)
                   : TestEntries::yearlyNth(key, week, weekday, text, colour);
}

inline QLabel *textLabel(const CalendarFrm &calendar, int n)
{
    return calendar.findChild<QLabel *>(QStringLiteral("LB_B_%1").arg(n));
}

inline QLabel *shadowLabel(const CalendarFrm &calendar, int n)
{
    return calendar.findChild<QLabel *>(QStringLiteral("LB_A_%1").arg(n));
}

// Caption, tool tip and text colour of every cell, one text a cell.
inline QStringList gridLook(const CalendarFrm &calendar)
{
    QStringList look;
    for (int n = 0; n < MonthGrid::CellCount; ++n) {
        const QLabel *text = textLabel(calendar, n);
        const QLabel *shadow = shadowLabel(calendar, n);
        QString line =
            QStringLiteral("%1: '%2' tip '%3' %4")
                .arg(n)
                .arg(text->text(), text->toolTip(), text->palette().color(QPalette::WindowText).name());
        if (shadow->text() != text->text())
            line += QStringLiteral(" shadow '%1'").arg(shadow->text());
        look << line;
    }
    return look;
}

} // namespace CalendarTest

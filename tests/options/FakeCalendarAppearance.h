/*
 * Turns calls on the calendar's look into lines of text that a test can compare. The font setters
 * also store the value they are given, and font() hands it back, so a font that was set once no
 * longer differs when it is compared again. Nothing is drawn, and the settings are read only
 * during construction.
 */
#pragma once

#include "app/CalendarAppearance.h"
#include "settings/Settings.h"

#include <QStringList>

#include <functional>

// Stands in for the calendar's look: records every change, in order, in the
// log the calendar double writes to, and keeps the fonts it was given so that
// the dialog can compare with them.
class FakeCalendarAppearance : public CalendarAppearance
{
public:
    // The fonts are copied here once. A test that changes the font settings afterwards leaves the
    // double with the old fonts.
    FakeCalendarAppearance(const Settings &settings, QStringList &log) : m_log(log)
    {
        m_fonts[0] = {settings.FontName, double(settings.FontSize), settings.FontItalic, settings.FontBold};
        m_fonts[1] = {settings.DayFontName, double(settings.DayFontSize), settings.DayFontItalic,
                      settings.DayFontBold};
    }

    // The colour is logged as a signed decimal, so 0x203040 reads "background 2109504" and a value
    // with the top bit set reads as a negative number.
    void setBackgroundColor(qint32 color) override { m_log << QStringLiteral("background %1").arg(color); }
    void copyDesktop() override
    {
        m_log << QStringLiteral("copy desktop");
        // The hook runs in the middle of the caller's work, after the line is logged, so a test
        // can look at the state at that moment. An empty hook is skipped.
        if (duringCopy)
            duringCopy();
    }
    void drawFrame() override { m_log << QStringLiteral("frame"); }
    void drawTodayMark() override { m_log << QStringLiteral("mark"); }
    void setTitleColor(qint32 color) override { m_log << QStringLiteral("title colour %1").arg(color); }
    void setShadowColor(qint32 color) override { m_log << QStringLiteral("shadow colour %1").arg(color); }
    void showMonthIcons(bool shown) override
    {
        m_log << (shown ? QStringLiteral("icons shown") : QStringLiteral("icons hidden"));
    }
    LabelFont font(FontGroup group) const override { return m_fonts[index(group)]; }
    void setFontFamily(FontGroup group, const QString &family) override
    {
        m_fonts[index(group)].family = family;
        m_log << QStringLiteral("%1 family %2").arg(name(group), family);
    }
    void setFontSize(FontGroup group, int pointSize) override
    {
        m_fonts[index(group)].pointSize = pointSize;
        m_log << QStringLiteral("%1 size %2").arg(name(group)).arg(pointSize);
    }
    void setFontItalic(FontGroup group, bool italic) override
    {
        m_fonts[index(group)].italic = italic;
        // A bool goes through arg() as a number, so the line ends in 1 or 0.
        m_log << QStringLiteral("%1 italic %2").arg(name(group)).arg(italic);
    }
    void setFontBold(FontGroup group, bool bold) override
    {
        m_fonts[index(group)].bold = bold;
        m_log << QStringLiteral("%1 bold %2").arg(name(group)).arg(bold);
    }

    std::function<void()> duringCopy;

private:
    static int index(FontGroup group) { return group == FontGroup::TitleAndHeader ? 0 : 1; }
    static QString name(FontGroup group)
    {
        return group == FontGroup::TitleAndHeader ? QStringLiteral("header") : QStringLiteral("days");
    }

    // Held by reference: the list must outlive this object.
    QStringList &m_log;
    LabelFont m_fonts[2];
};

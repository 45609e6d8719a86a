#pragma once

#include <QString>
#include <QStringList>

// The 23 appearance and behaviour settings, named as they are stored.
// Colours are 32-bit values: red + 256 * green + 65536 * blue, or with the top
// bit set a system colour whose index is the low byte.
struct Settings
{
    int Left = 0; // units of 1/1440 inch
    int Top = 0;
    bool Transparency = false;
    bool CalendarBox = false;
    bool MonthIcon = true;
    bool ShowTitle = true;
    bool BottomView = false;
    qint32 CursorColor = 13172580;
    qint32 CalendarBackColor = qint32(0x80000001u);
    qint32 BoxColor = qint32(0x80000005u);
    QString FontName = QStringLiteral("ＭＳ 明朝");
    int FontSize = 9;
    bool FontItalic = false;
    bool FontBold = false;
    QString DayFontName = QStringLiteral("ＭＳ 明朝"); // LoadSettings picks by the installed fonts
    int DayFontSize = 9;
    bool DayFontItalic = false;
    bool DayFontBold = true;
    qint32 SaturdayColor = 16750080;
    qint32 SundayColor = 255;
    qint32 WeekdaysColor = 16777215;
    qint32 YearColor = 16777215;
    qint32 ShadowColor = 4605510;
};

// The font every name falls back to.
inline const QString DefaultFontName = QStringLiteral("ＭＳ 明朝");

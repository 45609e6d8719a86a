#pragma once

#include <QString>

#include <span>
#include <variant>

// The font every name falls back to.
inline const QString DefaultFontName = QStringLiteral("ＭＳ 明朝");

// The 25 appearance and behaviour settings, named as they are stored, each
// initialised to its default. How each one is stored and read is its row in
// settingDescriptors(); a new setting is a field here and a row there.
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
    qint32 CursorColor = 13172580;                  // RGB(100, 255, 200)
    qint32 CalendarBackColor = qint32(0x80000001u); // system colour 1, the desktop
    qint32 BoxColor = qint32(0x80000005u);          // system colour 5, the window background
    QString FontName = DefaultFontName;
    int FontSize = 9;
    bool FontItalic = false;
    bool FontBold = false;
    QString DayFontName = DefaultFontName; // LoadSettings prefers the row's font when it is installed
    int DayFontSize = 9;
    bool DayFontItalic = false;
    bool DayFontBold = true;
    qint32 SaturdayColor = 16750080; // RGB(0, 150, 255)
    qint32 SundayColor = 255;        // palette colour 12, red
    qint32 WeekdaysColor = 16777215; // palette colour 15, white
    qint32 YearColor = 16777215;
    qint32 ShadowColor = 4605510; // RGB(70, 70, 70)
    // Japan's national days off shown on the grid and in the list; off, both
    // look as the schedule alone makes them.
    bool NationalHolidays = false;
    // The program starts at login; what the options dialog shows is whether
    // the desktop's autostart entry is there.
    bool Autostart = false;

    bool operator==(const Settings &) const = default;
};

// How a stored text becomes a value and back.
enum class SettingRule {
    Position,    // 32-bit decimal, rounded halves to even
    FontSize,    // 16-bit decimal, rounded halves to even, and above 0
    ExactlyTrue, // on only for exactly "True"; written "True"/"False"
    TruthValue,  // "True", "False", or a number that is on when not 0
    Colour,      // 32-bit decimal; unsigned texts wrap to the same bits
    FontName,    // the text as it is
};

struct SettingDescriptor
{
    const char *name; // the stored value's name
    SettingRule rule;
    std::variant<int Settings::*, bool Settings::*, QString Settings::*> field;
    // A font name that replaces the default when a font of exactly this name
    // is installed (nullptr: the default stands).
    const char *preferredFont = nullptr;
};

// All settings in the order they are read and written.
std::span<const SettingDescriptor> settingDescriptors();

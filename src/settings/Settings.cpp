/*
 * Builds, at compile time, the table that ties each stored name to its reading rule and to the
 * member of Settings it fills. Loading and saving both walk this one table, so names, rules and
 * order cannot drift apart between them. The makers fix rule and member type together because the
 * store picks the member out of the variant by rule, and std::get throws when the type is another
 * one.
 */
#include "settings/Settings.h"

#include <array>

namespace {

// One maker per rule, so a row cannot pair a rule with a field of the wrong type.
constexpr SettingDescriptor position(const char *name, int Settings::*field)
{
    return {name, SettingRule::Position, field};
}
constexpr SettingDescriptor fontSize(const char *name, int Settings::*field)
{
    return {name, SettingRule::FontSize, field};
}
constexpr SettingDescriptor exactlyTrue(const char *name, bool Settings::*field)
{
    return {name, SettingRule::ExactlyTrue, field};
}
constexpr SettingDescriptor truthValue(const char *name, bool Settings::*field)
{
    return {name, SettingRule::TruthValue, field};
}
// qint32 is int, so the variant holds a colour in its int alternative and only the rule tells it
// from a position.
constexpr SettingDescriptor colour(const char *name, qint32 Settings::*field)
{
    return {name, SettingRule::Colour, field};
}
constexpr SettingDescriptor fontName(const char *name, QString Settings::*field,
                                     const char *preferredFont = nullptr)
{
    return {name, SettingRule::FontName, field, preferredFont};
}

// The array's length is deduced, so a new row needs no count changed. A name is the key in the
// stored file: renaming one leaves the saved value unread, and the setting goes back to its
// default.
constexpr std::array descriptors{
    position("Left", &Settings::Left),
    position("Top", &Settings::Top),
    exactlyTrue("Transparency", &Settings::Transparency),
    exactlyTrue("CalendarBox", &Settings::CalendarBox),
    exactlyTrue("MonthIcon", &Settings::MonthIcon),
    exactlyTrue("ShowTitle", &Settings::ShowTitle),
    exactlyTrue("BottomView", &Settings::BottomView),
    colour("CursorColor", &Settings::CursorColor),
    colour("CalendarBackColor", &Settings::CalendarBackColor),
    colour("BoxColor", &Settings::BoxColor),
    fontName("FontName", &Settings::FontName),
    fontSize("FontSize", &Settings::FontSize),
    truthValue("FontItalic", &Settings::FontItalic),
    truthValue("FontBold", &Settings::FontBold),
    fontName("DayFontName", &Settings::DayFontName, "Comic Sans MS"),
    fontSize("DayFontSize", &Settings::DayFontSize),
    truthValue("DayFontItalic", &Settings::DayFontItalic),
    truthValue("DayFontBold", &Settings::DayFontBold),
    colour("SaturdayColor", &Settings::SaturdayColor),
    colour("SundayColor", &Settings::SundayColor),
    colour("WeekdaysColor", &Settings::WeekdaysColor),
    colour("YearColor", &Settings::YearColor),
    colour("ShadowColor", &Settings::ShadowColor),
    truthValue("NationalHolidays", &Settings::NationalHolidays),
    truthValue("Autostart", &Settings::Autostart),
};
} // namespace

std::span<const SettingDescriptor> settingDescriptors()
{
    // The span refers to a table that lives as long as the program, so callers may keep it.
    return descriptors;
}

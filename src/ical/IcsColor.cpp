/*
 * Maps palette numbers to CSS colour names and back, the number being the index into one name
 * table. On the way back a value is tried as a table name, then as an alias, then as hex that must
 * equal a palette value exactly.
 */
#include "ical/IcsColor.h"

#include "schedule/Palette.h"

#include <array>

using namespace Qt::StringLiterals;

namespace IcsColor {

namespace {

// In palette order, 0 to 15.
constexpr std::array<QStringView, Palette::ColorCount> Names{
    u"black", u"navy", u"green", u"teal", u"maroon", u"purple",  u"olive",  u"silver",
    u"gray",  u"blue", u"lime",  u"aqua", u"red",    u"fuchsia", u"yellow", u"white"};

struct Alias
{
    QStringView name;
    int number;
};
constexpr std::array<Alias, 3> Aliases{{{u"grey", 8}, {u"cyan", 11}, {u"magenta", 13}}};

std::optional<int> fromHex(QStringView value)
{
    if (value.size() != 7 || value.front() != u'#')
        return std::nullopt;
    bool ok = false;
    // Red is the top byte here but the lowest in a palette value: #000080 reads as 128 and becomes
    // 128 * 65536 = 8388608.
    const uint rgb = value.mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Palette values are red + 256 * green + 65536 * blue.
    const qint32 paletteValue = qint32(((rgb >> 16) & 0xff) | (rgb & 0xff00) | ((rgb & 0xff) << 16));
    for (int n = 0; n < Palette::ColorCount; ++n) {
        if (Palette::value(n) == paletteValue)
            return n;
    }
    return std::nullopt;
}

} // namespace

QString nameOf(int colorNumber)
{
    if (colorNumber <= 0 || colorNumber >= Palette::ColorCount)
        return {};
    return Names[size_t(colorNumber)].toString();
}

std::optional<int> numberOf(const QString &value)
{
    // The tables are in lower case, so the value must be folded before comparing.
    const QString name = value.trimmed().toLower();
    for (int n = 0; n < Palette::ColorCount; ++n) {
        if (name == Names[size_t(n)])
            return n;
    }
    for (const Alias &alias : Aliases) {
        if (name == alias.name)
            return alias.number;
    }
    return fromHex(name);
}

} // namespace IcsColor

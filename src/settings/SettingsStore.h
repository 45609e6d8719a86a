#pragma once

#include "settings/Settings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QSettings;

// Reading and writing the 25 settings in QSettings("Sorano", "Kumomado"),
// each value as the text the design gives it ("True", "-120",
// "-2147483647", a font name), stored as a string so the file shows it.
namespace SettingsStore {

// What the desktop tells the store; injected so the store needs no display.
struct Environment
{
    Environment() = default;
    Environment(bool screenCanBeRead, QStringList fontFamilies,
                std::function<QStringList()> listFontFamilies = {})
        : screenCanBeRead(screenCanBeRead), fontFamilies(std::move(fontFamilies)),
          listFontFamilies(std::move(listFontFamilies))
    {}

    // Whether the screen under a window can be read; Transparency is forced
    // off when this is false, since nothing could show through.
    bool screenCanBeRead = false;
    // Names of the installed fonts (for the DayFontName default).
    QStringList fontFamilies;
    // Gives the names when fontFamilies is empty, called at most once and
    // only when a default depends on them: reading the installed fonts takes
    // time at start, and a store that names its fonts never needs them.
    std::function<QStringList()> listFontFamilies;
};

// Reads all 25 values; blank, missing or unreadable values take their defaults.
// Never fails: a store that cannot be read gives the defaults.
Settings LoadSettings(const QSettings &store, const Environment &environment);
Settings LoadSettings(const Environment &environment); // the user's store

// The settings half of SaveAll: writes all 25 values in table order.
// Returns false when any value could not be stored (the caller reports it).
bool SaveSettings(QSettings &store, const Settings &settings);
bool SaveSettings(const Settings &settings); // the user's store

// Reading rules, exposed for tests and for the options dialog. Each takes the
// stored text as it is; nullopt means the text cannot be read by that rule.
bool readTrue(const QString &stored);                        // on only for exactly "True"
std::optional<bool> readTruthValue(const QString &stored);   // "True"/"False"/number
std::optional<int> readRoundedNumber(const QString &stored); // 16-bit, halves to even
std::optional<int> readPosition(const QString &stored);      // 32-bit, halves to even
std::optional<qint32> readColor(const QString &stored);      // 32-bit, signed or unsigned text

} // namespace SettingsStore

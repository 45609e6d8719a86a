#include "settings/SettingsStore.h"

#include "schedule/Rounding.h"

#include <QSettings>
#include <QVariant>

#include <cmath>
#include <limits>

namespace SettingsStore {

namespace {

const QString TrueText = QStringLiteral("True");
const QString FalseText = QStringLiteral("False");

QSettings userStore()
{
    return QSettings(QStringLiteral("Sorano"), QStringLiteral("Kumomado"));
}

// The text a value holds, as one string whatever the ini format made of it.
QString storedText(const QSettings &store, const QString &name)
{
    const QVariant value = store.value(name);
    // The ini format splits an unquoted value at its commas, so a hand-edited
    // font name such as "Noto Sans, Bold" comes back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    // Anything else another program left there is taken by its string form;
    // one without (a rectangle, say) reads as blank.
    return value.toString();
}

// A decimal number rounded to an integer; texts such as "12.5", " 12 " and
// "1e3" are numbers too, since a hand-edited file may hold them.
std::optional<double> readWholeNumber(const QString &stored)
{
    bool ok = false;
    const double value = stored.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return Rounding::halfToEven(value);
}

// A font of size 0 or less cannot be drawn, so such a size counts as
// unreadable and the default stands.
std::optional<int> readFontSize(const QString &stored)
{
    const std::optional<int> size = readRoundedNumber(stored);
    if (size && *size <= 0)
        return std::nullopt;
    return size;
}

template <typename T> void assign(Settings &settings, T Settings::*field, const std::optional<T> &value)
{
    if (value)
        settings.*field = *value;
}

void readInto(Settings &settings, const SettingDescriptor &row, const QString &stored)
{
    switch (row.rule) {
    case SettingRule::Position:
        assign(settings, std::get<int Settings::*>(row.field), readPosition(stored));
        break;
    case SettingRule::FontSize:
        assign(settings, std::get<int Settings::*>(row.field), readFontSize(stored));
        break;
    case SettingRule::ExactlyTrue:
        settings.*std::get<bool Settings::*>(row.field) = readTrue(stored);
        break;
    case SettingRule::TruthValue:
        assign(settings, std::get<bool Settings::*>(row.field), readTruthValue(stored));
        break;
    case SettingRule::Colour:
        assign(settings, std::get<qint32 Settings::*>(row.field), readColor(stored));
        break;
    case SettingRule::FontName:
        settings.*std::get<QString Settings::*>(row.field) = stored;
        break;
    }
}

// The installed font names, asked for once and only when first needed.
class FontNames
{
public:
    explicit FontNames(const Environment &environment) : m_environment(environment) {}

    bool contains(const QString &family)
    {
        if (!m_list) {
            m_list = m_environment.fontFamilies;
            if (m_list->isEmpty() && m_environment.listFontFamilies)
                m_list = m_environment.listFontFamilies();
        }
        return m_list->contains(family, Qt::CaseSensitive);
    }

private:
    const Environment &m_environment;
    std::optional<QStringList> m_list;
};

void applyDefault(Settings &settings, const SettingDescriptor &row, FontNames &fonts)
{
    // Settings starts out with the defaults; only a preferred font depends on
    // the machine, and its name must match exactly, letter case included.
    if (row.preferredFont) {
        const QString preferred = QString::fromLatin1(row.preferredFont);
        if (fonts.contains(preferred))
            settings.*std::get<QString Settings::*>(row.field) = preferred;
    }
}

struct TextOf
{
    const Settings &settings;
    QString operator()(int Settings::*field) const { return QString::number(settings.*field); }
    QString operator()(bool Settings::*field) const { return settings.*field ? TrueText : FalseText; }
    QString operator()(QString Settings::*field) const { return settings.*field; }
};

} // namespace

Settings LoadSettings(const QSettings &store, const Environment &environment)
{
    Settings settings;
    FontNames fonts(environment);
    for (const SettingDescriptor &row : settingDescriptors()) {
        const QString stored = storedText(store, QString::fromLatin1(row.name));
        if (stored.trimmed().isEmpty())
            applyDefault(settings, row, fonts);
        else
            readInto(settings, row, stored);
    }
    // Without a readable screen there is nothing to show through the window.
    if (!environment.screenCanBeRead)
        settings.Transparency = false;
    return settings;
}

Settings LoadSettings(const Environment &environment)
{
    const QSettings store = userStore();
    return LoadSettings(store, environment);
}

bool SaveSettings(QSettings &store, const Settings &settings)
{
    // All values first, then one write: the store replaces its file once,
    // atomically, so an end in the middle never leaves some values behind.
    for (const SettingDescriptor &row : settingDescriptors())
        store.setValue(QString::fromLatin1(row.name), std::visit(TextOf{settings}, row.field));
    store.sync();
    return store.status() == QSettings::NoError;
}

bool SaveSettings(const Settings &settings)
{
    QSettings store = userStore();
    return SaveSettings(store, settings);
}

bool readTrue(const QString &stored)
{
    return stored == TrueText;
}

std::optional<bool> readTruthValue(const QString &stored)
{
    const QString text = stored.trimmed();
    if (text == TrueText)
        return true;
    if (text == FalseText)
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number != 0.0;
}

std::optional<int> readRoundedNumber(const QString &stored)
{
    // A number beyond 16 bits is no sane font size: such a text
    // counts as unreadable.
    const std::optional<double> number = readWholeNumber(stored);
    if (!number || *number < std::numeric_limits<qint16>::min() ||
        *number > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return int(*number);
}

std::optional<int> readPosition(const QString &stored)
{
    // 32 bits: 16 would end at 32767 units, 2184 pixels, well inside a
    // desktop of two screens or one 4K screen.
    const std::optional<double> number = readWholeNumber(stored);
    if (!number || *number < std::numeric_limits<qint32>::min() ||
        *number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return int(*number);
}

std::optional<qint32> readColor(const QString &stored)
{
    // Signed texts are what is written; unsigned ones (a system colour typed
    // as 2147483649) name the same 32 bits.
    const std::optional<double> number = readWholeNumber(stored);
    if (!number || *number < std::numeric_limits<qint32>::min() ||
        *number > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return qint32(quint32(qint64(*number)));
}

} // namespace SettingsStore

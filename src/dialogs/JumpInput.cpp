#include "dialogs/JumpInput.h"

#include "schedule/DateRules.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace JumpInput {

std::optional<int> wholeNumber(const QString &text)
{
    // Only plain decimal notation counts: a pasted "1e3" or "0x7e4" is not
    // what a year box should ever mean.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // A long run of digits lies outside every range the boxes accept; it
    // stays outside once clamped to what an int holds.
    constexpr double Limit = 1e9;
    return int(std::floor(std::clamp(value, -Limit, Limit)));
}

Result read(const QString &yearText, const QString &monthText)
{
    const std::optional<int> year = wholeNumber(yearText);
    if (!year || *year < FirstYear || *year > LastYear)
        return {{}, YearMessage};
    const std::optional<int> month = wholeNumber(monthText);
    if (!month || *month < 1 || *month > 12)
        return {{}, MonthMessage};
    return {DateRules::monthText(*year, *month), {}};
}

} // namespace JumpInput

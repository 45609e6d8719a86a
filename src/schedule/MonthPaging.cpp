#include "schedule/MonthPaging.h"

#include "schedule/DateRules.h"

namespace MonthPaging {

QString previousMonth(const QString &monthText)
{
    const DateRules::KeyParts parts = DateRules::readParts(monthText);
    if (parts.month <= 1)
        return QString::number(parts.year - 1) + QStringLiteral("/12/01");
    return DateRules::monthText(parts.year, parts.month - 1);
}

QString nextMonth(const QString &monthText)
{
    const DateRules::KeyParts parts = DateRules::readParts(monthText);
    if (parts.month >= 12)
        return QString::number(parts.year + 1) + QStringLiteral("/01/01");
    return DateRules::monthText(parts.year, parts.month + 1);
}

int captionNumber(const QString &caption)
{
    bool ok = false;
    const int number = caption.trimmed().toInt(&ok);
    return ok ? number : 0;
}

} // namespace MonthPaging

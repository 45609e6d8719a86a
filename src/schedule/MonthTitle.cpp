/*
 * Writes a month's title and reads its numbers back by character position, so text() and the two
 * readers must change together.
 */
#include "schedule/MonthTitle.h"

using namespace Qt::StringLiterals;

namespace MonthTitle {

QString text(int year, int month)
{
    return QString::number(year) + u"年 "_s + QString::number(month) + u"月"_s;
}

int year(const QString &title)
{
    bool ok = false;
    const int value = title.left(4).toInt(&ok);
    return ok ? value : 0;
}

int month(const QString &title)
{
    if (title.size() < 8)
        return 0;
    bool ok = false;
    // "1999年 12月" has 9 characters, so this takes 2 from index 6: "12".
    const int value = title.mid(6, title.size() - 7).trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString paddedMonthText(int year, int month)
{
    return u"%1/%2/01"_s.arg(year).arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace MonthTitle

/*
 * Reads alarm texts by two standards. readTime is strict and takes a stored text whole or not at
 * all, through readDigits; checkBox is lenient and makes a number of whatever a box holds, through
 * leadingNumber and plainNumber. compose joins the box texts without checking them, so its result
 * can be one that readTime turns down.
 */
#include "schedule/AlarmText.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace AlarmText {

namespace {

// One or more ASCII digits; at most nine so the number cannot overflow.
std::optional<int> readDigits(QStringView text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Collects sign, digits and point as ASCII and stops at the first character that does not fit, so
// "１２時" becomes "12" and gives 12, and ".5" gives 0.5.
double leadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    QString ascii;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
        ascii += text.at(i++);
    bool anyDigit = false;
    auto takeDigits = [&] {
        while (i < n && text.at(i).isDigit()) {
            ascii += QChar(u'0' + text.at(i).digitValue());
            anyDigit = true;
            ++i;
        }
    };
    takeDigits();
    if (i < n && text.at(i) == u'.') {
        ascii += u'.';
        ++i;
        takeDigits();
    }
    // A lone sign or point holds no digit and counts as 0.
    if (!anyDigit)
        return 0;
    const double value = ascii.toDouble();
    return value == 0 ? 0 : value; // no "-0"
}

// 7 rather than 07 or 7.0, 7.5 as 7.5.
QString plainNumber(double value)
{
    // Below 1e15 a whole double converts to qint64 exactly; infinity and larger values must not
    // reach the cast.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

} // namespace

std::optional<QTime> readTime(const QString &alarm)
{
    const qsizetype colon = alarm.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const std::optional<int> hours = readDigits(QStringView(alarm).left(colon));
    // Everything after the first colon has to be digits, so "9:30:00" fails on its second colon,
    // while "9:5" gives 9:05.
    const std::optional<int> minutes = readDigits(QStringView(alarm).mid(colon + 1));
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return QTime(*hours, *minutes);
}

QString compose(const QString &hourText, const QString &minuteText)
{
    if (hourText.isEmpty() || minuteText.isEmpty())
        return QString();
    return hourText + u':' + minuteText;
}

BoxTexts boxTexts(const QTime &time)
{
    return BoxTexts{QString::number(time.hour()), QString::number(time.minute())};
}

BoxCheck checkBox(AlarmField field, const QString &typed)
{
    const double value = leadingNumber(typed);
    BoxCheck check{plainNumber(value), std::nullopt};
    const bool hour = field == AlarmField::Hour;
    // The upper bound is exclusive because fractions occur: 23.5 passes as an hour, 24 does not.
    if (value >= 0 && value < (hour ? 24 : 60))
        return check;
    if (hour)
        check.refusal = EditNotice{EditNotice::Level::Warning, u"アラーム設定"_s,
                                   u"時間には0～23の値を指定してください。"_s};
    else
        check.refusal =
            EditNotice{EditNotice::Level::Warning, u"ｱﾗｰﾑ設定"_s, u"時間には0～59の値を指定してください。"_s};
    return check;
}

} // namespace AlarmText

#include "schedule/KeyForms.h"

#include "schedule/DateRules.h"

#include <algorithm>
#include <charconv>
#include <optional>

using namespace Qt::StringLiterals;

namespace KeyForms {

namespace {

// Written for an n-th-weekday entry without a weekday of its own, which no
// reading gives: it then reads back as a key kept as read, never as an
// entry on day n.
constexpr QStringView UnknownWeekdayCode = u"???";

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool allDigits(QStringView part)
{
    return !part.isEmpty() && std::all_of(part.begin(), part.end(), isAsciiDigit);
}

// Whether a part is exactly this text.
template <qsizetype N> bool is(QStringView part, const char16_t (&text)[N])
{
    return part.size() == N - 1 && std::equal(part.begin(), part.end(), text, text + N - 1);
}

// The parts of a key in one of the stored forms, as views into it.
struct StoredParts
{
    QStringView year;  // four digits
    QStringView month; // one or two digits, or "99"
    QStringView day;   // one or two digits; empty for an n-th-weekday key
    int weekDigit = 0; // 1 to 9 for an n-th-weekday key
};

std::optional<StoredParts> recognise(QStringView key)
{
    if (key.size() < 8 || key.at(4) != u'/')
        return std::nullopt;
    // Looked for by hand: a load reads a hundred thousand of these.
    qsizetype second = 5;
    while (second < key.size() && key.at(second) != u'/')
        ++second;
    if (second == key.size())
        return std::nullopt;
    StoredParts parts;
    parts.year = key.left(4);
    parts.month = key.mid(5, second - 5);
    const QStringView day = key.mid(second + 1);
    if (!allDigits(parts.year) || parts.month.size() > 2 || !allDigits(parts.month))
        return std::nullopt;
    if (day.size() <= 2 && allDigits(day)) {
        parts.day = day;
        return parts;
    }
    // n plus a weekday code: a week digit 1 to 4 and one of the seven codes
    // exactly as the program writes them; or an old fifth-week entry, a digit
    // 5 to 9 and any three letters, which the load drops with its message.
    if (day.size() != 4 || day.at(0) < u'1' || day.at(0) > u'9')
        return std::nullopt;
    parts.weekDigit = day.at(0).unicode() - u'0';
    const QStringView code = day.mid(1);
    const bool known = DateRules::weekdayFromCode(code) != 0;
    if (parts.weekDigit <= 4 ? known : std::all_of(code.begin(), code.end(), isAsciiLetter))
        return parts;
    return std::nullopt;
}

// The year part of a one-date key as stored: four digits copied as they
// stand; a year the program wrote without them ("999" after paging back a
// millennium) is padded so that it reads back; anything else as it is.
QString fourDigitYear(QStringView year)
{
    if (year.size() < 4 && allDigits(year))
        return QString(4 - year.size(), u'0').append(year);
    return year.toString();
}

// The number a part of digits only (and no more than nine) stands for.
int digitValue(QStringView digits)
{
    int value = 0;
    for (const QChar c : digits)
        value = value * 10 + (c.unicode() - u'0');
    return value;
}

// The day part of an n-th-weekday entry: n and the weekday's code.
QString weekDay(const ScheduleEntry &entry)
{
    const QString code = DateRules::weekdayCode(entry.weekdayNumber);
    return QString::number(entry.weekNumber) + (code.isEmpty() ? UnknownWeekdayCode.toString() : code);
}

// A key that none of the stored forms explains is kept exactly as read.
ReadKey keptAsRead(const QString &key)
{
    ReadKey result;
    result.entry.dateKey = key;
    result.entry.keptAsRead = true;
    return result;
}

// The month part of a key for the fifth-week message: its number when it
// reads as one, else the text as it stands.
QString monthPartForMessage(const QString &k)
{
    const qsizetype first = k.indexOf(u'/');
    const qsizetype second = first < 0 ? -1 : k.indexOf(u'/', first + 1);
    if (second < 0)
        return {};
    const QString part = k.mid(first + 1, second - first - 1);
    bool ok = false;
    const int month = part.toInt(&ok);
    return ok ? QString::number(month) : part;
}

QString fifthWeekMessage(const ScheduleEntry &entry, const QString &k, const QString &entryText)
{
    QString words;
    if (entry.everyMonth) {
        words = u"毎月"_s;
    } else {
        if (entry.everyYear)
            words = u"毎年"_s;
        words += monthPartForMessage(k) + u"月"_s;
    }
    return u"[第５週]の予定はKumomado Ver1.05.3から指定できません。\r\n"
           u"月によって４週しか無い場合があり、誤解を招かない様にしました。\r\n"
           u"\r\n"
           u"この"_s +
           words + u"第５週("_s + k.right(3) + u")の予定『"_s + entryText + u"』は\r\n"_s +
           u"削除されますので、作成し直してください。"_s;
}

} // namespace

ReadKey fromStored(QStringView storedKey, QStringView entryText)
{
    ReadKey result;
    // Blanks around a key were always read past; a key of blanks only is as
    // good as none, and the record is dropped.
    const QStringView key = storedKey.trimmed();
    if (key.isEmpty())
        return result;

    const std::optional<StoredParts> parts = recognise(key);
    if (!parts)
        return keptAsRead(storedKey.toString());

    ScheduleEntry &entry = result.entry;
    entry.everyYear = is(parts->year, u"9999");
    entry.everyMonth = is(parts->month, u"99");

    if (parts->weekDigit > 4) {
        result.droppedFifthWeek = true;
        result.fifthWeekMessage = fifthWeekMessage(entry, key.toString(), entryText.toString());
        result.entry = ScheduleEntry{};
        return result;
    }

    // Month 1 and day 1 are placeholders that resolving replaces.
    int month = 1, monthDigits = 1, day = 1, dayDigits = 1;
    if (!entry.everyMonth) {
        month = digitValue(parts->month);
        monthDigits = int(parts->month.size());
    }
    if (parts->weekDigit > 0) {
        entry.weekNumber = parts->weekDigit;
        entry.weekdayNumber = DateRules::weekdayFromCode(key.right(3));
    } else {
        day = digitValue(parts->day);
        dayDigits = int(parts->day.size());
    }

    // Old files stored every-year entries with the year 1950.
    if (is(parts->year, u"1950")) {
        entry.everyYear = true;
        entry.dateKey = DateKey::fromDate(9999, month, day);
        return result;
    }

    entry.dateKey = DateKey::fromParts(digitValue(parts->year), 4, month, monthDigits, day, dayDigits);
    return result;
}

QString toStored(const ScheduleEntry &entry)
{
    char written[MaxWrittenKey];
    if (const qsizetype length = writeStored(entry, written); length >= 0)
        return QString::fromLatin1(written, length);

    const QString &k = entry.dateKey.text();
    if (entry.keptAsRead)
        return k;
    const qsizetype first = k.indexOf(u'/');
    const qsizetype second = first < 0 ? -1 : k.indexOf(u'/', first + 1);
    if (second < 0)
        return k;

    const QString year = entry.everyYear ? u"9999"_s : fourDigitYear(QStringView(k).left(first));
    // Month and day are copied as text, so "1999/07/04" keeps its zeros.
    const QString month = entry.everyMonth ? u"99"_s : k.mid(first + 1, second - first - 1);
    const QString day = entry.weekNumber != 0 ? weekDay(entry) : k.mid(second + 1);
    return year + u'/' + month + u'/' + day;
}

qsizetype writeStored(const ScheduleEntry &entry, char *out)
{
    const DateKey &key = entry.dateKey;
    if (entry.keptAsRead || !key.isPlain())
        return -1;
    char *p = out;
    // The same parts as above, from the numbers: a year written with fewer
    // than four digits gets them, and leading zeros stay.
    p = entry.everyYear ? std::copy_n("9999", 4, p)
                        : DateKey::writePart(p, key.year(), std::max(key.yearDigits(), 4));
    *p++ = '/';
    p = entry.everyMonth ? std::copy_n("99", 2, p) : DateKey::writePart(p, key.month(), key.monthDigits());
    *p++ = '/';
    if (entry.weekNumber != 0) {
        p = std::to_chars(p, p + 12, entry.weekNumber).ptr;
        const QString code = DateRules::weekdayCode(entry.weekdayNumber);
        const QStringView shown = code.isEmpty() ? UnknownWeekdayCode : QStringView(code);
        for (const QChar c : shown)
            *p++ = char(c.unicode());
    } else {
        p = DateKey::writePart(p, key.day(), key.dayDigits());
    }
    return p - out;
}

} // namespace KeyForms

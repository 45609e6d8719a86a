#include "schedule/KeyForms.h"

#include "schedule/DateRules.h"

using namespace Qt::StringLiterals;

namespace KeyForms {

namespace {

// Written for an n-th-weekday entry whose weekday code was not one of the
// seven (a damaged file): it reads back as the same entry, which is never
// placed, instead of turning into an entry on day n.
constexpr QStringView UnknownWeekdayCode = u"???";

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool endsInDigit(const QString &k)
{
    return !k.isEmpty() && isAsciiDigit(k.back());
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The key ends in "/", a digit and three letters ("9999/5/2sun").
bool isWeekdayDayPart(const QString &k)
{
    const qsizetype n = k.size();
    return n >= 5 && k.at(n - 5) == u'/' && isAsciiDigit(k.at(n - 4)) && isAsciiLetter(k.at(n - 3)) &&
           isAsciiLetter(k.at(n - 2)) && isAsciiLetter(k.at(n - 1));
}

// A key that none of the stored forms explains is kept exactly as read, with
// no recurrence: it names no date, so it is never shown nor rung, and the save
// writes it back unchanged rather than losing the entry.
ReadKey keptAsRead(const QString &key)
{
    ReadKey result;
    result.entry.dateKey = key;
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

ReadKey fromStored(const QString &storedKey, const QString &entryText)
{
    const QString original = storedKey.trimmed();
    ReadKey result;
    if (original.isEmpty())
        return result;

    ScheduleEntry &entry = result.entry;
    QString k = original;

    if (k.left(4) == u"9999")
        entry.everyYear = true;

    if (k.mid(5, 2) == u"99") {
        // Month 1 is a placeholder; resolving puts the shown month there.
        entry.everyMonth = true;
        k = k.left(4) + u"/1/"_s + (endsInDigit(k) ? k.mid(8) : k.right(4));
    }

    if (!endsInDigit(k)) {
        // An n-th-weekday day part: a week digit and a three-letter code.
        // Anything else there is damage, not a weekday entry (and must not
        // pass for a fifth-week one and be dropped).
        if (!isWeekdayDayPart(k))
            return keptAsRead(original);
        const int week = k.at(k.size() - 4).unicode() - u'0';
        if (week > 4) {
            result.droppedFifthWeek = true;
            result.fifthWeekMessage = fifthWeekMessage(entry, k, entryText);
            result.entry = ScheduleEntry{};
            return result;
        }
        if (week == 0)
            return keptAsRead(original);
        entry.weekNumber = week;
        // An unknown code leaves the weekday number at 0.
        entry.weekdayNumber = DateRules::weekdayFromCode(k.right(3));
        const DateRules::KeyParts j = DateRules::readParts(k.chopped(3));
        if (!j.ok)
            return keptAsRead(original);
        // Day 1 is a placeholder that resolving replaces.
        k = QString::number(j.year) + u'/' + QString::number(j.month) + u"/1"_s;
    }

    const DateRules::KeyParts parts = DateRules::readParts(k);
    if (!parts.ok)
        return keptAsRead(original);

    // Old files stored every-year entries with the year 1950.
    if (parts.year == 1950) {
        k = u"9999/"_s + QString::number(parts.month) + u'/' + QString::number(parts.day);
        entry.everyYear = true;
    }

    entry.dateKey = k;
    return result;
}

QString toStored(const ScheduleEntry &entry)
{
    const QString &k = entry.dateKey;
    const qsizetype first = k.indexOf(u'/');
    const qsizetype second = first < 0 ? -1 : k.indexOf(u'/', first + 1);
    if (second < 0)
        return k;

    QString year;
    if (entry.everyYear) {
        year = u"9999"_s;
    } else {
        bool ok = false;
        const int number = k.left(first).toInt(&ok);
        year = ok ? QString::number(number) : k.left(first);
    }

    // Month and day are copied as text, so "1999/07/04" keeps its zeros.
    const QString month = entry.everyMonth ? u"99"_s : k.mid(first + 1, second - first - 1);

    QString day;
    if (entry.weekNumber != 0) {
        const QString code = DateRules::weekdayCode(entry.weekdayNumber);
        day = QString::number(entry.weekNumber) + (code.isEmpty() ? UnknownWeekdayCode.toString() : code);
    } else {
        day = k.mid(second + 1);
    }
    return year + u'/' + month + u'/' + day;
}

} // namespace KeyForms

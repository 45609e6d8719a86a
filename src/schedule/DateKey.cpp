/*
 * Holds a date key as numbers where its text allows, and turns it back into text only on demand.
 * The constructor sorts a text into one of three forms: empty, three digit parts, or any other
 * text kept as it came. setParts fills in the parts and marks the text as out of date; text() then
 * rebuilds it through appendPart and writePart. parts() and date() answer from the numbers when
 * they can and hand other texts to DateRules.
 */
#include "schedule/DateKey.h"

#include <algorithm>
#include <limits>

namespace {

// The most digits a part may have: DateRules reads no more, so that a part
// always fits an int.
constexpr int MaxDigits = 9;

// Digits of a value of 0 to 999,999,999 written without leading zeros.
int digitCount(int value)
{
    if (value < 10000)
        return value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 4;
    return value < 100000 ? 5 : value < 1000000 ? 6 : value < 10000000 ? 7 : value < 100000000 ? 8 : 9;
}

// Reads digits from text[from] up to the next '/' or the end; -1 when the
// part is empty, too long or holds anything else.
int readPart(QStringView text, qsizetype &at, int &digits)
{
    int value = 0;
    const qsizetype start = at;
    for (; at < text.size() && text[at] != u'/'; ++at) {
        const char16_t c = text[at].unicode();
        // The tenth digit is turned down here, which keeps value at 999,999,999 or less and so
        // inside an int.
        if (c < u'0' || c > u'9' || at - start >= MaxDigits)
            return -1;
        value = value * 10 + (c - u'0');
    }
    digits = int(at - start);
    return digits > 0 ? value : -1;
}

void appendPart(QString &out, int value, int digits)
{
    // A part's digits are counted in a quint8; an int has at most 10.
    char buffer[std::numeric_limits<quint8>::max() + 10];
    const char *end =
        DateKey::writePart(buffer, value, std::min<int>(digits, std::numeric_limits<quint8>::max()));
    out.append(QLatin1String(buffer, end - buffer));
}

} // namespace

// Fills from the right: value 5 with digits 2 puts 5 in out[1], then 0 in out[0], and returns out
// + 2. No terminating zero is written.
char *DateKey::writePart(char *out, int value, int digits)
{
    int count = 1;
    for (int rest = value; rest >= 10; rest /= 10)
        ++count;
    char *end = out + std::max(count, digits);
    char *p = end;
    // Runs once even for 0, which is written as one digit.
    do {
        *--p = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (p > out)
        *--p = '0';
    return end;
}

DateKey::DateKey(const QString &text)
{
    if (text.isEmpty())
        return;
    const QStringView view(text);
    qsizetype at = 0;
    int yearDigits = 0, monthDigits = 0, dayDigits = 0;
    const int year = readPart(view, at, yearDigits);
    // Each later part is read only if the one before was good and stopped at a slash, which ++at
    // steps over. "2025/05/3" gives month 5 with 2 digits; "2025/5" ends early and leaves day at
    // -1.
    const int month = year >= 0 && at < view.size() ? readPart(view, ++at, monthDigits) : -1;
    const int day = month >= 0 && at < view.size() ? readPart(view, ++at, dayDigits) : -1;
    // Anything after the third part, as in "2025/5/3/", makes the whole key Form::Text.
    if (day >= 0 && at == view.size()) {
        *this = fromParts(year, yearDigits, month, monthDigits, day, dayDigits);
        // The text is at hand: no need to make it again.
        m_text = text;
        m_textMade = true;
        return;
    }
    m_form = Form::Text;
    m_text = text;
}

DateKey DateKey::fromParts(int year, int yearDigits, int month, int monthDigits, int day, int dayDigits)
{
    DateKey key;
    key.setParts(year, yearDigits, month, monthDigits, day, dayDigits);
    return key;
}

void DateKey::setParts(int year, int yearDigits, int month, int monthDigits, int day, int dayDigits)
{
    const auto digits = [](int value, int wanted) {
        // The count is raised to what the value needs, so month 12 asked for with 1 digit is
        // stored with 2 and equals a month read from "12".
        return quint8(std::min(std::max(wanted, digitCount(value)), MaxDigits));
    };
    const quint8 y = digits(year, yearDigits), m = digits(month, monthDigits), d = digits(day, dayDigits);
    if (m_form == Form::Parts && year == m_year && month == m_month && day == m_day && y == m_yearDigits &&
        m == m_monthDigits && d == m_dayDigits)
        return;
    if (m_form == Form::Text)
        m_text.clear();
    m_form = Form::Parts;
    m_year = year;
    m_month = month;
    m_day = day;
    m_yearDigits = y;
    m_monthDigits = m;
    m_dayDigits = d;
    m_textMade = false;
}

// Const, yet the first call after a change writes the mutable cache, so threads sharing a key must
// not make that call at the same time.
const QString &DateKey::text() const
{
    if (m_form == Form::Parts && !m_textMade) {
        m_text.clear();
        m_text.reserve(m_yearDigits + m_monthDigits + m_dayDigits + 2);
        appendPart(m_text, m_year, m_yearDigits);
        m_text.append(u'/');
        appendPart(m_text, m_month, m_monthDigits);
        m_text.append(u'/');
        appendPart(m_text, m_day, m_dayDigits);
        m_textMade = true;
    }
    return m_text;
}

DateRules::KeyParts DateKey::parts() const
{
    switch (m_form) {
    case Form::Parts:
        return DateRules::KeyParts{m_year, m_month, m_day, true};
    case Form::Text:
        return DateRules::readParts(m_text);
    case Form::Empty:
        break;
    }
    return {};
}

std::optional<QDate> DateKey::date() const
{
    if (m_form == Form::Text)
        return DateRules::readDate(m_text);
    // daysInMonth gives 0 for a month outside 1 to 12, so the day test turns such a month down as
    // well.
    if (m_form == Form::Empty || m_year < 1 || m_year > 9999 || m_day < 1 ||
        m_day > DateRules::daysInMonth(m_year, m_month))
        return std::nullopt;
    return QDate(m_year, m_month, m_day);
}

bool operator==(const DateKey &a, const DateKey &b)
{
    // Digit counts are compared too, since "2025/05/3" and "2025/5/3" differ as texts. The result
    // is that of a text comparison, without making either text.
    if (a.m_form == DateKey::Form::Parts && b.m_form == DateKey::Form::Parts)
        return a.m_year == b.m_year && a.m_month == b.m_month && a.m_day == b.m_day &&
               a.m_yearDigits == b.m_yearDigits && a.m_monthDigits == b.m_monthDigits &&
               a.m_dayDigits == b.m_dayDigits;
    return a.text() == b.text();
}

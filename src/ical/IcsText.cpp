/*
 * Each conversion builds a new string in one pass and keeps no state, so calls may come in any
 * order. displayable and isDisplayable share one test for control characters and must go on
 * agreeing about which ones are kept. escapeValue and unescapeValue are a pair: what one writes as
 * percent codes the other turns back.
 */
#include "ical/IcsText.h"

#include "schedule/ScheduleEdits.h"

namespace IcsText {

namespace {

// U+0080 to U+009F do not count as control characters here and pass through.
bool isControl(char16_t c)
{
    return c < 0x20 || c == 0x7f;
}

} // namespace

QString displayable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r') {
            out += u'\n';
            // The LF of a CR LF pair is skipped so that the pair gives one break, while "a\r\rb"
            // keeps two.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n' || c == u'\t' || !isControl(c)) {
            out += QChar(c);
        }
    }
    return out;
}

bool isDisplayable(const QString &text)
{
    for (const QChar c : text) {
        if (isControl(c.unicode()) && c != u'\n' && c != u'\t')
            return false;
    }
    return true;
}

QString tableText(const QString &summary)
{
    return ScheduleEdits::tableText(displayable(summary));
}

QString textValue(const QString &written)
{
    QString out;
    out.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 >= written.size()) {
            out += c;
            continue;
        }
        const QChar next = written.at(i + 1);
        if (next == u'n' || next == u'N') {
            out += u'\n';
            ++i;
        } else if (next == u',' || next == u';' || next == u'\\') {
            out += next;
            // Stepping over the escaped character keeps it from starting another escape: two
            // backslashes and an "n" give a backslash and an "n", not a line feed.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray escapeValue(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        // The test needs the unsigned byte: as a signed char, UTF-8 bytes from 0x80 up would be
        // below 0x20 and be escaped. A comma, 0x2C, becomes "%2C".
        if (b < 0x20 || b == 0x7f || b == ' ' || b == '%' || b == ',' || b == ';' || b == '\\') {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xf];
        } else {
            out += ch;
        }
    }
    return out;
}

QString unescapeValue(const QByteArray &value)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
}

} // namespace IcsText

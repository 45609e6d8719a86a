#include "ical/IcsSource.h"

#include <QList>
#include <QStringDecoder>

#include <utility>

using namespace Qt::StringLiterals;

namespace IcsSource {

namespace {

constexpr qsizetype FoldOctets = 75;
constexpr QByteArrayView WrittenPrefix("X-KUMOMADO-WRITTEN-");

bool startsWithNoCase(QByteArrayView text, QByteArrayView prefix)
{
    return text.size() >= prefix.size() &&
           text.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Appends one content line, folded so that no physical line is longer than
// FoldOctets and no character is cut in two. The parser's reading of a long
// physical line grows faster than the line; of a folded one it does not.
void appendFolded(QByteArray &out, QByteArrayView line)
{
    qsizetype start = 0;
    qsizetype room = FoldOctets;
    while (line.size() - start > room) {
        qsizetype end = start + room;
        while (end > start + 1 && isContinuation(line[end]))
            --end;
        out += line.sliced(start, end - start);
        out += "\r\n ";
        start = end;
        room = FoldOctets - 1;
    }
    out += line.sliced(start);
    out += "\r\n";
}

// The property name of a content line, and where its value starts (after
// the first colon outside a quoted parameter value), or -1.
qsizetype valueStart(QByteArrayView line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return i + 1;
    }
    return -1;
}

QByteArrayView nameOf(QByteArrayView line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != ';' && line[end] != ':')
        ++end;
    return line.first(end);
}

// Every octet but letters, digits and those of UTF-8 sequences as %XX: the
// parser leaves such a value as it is.
QByteArray written(QByteArrayView value)
{
    static const QByteArray keep = [] {
        QByteArray bytes;
        for (int b = 0x80; b <= 0xFF; ++b)
            bytes += char(b);
        return bytes + "-_.~:/+";
    }();
    return value.toByteArray().toPercentEncoding(keep);
}

// The properties whose values the reading keeps as written, where it reads
// them: SUMMARY and DESCRIPTION of an event, TRIGGER of an alarm.
const char *writtenNameFor(QByteArrayView name, QByteArrayView component)
{
    if (component == "VEVENT") {
        if (name.compare("SUMMARY", Qt::CaseInsensitive) == 0)
            return WrittenSummary;
        if (name.compare("DESCRIPTION", Qt::CaseInsensitive) == 0)
            return WrittenDescription;
    } else if (component == "VALARM" && name.compare("TRIGGER", Qt::CaseInsensitive) == 0) {
        return WrittenTrigger;
    }
    return nullptr;
}

// Content lines out, folded, each kept value after its line; the
// components open at the line, innermost last.
class Liner
{
public:
    explicit Liner(qsizetype size) { m_out.reserve(size + size / 16 + 64); }

    void append(QByteArrayView line)
    {
        if (line.isEmpty())
            return;
        const QByteArrayView name = nameOf(line);
        if (startsWithNoCase(name, WrittenPrefix))
            return;
        appendFolded(m_out, line);
        const qsizetype at = valueStart(line);
        if (name.compare("BEGIN", Qt::CaseInsensitive) == 0 && at > 0) {
            m_open << line.sliced(at).toByteArray().toUpper();
        } else if (name.compare("END", Qt::CaseInsensitive) == 0) {
            if (!m_open.isEmpty())
                m_open.removeLast();
        } else if (const char *writtenName = writtenNameFor(name, m_open.isEmpty() ? "" : m_open.last())) {
            // A TRIGGER keeps its parameters too (RELATED=END).
            const qsizetype from = writtenName == WrittenTrigger ? name.size() : at;
            const QByteArray value = from < 0 ? QByteArray() : written(line.sliced(from));
            appendFolded(m_out, QByteArray(writtenName) + ':' + value);
        }
    }

    QByteArray take() { return std::move(m_out); }

private:
    QByteArray m_out;
    QList<QByteArray> m_open;
};

// Unfolds the physical lines (a line starting with a blank continues the
// one before; CR LF, LF and CR alone end lines) and hands each content line
// on, all in one pass.
QByteArray relined(QByteArrayView text)
{
    Liner out(text.size());
    QByteArray line;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const QByteArrayView physical = text.sliced(i, end - i);
        if (!physical.isEmpty() && (physical[0] == ' ' || physical[0] == '\t')) {
            line += physical.sliced(1);
        } else {
            out.append(line);
            line = physical.toByteArray();
        }
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        i = end + 1;
    }
    out.append(line);
    return out.take();
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return !utf8.hasError();
}

bool declaresCharset(QByteArrayView bytes)
{
    static constexpr QByteArrayView Charset("CHARSET=");
    for (qsizetype at = bytes.indexOf(';'); at >= 0; at = bytes.indexOf(';', at + 1)) {
        if (startsWithNoCase(bytes.sliced(at + 1), Charset))
            return true;
    }
    return false;
}

QStringDecoder shiftJisDecoder()
{
    QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder("Shift_JIS", QStringDecoder::Flag::Stateless);
    return decoder;
}

} // namespace

Prepared prepare(const QByteArray &bytes)
{
    Prepared prepared;
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    QByteArray converted;
    if (!isValidUtf8(text)) {
        QStringDecoder sjis = shiftJisDecoder();
        const QString decoded = sjis.isValid() && !declaresCharset(text) ? sjis.decode(text) : QString();
        if (decoded.isEmpty() || sjis.hasError()) {
            prepared.error =
                u"iCalendar のファイルとして読めません（UTF-8 として読めない文字があります）。"_s;
            return prepared;
        }
        converted = decoded.toUtf8();
        text = converted;
        prepared.readAsShiftJis = true;
    }
    prepared.text = relined(text);
    prepared.ok = true;
    return prepared;
}

} // namespace IcsSource

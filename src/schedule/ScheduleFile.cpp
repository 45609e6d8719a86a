#include "schedule/ScheduleFile.h"

#include "schedule/AtomicFileWrite.h"
#include "schedule/BoundedFileRead.h"
#include "schedule/KeyForms.h"
#include "schedule/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace ScheduleFile {

namespace {

// Reading rule. A record is one logical line of up to four items split by
// commas outside quotes; blank lines are no records, items after the fourth
// are ignored and missing ones are empty. An item that begins with a double
// quote ends at a quote followed (after optional blanks) by a comma, a line
// end or the end of the file; "" inside it is one literal quote, and any
// other quote is kept as it stands. A quoted item may run over line breaks
// (texts hold them), but a following line that begins with a quote which is
// neither doubled nor closing starts a new record, so an unterminated quote
// swallows at most its own record. Other items end at a comma or a line end
// and lose their surrounding blanks. CR LF, LF and a lone CR all end a line.
// Every character is looked at a bounded number of times, so damage costs
// linear time.

// An item as it stands in the text, read in place: a quoted item's "" still
// stands for one quote each.
struct Item
{
    QStringView text;
    bool doubledQuotes = false;

    QString value() const
    {
        if (!doubledQuotes)
            return text.toString();
        return text.toString().replace(u"\"\""_s, u"\""_s);
    }
};

using Record = std::array<Item, 4>;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

qsizetype skipBlanks(QStringView s, qsizetype i)
{
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return i;
}

qsizetype skipLineEnd(QStringView s, qsizetype i)
{
    if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
        return i + 2;
    return i + 1;
}

// A quote at i that ends its item: followed, after blanks, by a comma, a
// line end or the end of the text.
bool isClosingQuote(QStringView s, qsizetype i)
{
    const qsizetype j = skipBlanks(s, i + 1);
    return j >= s.size() || s[j] == u',' || isLineBreak(s[j]);
}

struct ItemEnd
{
    qsizetype next;    // where reading goes on
    bool endOfRecord;  // the item was the record's last
    bool open = false; // a quote left open, ended by what follows it
};

ItemEnd readQuotedItem(QStringView s, qsizetype pos, Item &out)
{
    const qsizetype n = s.size();
    const auto item = [&](qsizetype end) { out = Item{s.sliced(pos, end - pos), out.doubledQuotes}; };
    out.doubledQuotes = false;
    qsizetype i = pos;
    while (i < n) {
        const QChar c = s[i];
        if (c == u'"') {
            if (i + 1 < n && s[i + 1] == u'"') {
                out.doubledQuotes = true;
                i += 2;
                continue;
            }
            if (isClosingQuote(s, i)) {
                item(i);
                const qsizetype j = skipBlanks(s, i + 1);
                if (j >= n)
                    return {n, true};
                if (s[j] == u',')
                    return {j + 1, false};
                return {skipLineEnd(s, j), true};
            }
            ++i;
            continue;
        }
        if (isLineBreak(c)) {
            const qsizetype next = skipLineEnd(s, i);
            const bool newRecord = next < n && s[next] == u'"' && !(next + 1 < n && s[next + 1] == u'"') &&
                                   !isClosingQuote(s, next);
            if (newRecord) {
                item(i);
                return {next, true, true};
            }
            i = next;
            continue;
        }
        ++i;
    }
    item(n);
    return {n, true, true};
}

ItemEnd readItem(QStringView s, qsizetype pos, Item &out)
{
    const qsizetype n = s.size();
    pos = skipBlanks(s, pos);
    if (pos < n && s[pos] == u'"')
        return readQuotedItem(s, pos + 1, out);
    qsizetype i = pos;
    while (i < n && s[i] != u',' && !isLineBreak(s[i]))
        ++i;
    out = Item{s.sliced(pos, i - pos).trimmed(), false};
    if (i >= n)
        return {n, true};
    if (s[i] == u',')
        return {i + 1, false};
    return {skipLineEnd(s, i), true};
}

// The records of the text, as views into it: nothing is copied before the
// number of records (for the progress) is known.
// Where a record stands in the text: from its first character to the first
// of the next.
struct RecordSpan
{
    qsizetype start;
    qsizetype end;
    bool open; // its last item's quote was left open
};

std::vector<Record> parseRecords(QStringView s, std::vector<RecordSpan> *spans = nullptr)
{
    std::vector<Record> records;
    // About one record a line; texts with line breaks make it fewer.
    records.reserve(size_t(std::count(s.begin(), s.end(), u'\n')) + 1);
    const qsizetype n = s.size();
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype first = skipBlanks(s, pos);
        if (first >= n)
            break;
        if (isLineBreak(s[first])) {
            pos = skipLineEnd(s, first);
            continue;
        }
        Record &record = records.emplace_back();
        const qsizetype start = pos;
        int item = 0;
        bool open = false;
        for (;;) {
            Item value;
            const ItemEnd end = readItem(s, pos, value);
            if (item < 4)
                record[item] = value;
            ++item;
            pos = end.next;
            if (end.endOfRecord) {
                open = end.open;
                break;
            }
        }
        if (spans)
            spans->push_back({start, pos, open});
    }
    return records;
}

QStringDecoder shiftJisDecoder()
{
    QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder("Shift_JIS", QStringDecoder::Flag::Stateless);
    return decoder;
}

// A line of a file that is neither UTF-8 nor Shift_JIS as a whole: where it
// begins in the text and in the bytes, and whether it held bytes that are
// no character in either encoding.
struct DecodedLine
{
    qsizetype charStart;
    qsizetype byteStart;
    bool damaged;
};

struct DecodedText
{
    QString text;
    QByteArrayView bytes;           // what the text was decoded from (no byte order mark)
    std::vector<DecodedLine> lines; // only when decoded line by line
    bool anyDamaged = false;
};

// UTF-8 when the whole file is valid UTF-8, else Shift_JIS when it is valid
// Shift_JIS (a file from a Japanese Windows machine). A file that is neither
// is damaged: each line is then read as UTF-8 when it is valid UTF-8 and as
// Shift_JIS otherwise, so a stretch of garbage does not spoil the text of the
// good lines around it, and the lines with bytes that are no character are
// noted. Both encodings keep quotes, commas and line breaks as single bytes,
// so splitting at LF is safe.
DecodedText decode(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    DecodedText decoded;
    decoded.bytes = bytes;

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    decoded.text = utf8(bytes);
    if (!utf8.hasError())
        return decoded;

    QStringDecoder sjis = shiftJisDecoder();
    if (!sjis.isValid())
        return decoded;
    decoded.text = sjis(bytes);
    if (!sjis.hasError())
        return decoded;

    decoded.text.clear();
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView line = bytes.sliced(start, end - start);
        QStringDecoder lineUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString asUtf8 = lineUtf8(line);
        bool damaged = false;
        const qsizetype charStart = decoded.text.size();
        if (!lineUtf8.hasError()) {
            decoded.text += asUtf8;
        } else {
            QStringDecoder lineSjis = shiftJisDecoder();
            decoded.text += lineSjis(line);
            damaged = lineSjis.hasError();
        }
        decoded.lines.push_back({charStart, start, damaged});
        decoded.anyDamaged = decoded.anyDamaged || damaged;
        start = end;
    }
    return decoded;
}

// The bytes of each record that holds bytes no encoding reads (empty for
// the others), with its line end: such a record is written back as it
// was read. Records begin and end with lines; one that shares a line with
// another (records parted by a lone CR) is not told apart, and one whose
// last quote was left open reads differently before another record: both
// are written from their text.
std::vector<QByteArray> recordsNotUnderstood(const DecodedText &decoded, const std::vector<RecordSpan> &spans)
{
    std::vector<QByteArray> raw(spans.size());
    // The line that begins at a record's first character, or after its
    // last: the end of the text, or a last line that gave no character (a
    // byte order mark, a lone lead byte).
    const auto lineAt = [&](qsizetype charPosition) -> qsizetype {
        const auto found =
            std::lower_bound(decoded.lines.begin(), decoded.lines.end(), charPosition,
                             [](const DecodedLine &line, qsizetype c) { return line.charStart < c; });
        if (found != decoded.lines.end() && found->charStart == charPosition)
            return found - decoded.lines.begin();
        return charPosition >= decoded.text.size() ? qsizetype(decoded.lines.size()) : -1;
    };
    for (std::size_t r = 0; r < spans.size(); ++r) {
        if (spans[r].open)
            continue;
        const qsizetype first = lineAt(spans[r].start);
        const qsizetype last = lineAt(spans[r].end);
        if (first < 0 || last < 0 || first >= last)
            continue;
        bool damaged = false;
        for (qsizetype l = first; l < last; ++l)
            damaged = damaged || decoded.lines[std::size_t(l)].damaged;
        if (!damaged)
            continue;
        const qsizetype byteStart = decoded.lines[std::size_t(first)].byteStart;
        const qsizetype byteEnd = last < qsizetype(decoded.lines.size())
                                      ? decoded.lines[std::size_t(last)].byteStart
                                      : decoded.bytes.size();
        raw[r] = decoded.bytes.sliced(byteStart, byteEnd - byteStart).toByteArray();
    }
    return raw;
}

// A colour that is no 16-bit number reads as 0, no colour of its own.
int readColorNumber(QStringView item)
{
    item = item.trimmed();
    // The usual colour, a few plain digits, read by hand; anything else by
    // the general reading.
    if (!item.isEmpty() && item.size() <= 4 &&
        std::all_of(item.begin(), item.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        int value = 0;
        for (const QChar c : item)
            value = value * 10 + (c.unicode() - u'0');
        return value;
    }
    bool ok = false;
    const int value = item.toInt(&ok);
    if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return 0;
    return value;
}

// Writes UTF-8 into a buffer reserved for the longest it can be: each UTF-16
// unit takes at most three bytes, and a doubled quote two.
class RecordWriter
{
public:
    explicit RecordWriter(qsizetype reserve)
    {
        m_bytes.resize(reserve);
        m_end = m_bytes.data();
    }

    void quoted(QStringView item)
    {
        ascii('"');
        qsizetype start = 0;
        for (qsizetype quote = item.indexOf(u'"'); quote >= 0; quote = item.indexOf(u'"', start)) {
            text(item.sliced(start, quote + 1 - start));
            ascii('"');
            start = quote + 1;
        }
        text(item.sliced(start));
        ascii('"');
    }
    void number(int value)
    {
        char digits[12];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        m_end = std::copy(digits, written.ptr, m_end);
    }
    void ascii(char c) { *m_end++ = c; }
    void bytes(QByteArrayView raw) { m_end = std::copy(raw.begin(), raw.end(), m_end); }
    // The quoted stored key of an entry whose key is plain; false for any
    // other, and nothing is written.
    bool asciiKey(const ScheduleEntry &entry)
    {
        const qsizetype length = KeyForms::writeStored(entry, m_end + 1);
        if (length < 0)
            return false;
        *m_end = '"';
        m_end += length + 1;
        ascii('"');
        return true;
    }

    QByteArray finish()
    {
        m_bytes.truncate(m_end - m_bytes.constData());
        return std::move(m_bytes);
    }

    // The most bytes a record of these items can take.
    static qsizetype bound(const ScheduleEntry &e, qsizetype keyLength)
    {
        return 3 * (keyLength + e.text.size() + e.alarm.size()) + RecordPunctuation;
    }

private:
    void text(QStringView part) { m_end = m_encoder.appendToBuffer(m_end, part); }

    // Six quotes, three commas, CR LF and a colour number of up to eleven
    // characters.
    static constexpr qsizetype RecordPunctuation = 22;

    QByteArray m_bytes;
    char *m_end = nullptr;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

} // namespace

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           u"/Sorano/Kumomado/Cal.ini"_s;
}

namespace {

// What one record gives: an entry, or nothing for a dropped record (with
// the message when it was of the fifth week).
struct ReadRecord
{
    bool kept = false;
    ScheduleEntry entry;
    QString fifthWeekMessage;
};

ReadRecord readRecord(const Record &record)
{
    ReadRecord result;
    const QString keyText = record[0].doubledQuotes ? record[0].value() : QString();
    const QStringView key = record[0].doubledQuotes ? QStringView(keyText) : record[0].text;
    QString entryText = record[1].value();
    KeyForms::ReadKey read = KeyForms::fromStored(key, entryText);
    if (read.droppedFifthWeek) {
        result.fifthWeekMessage = std::move(read.fifthWeekMessage);
        return result;
    }
    if (read.entry.dateKey.isEmpty())
        return result;
    result.kept = true;
    result.entry = std::move(read.entry);
    result.entry.text = std::move(entryText);
    result.entry.colorNumber = readColorNumber(record[2].text);
    result.entry.alarm = record[3].value();
    return result;
}

bool sameRecord(const ScheduleEntry &a, const ScheduleEntry &b)
{
    return a.text == b.text && a.colorNumber == b.colorNumber && a.alarm == b.alarm &&
           KeyForms::toStored(a) == KeyForms::toStored(b);
}

// Whether bytes hold exactly one record, closed as it is on its own (no
// quote left open for what follows to end), that gives the entry.
bool isRecordOf(QByteArrayView bytes, const ScheduleEntry &entry)
{
    const DecodedText decoded = decode(bytes);
    std::vector<RecordSpan> spans;
    const std::vector<Record> records = parseRecords(decoded.text, &spans);
    if (records.size() != 1 || spans.front().open)
        return false;
    const ReadRecord read = readRecord(records.front());
    return read.kept && sameRecord(read.entry, entry);
}

// The entry is what its record as read gives still: nothing of it was
// changed since, so its bytes can go back as they were.
bool isUnchangedSinceRead(const ScheduleEntry &entry)
{
    return isRecordOf(entry.recordAsRead, entry);
}

} // namespace

LoadResult loadFromBytes(ScheduleTable &table, const QByteArray &bytes, const LoadCallbacks &callbacks)
{
    LoadResult result;
    table.resetToEmpty();

    const DecodedText decoded = decode(bytes);
    std::vector<RecordSpan> spans;
    const std::vector<Record> records = parseRecords(decoded.text, decoded.anyDamaged ? &spans : nullptr);
    const std::vector<QByteArray> notUnderstood =
        decoded.anyDamaged ? recordsNotUnderstood(decoded, spans) : std::vector<QByteArray>();
    const qint64 n = static_cast<qint64>(records.size());
    result.recordsRead = static_cast<int>(n);
    // Reserved once: every record may be kept, and the slot after the last
    // stays free.
    QVector<ScheduleEntry> kept(qMax<qsizetype>(records.size() + 1, 2));

    int count = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        // Counts kept records only, so dropped ones keep it below 25 as well.
        if (callbacks.progress)
            callbacks.progress(static_cast<int>(count * 25 / n));

        ReadRecord read = readRecord(records[r]);
        if (!read.fifthWeekMessage.isEmpty() && callbacks.fifthWeekDropped)
            callbacks.fifthWeekDropped(read.fifthWeekMessage);
        if (!read.kept)
            continue;
        ScheduleEntry &entry = kept[count];
        entry = std::move(read.entry);
        if (!notUnderstood.empty() && !notUnderstood[r].isEmpty()) {
            QByteArray raw = notUnderstood[r];
            // The last record of a file may have had no line end.
            if (!raw.endsWith('\n') && !raw.endsWith('\r'))
                raw += "\r\n";
            // Bytes that read as a byte order mark would be one when the
            // record comes first in the file the save writes.
            if (!raw.startsWith("\xEF\xBB\xBF") && isRecordOf(raw, entry))
                entry.recordAsRead = std::move(raw);
        }
        ++count;
    }

    // Slot count stays free, as it was never written.
    kept.resize(qMax(count + 1, 2));
    table.replaceAll(std::move(kept), count);
    result.recordsKept = count;
    return result;
}

LoadResult LoadScheduleFile(ScheduleTable &table, const QString &path, const LoadCallbacks &callbacks)
{
    table.resetToEmpty();
    LoadResult result;
    // The system's own calls only, as in the reading: see BoundedFileRead.
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        result.fileMissing = true;
        return result;
    }
    const auto fail = [&result](const QString &error) {
        result.readFailed = true;
        result.error = error;
        return result;
    };
    const BoundedFileRead::Result read = BoundedFileRead::read(path, MaxFileBytes);
    if (!read.ok)
        return fail(read.error);
    return loadFromBytes(table, read.bytes, callbacks);
}

QByteArray toBytes(const ScheduleTable &table)
{
    qsizetype bound = 0;
    table.forEachUsed([&](int, const ScheduleEntry &entry) {
        const qsizetype key = entry.dateKey.isPlain() ? KeyForms::MaxWrittenKey : entry.dateKey.text().size();
        bound += std::max(RecordWriter::bound(entry, key), entry.recordAsRead.size());
    });
    RecordWriter out(bound);
    table.forEachUsed([&](int, const ScheduleEntry &entry) {
        // A record with bytes no encoding reads goes back byte for byte
        // while nothing of it has changed: a save never alters what the
        // program did not understand.
        if (!entry.recordAsRead.isEmpty() && isUnchangedSinceRead(entry)) {
            out.bytes(entry.recordAsRead);
            return;
        }
        // A plain key is written from its numbers; any other one as text.
        if (!out.asciiKey(entry))
            out.quoted(KeyForms::toStored(entry));
        out.ascii(',');
        out.quoted(entry.text);
        out.ascii(',');
        out.number(entry.colorNumber);
        out.ascii(',');
        out.quoted(entry.alarm);
        out.ascii('\r');
        out.ascii('\n');
    });
    return out.finish();
}

namespace {

// The n-th name for a file kept aside from base: base itself, then base-2,
// base-3, ...
QString numbered(const QString &base, int n)
{
    return n == 1 ? base : base + u'-' + QString::number(n);
}

bool isTaken(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 || errno != ENOENT;
}

// Moves from to the first free name after base, never over anything there.
// Returns the name used, or empty with errno set.
QString moveAside(const QString &from, const QString &base)
{
    const QByteArray source = QFile::encodeName(from);
    for (int n = 1; n < 10000; ++n) {
        const QString aside = numbered(base, n);
        const QByteArray target = QFile::encodeName(aside);
        // A plain rename moves a link itself, never what it points to.
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return {};
        // A file system that cannot refuse to replace: looked at first.
        if (isTaken(aside))
            continue;
        if (std::rename(source.constData(), target.constData()) == 0)
            return aside;
        return {};
    }
    errno = EEXIST;
    return {};
}

} // namespace

QString keptAsidePath(const QString &path, const QDateTime &when)
{
    const QString base = path + u".unreadable-"_s + when.toString(u"yyyyMMdd-HHmmss"_s);
    int n = 1;
    while (isTaken(numbered(base, n)))
        ++n;
    return numbered(base, n);
}

SaveResult saveScheduleFile(const ScheduleTable &table, const QString &path, SaveMode mode,
                            const QString &aside)
{
    SaveResult result;
    const QByteArray bytes = toBytes(table);

    if (mode == SaveMode::KeepExistingAside && isTaken(path)) {
        const QString wanted = aside.isEmpty() ? keptAsidePath(path, QDateTime::currentDateTime()) : aside;
        result.keptAside = moveAside(path, wanted);
        if (result.keptAside.isEmpty()) {
            const QString why = systemErrorText(errno);
            result.error = u"読み込めなかった予定ファイルを %1 として残せませんでした: %2"_s.arg(
                QDir::toNativeSeparators(wanted), why);
            return result;
        }
    }

    const QString folder = QFileInfo(path).absolutePath();
    const AtomicFileWrite::Result made = AtomicFileWrite::makeFolders(folder);
    if (!made.ok) {
        result.error = u"フォルダ %1 を作れません: %2"_s.arg(QDir::toNativeSeparators(folder), made.error);
        return result;
    }
    const AtomicFileWrite::Result written = AtomicFileWrite::replace(path, bytes);
    if (!written.ok) {
        result.error = written.error;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace ScheduleFile

#pragma once

#include <QByteArray>
#include <QString>

// A file's bytes made ready for the iCalendar parser: decoded, its content
// lines unfolded and folded again short, and the values the parser would
// alter kept beside them as they were written.
namespace IcsSource {

struct Prepared
{
    bool ok = false;
    QString error;   // why the bytes cannot be read, for the user
    QByteArray text; // UTF-8, CR LF lines of at most 75 octets
    bool readAsShiftJis = false;
};

// UTF-8; or, when the file is not valid UTF-8 and declares no CHARSET,
// Shift_JIS (windows-31j) if it decodes cleanly as such. Anything else is
// refused. Linear in the size of the input, however long its lines.
Prepared prepare(const QByteArray &bytes);

// The parser drops the blanks at either end of a value and refuses an
// empty one, and reads no duration of seconds without "T". Each SUMMARY and
// DESCRIPTION line of an event and each TRIGGER line of an alarm is
// therefore followed by one of these properties, in the same component, holding its value exactly as written
// (percent-encoded, see IcsText::unescapeValue). The same names in the file
// itself are dropped, so that only this reading makes them.
inline constexpr char WrittenSummary[] = "X-KUMOMADO-WRITTEN-SUMMARY";
inline constexpr char WrittenDescription[] = "X-KUMOMADO-WRITTEN-DESCRIPTION";
inline constexpr char WrittenTrigger[] = "X-KUMOMADO-WRITTEN-TRIGGER";

} // namespace IcsSource

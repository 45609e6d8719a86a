#pragma once

#include <QByteArray>
#include <QString>

// Texts between the table and iCalendar values.
namespace IcsText {

// What SUMMARY and DESCRIPTION can carry of a text: line breaks as LF, no
// other control characters but tabs. An iCalendar TEXT value has no carriage
// return, so the table's CR LF breaks ("a\r\nb") become LF.
QString displayable(const QString &text);

// Whether displayable(text) gives the text back unchanged.
bool isDisplayable(const QString &text);

// A SUMMARY as the table keeps texts: displayable, with CR LF line breaks
// as the editor writes them.
QString tableText(const QString &summary);

// A TEXT value as written in the file: "\n" and "\N" a line feed, "\,",
// "\;" and "\\" the character itself; a backslash before anything else is
// kept as written. Blanks at either end stay.
QString textValue(const QString &written);

// The value of this program's own X- properties: the text as UTF-8 with
// control characters, blanks, '%' and the characters that TEXT values escape
// (',', ';', '\') written as %XX, so that the value reads the same as raw text and
// as TEXT and holds any text exactly.
QByteArray escapeValue(const QString &text);
QString unescapeValue(const QByteArray &value);

} // namespace IcsText

#pragma once

#include "schedule/DateRules.h"

#include <QDate>
#include <QString>

#include <optional>

// An entry's date key, "Y/M/D". A key of three parts of decimal digits is
// held as their numbers, with the count of digits each was written with, so
// that reading it costs no parsing and its text (leading zeros and all) is
// made only when asked for after a change: every draw resolves the whole
// table for its month, and a text per entry and draw would cost more than
// the draw. A key of any other shape (blanks, signs, a key kept as read) is
// held as the text it is, and read as text.
//
// It stands where a QString stood: set from a text, read back as one, and
// compared with texts.
class DateKey
{
public:
    DateKey() = default;
    // Implicit, as a key is set from its text.
    DateKey(const QString &text);
    DateKey(const char *text) : DateKey(QString::fromUtf8(text)) {}

    // A key of three digit parts, each written with at least the given
    // number of digits (leading zeros); values must not be negative.
    static DateKey fromParts(int year, int yearDigits, int month, int monthDigits, int day, int dayDigits);
    // The same, each part written without leading zeros.
    static DateKey fromDate(int year, int month, int day) { return fromParts(year, 1, month, 1, day, 1); }

    // Writes a part: value (not negative) in decimal with at least digits
    // digits, leading zeros making up the rest. Returns the end; out has
    // room for the larger of digits and 10 characters.
    static char *writePart(char *out, int value, int digits);

    // Makes this key one of three digit parts, as fromParts does; the text
    // is made again on its next need, and only when the parts changed.
    void setParts(int year, int yearDigits, int month, int monthDigits, int day, int dayDigits);

    // The text, made on first need after a change.
    const QString &text() const;
    operator const QString &() const { return text(); }

    bool isEmpty() const { return m_form == Form::Empty; }
    void clear() { *this = DateKey(); }

    // Three parts of decimal digits and nothing else: the numbers below
    // hold them.
    bool isPlain() const { return m_form == Form::Parts; }
    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    int yearDigits() const { return m_yearDigits; }
    int monthDigits() const { return m_monthDigits; }
    int dayDigits() const { return m_dayDigits; }

    // The key read as DateRules::readParts and readDate read its text.
    DateRules::KeyParts parts() const;
    std::optional<QDate> date() const;

    friend bool operator==(const DateKey &a, const DateKey &b);
    friend bool operator==(const DateKey &a, const QString &b) { return a.text() == b; }

private:
    enum class Form : quint8 { Empty, Parts, Text };

    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    quint8 m_yearDigits = 0;
    quint8 m_monthDigits = 0;
    quint8 m_dayDigits = 0;
    Form m_form = Form::Empty;
    mutable bool m_textMade = false; // m_text holds the text of the parts
    mutable QString m_text;
};

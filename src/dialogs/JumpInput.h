#pragma once

#include <QString>

#include <optional>

// Reading the jump dialog's two boxes. The boxes take only digits from the
// keyboard, but a paste can bring anything, so every text is read here.
namespace JumpInput {

inline constexpr int FirstYear = 1951;
inline constexpr int LastYear = 2050;

inline const QString YearMessage = QStringLiteral("西暦には1951～2050の値を指定してください。");
inline const QString MonthMessage = QStringLiteral("月には1～12の値を指定してください。");

// The whole-number part of the number a text holds: blanks around it, a sign,
// digits and a fraction are allowed ("02024" is 2024, "2024.7" is 2024).
// Nothing when the text is not a number (empty, letters, "1-2").
std::optional<int> wholeNumber(const QString &text);

struct Result
{
    QString monthText; // "Y/M/01" when both boxes hold a month to show
    QString message;   // otherwise what the user is told; the year comes first

    bool ok() const { return message.isEmpty(); }
};

Result read(const QString &yearText, const QString &monthText);

} // namespace JumpInput

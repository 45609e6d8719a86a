/*
 * Deletes the entries that fall on one day of a month, asking about each before it goes. The table
 * is walked once in index order; each entry is matched by its kind (monthly, yearly or one date,
 * by day or by n-th weekday), and a match gets a question worded for that kind. The walk goes on
 * after a match, so a day with three entries brings three questions.
 */
#include "schedule/ScheduleDeletion.h"

#include "schedule/DateRules.h"

using namespace Qt::StringLiterals;

namespace ScheduleDeletion {

namespace {

// A recurring entry is a single slot in the table, so removing it takes its occurrences in other
// months or years too; the second line of the question says which.
QString recurringQuestion(const QString &firstLine, bool monthly, const QString &entryText)
{
    return firstLine + u"\r\n"_s +
           (monthly ? u"削除すると他の月の予定も削除されます。"_s
                    : u"削除すると他の年の予定も削除されます。"_s) +
           u"\r\n予定を削除してもよろしいですか\r\n\r\n『"_s + entryText + u"』"_s;
}

QString nthWeekdayWords(const ScheduleEntry &entry)
{
    return u"第"_s + QString::number(entry.weekNumber) + DateRules::weekdayCharacter(entry.weekdayNumber) +
           u"曜日"_s;
}

} // namespace

// Returns whether some entry belonged to the day, not whether one was removed. A month text that
// does not read gives false without asking.
bool DeleteSchedule(ScheduleTable &table, int day, const QString &monthText,
                    const std::function<bool(const Question &)> &ask)
{
    const DateRules::KeyParts month = DateRules::readParts(monthText);
    if (!month.ok)
        return false;

    const QDate date(month.year, month.month, day);
    // 0 stands for a day the month does not have; the n-th weekday matches below test for it,
    // since week is worked out from the day number alone.
    const int weekday = date.isValid() ? DateRules::weekdayNumber(date) : 0;
    const int week = DateRules::weekNumberOfDay(day);
    const QString dayText = QString::number(day);
    // Format(month text, "yyyy/m/") followed by the day: a four-digit year and
    // a month without leading zero, whatever zeros the month text carries.
    const QString oneDateKey = QString::number(month.year).rightJustified(4, u'0') + u'/' +
                               QString::number(month.month) + u'/' + dayText;

    bool found = false;
    const int end = table.walkEnd();
    for (int i = 0; i < end; ++i) {
        const ScheduleEntry &entry = table.at(i);
        // A key kept as read names no day, like everywhere else.
        if (entry.isFree() || entry.keptAsRead)
            continue;

        Question question;
        question.title = u"予定の削除"_s;
        if (entry.everyYear) {
            const DateRules::KeyParts key = entry.dateKey.parts();
            const bool nth = entry.weekNumber != 0;
            bool belongs = false;
            QString firstLine;
            if (entry.everyMonth) {
                if (nth) {
                    belongs = weekday != 0 && entry.weekNumber == week && entry.weekdayNumber == weekday;
                    firstLine = u"この予定は「毎月"_s + nthWeekdayWords(entry) + u"」のものです。"_s;
                } else {
                    // Only the day is compared: resolving a month rewrites the key's year and
                    // month, so a monthly key "1999/5/15" belongs to the 15th of whatever month is
                    // shown.
                    belongs = key.ok && key.day == day;
                    firstLine = u"この予定は「毎月"_s + dayText + u"日」のものです。"_s;
                }
            } else {
                const QString monthWords = u"この予定は「毎年"_s + QString::number(month.month) + u"月"_s;
                if (nth) {
                    // The month still has to match, as the entry recurs in one month of the year.
                    // The key's day is not compared, because it moves from year to year; week and
                    // weekday decide instead.
                    belongs = weekday != 0 && key.ok && key.month == month.month &&
                              entry.weekNumber == week && entry.weekdayNumber == weekday;
                    firstLine = monthWords + nthWeekdayWords(entry) + u"」のものです。"_s;
                } else {
                    // The year is left out, since a yearly key carries the year it was last
                    // resolved for.
                    belongs = key.ok && key.month == month.month && key.day == day;
                    firstLine = monthWords + dayText + u"日」のものです。"_s;
                }
            }
            if (!belongs)
                continue;
            question.text = recurringQuestion(firstLine, entry.everyMonth, entry.text);
            question.warningIcon = true;
        } else {
            // Compared as a date, not as text: a key kept with leading zeros
            // ("1999/07/04") is shown on its day, so it must be found there.
            const DateRules::KeyParts key = entry.dateKey.parts();
            if (!key.ok || key.year != month.year || key.month != month.month || key.day != day)
                continue;
            question.text = u"「"_s + oneDateKey + u"」の予定を削除してもよろしいですか\r\n\r\n『"_s +
                            entry.text + u"』"_s;
            question.warningIcon = false;
        }

        found = true;
        // An empty ask counts as a refusal. The entry reference is not used after the removal, and
        // found stays true even when the answer is no.
        if (ask && ask(question))
            table.remove(i);
    }
    return found;
}

} // namespace ScheduleDeletion

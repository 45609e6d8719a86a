// Keys are held as numbers and resolved by arithmetic; resolving has always
// been defined on the key's text, part by part. Both must give the same day
// and the same key text, for every form of key, month after month.

#include "schedule/DateRules.h"
#include "schedule/KeyForms.h"
#include "schedule/MonthResolver.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The text form: a key as text, rewritten for a month the way the program
// has always rewritten it.
struct TextEntry
{
    QString key;
    bool everyYear = false;
    bool everyMonth = false;
    int weekNumber = 0;
    int weekdayNumber = 0;
};

QString dayPartOf(const QString &k)
{
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (k.size() >= 2 && digit(k.at(k.size() - 2)) && digit(k.back()))
        return k.right(2);
    return k.right(1);
}

int resolveAsText(TextEntry &e, int year, int month)
{
    QString &k = e.key;
    if (k.isEmpty())
        return 0;
    if (!e.everyYear) {
        const DateRules::KeyParts parts = DateRules::readParts(k);
        if (!parts.ok || parts.year != year)
            return 0;
    } else {
        k = QString::number(year) + k.mid(4);
    }
    if (e.everyMonth)
        k = k.left(4) + u'/' + QString::number(month) + u'/' + dayPartOf(k);
    const DateRules::KeyParts parts = DateRules::readParts(k);
    if (!parts.ok || parts.month != month)
        return 0;
    if (e.weekNumber != 0) {
        // The n-th weekday counted out day by day.
        int day = 0;
        for (int d = 1, seen = 0; d <= 31; ++d) {
            const QDate date(parts.year, parts.month, d);
            if (date.isValid() && date.dayOfWeek() % 7 + 1 == e.weekdayNumber && ++seen == e.weekNumber) {
                day = d;
                break;
            }
        }
        k = QString::number(parts.year) + u'/' + QString::number(parts.month) + u'/' + QString::number(day);
    }
    const QDate date = QDate::fromString(k, u"yyyy/M/d"_s);
    const DateRules::KeyParts final = DateRules::readParts(k);
    if (!final.ok || final.year < 1 || final.year > 9999 ||
        !QDate(final.year, final.month, final.day).isValid())
        return 0;
    Q_UNUSED(date);
    return final.year == year ? final.day : 0;
}

struct Case
{
    const char *name;
    ScheduleEntry entry;
};

ScheduleEntry stored(const QString &key)
{
    return KeyForms::fromStored(key, u"x"_s).entry;
}

ScheduleEntry made(const QString &key, bool everyYear, bool everyMonth, int week = 0, int weekday = 0)
{
    ScheduleEntry e;
    e.dateKey = key;
    e.everyYear = everyYear;
    e.everyMonth = everyMonth;
    e.weekNumber = week;
    e.weekdayNumber = weekday;
    return e;
}

QList<Case> everyForm()
{
    QList<Case> cases;
    // Every stored form, as the load reads it.
    for (const char *key :
         {"2024/5/3",     "1999/07/04",   "2000/2/29",    "1951/1/31",    "2050/12/31",   "0999/3/7",
          "9999/5/3",     "9999/05/03",   "9999/2/29",    "9999/12/31",   "9999/4/31",    "1950/7/7",
          "1950/07/07",   "9999/5/2sun",  "9999/05/4sat", "9999/12/1mon", "9999/99/1",    "9999/99/15",
          "9999/99/05",   "9999/99/29",   "9999/99/31",   "9999/99/1tue", "9999/99/4fri", "2024/99/15",
          "2024/99/3wed", "0999/99/3fri", "0000/99/18"})
        cases << Case{key, stored(QString::fromLatin1(key))};
    // Keys as other parts of the program or a test set them, in memory.
    cases << Case{"yearly, year of three digits", made(u"999/5/3"_s, true, false)};
    cases << Case{"yearly, year of five digits", made(u"12345/5/3"_s, true, false)};
    cases << Case{"monthly, three-digit day", made(u"9999/1/123"_s, true, true)};
    cases << Case{"monthly, day 0", made(u"9999/1/0"_s, true, true)};
    cases << Case{"yearly, month 13", made(u"9999/13/1"_s, true, false)};
    cases << Case{"one date with blanks", made(u" 2024/5/3"_s, false, false)};
    cases << Case{"one date, nine-digit year", made(u"000002024/5/3"_s, false, false)};
    cases << Case{"n-th weekday without a weekday", made(u"9999/5/1"_s, true, false, 2, 0)};
    cases << Case{"fifth week in memory", made(u"9999/1/1"_s, true, true, 5, 3)};
    cases << Case{"monthly, two-part key", made(u"9999/15"_s, true, true)};
    return cases;
}

TextEntry asText(const ScheduleEntry &e)
{
    return TextEntry{e.dateKey.text(), e.everyYear, e.everyMonth, e.weekNumber, e.weekdayNumber};
}

} // namespace

class TestKeyResolution : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbersResolveAsText_data();
    void numbersResolveAsText();
};

void TestKeyResolution::numbersResolveAsText_data()
{
    QTest::addColumn<int>("form");
    const QList<Case> cases = everyForm();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases.at(i).name) << i;
}

void TestKeyResolution::numbersResolveAsText()
{
    QFETCH(int, form);
    const Case c = everyForm().at(form);

    // Month after month from 1951 to 2050, each resolving what the last left,
    // then the same months jumping by seven months and back by a year, as
    // paging and jumping do.
    QList<std::pair<int, int>> months;
    for (int year = 1951; year <= 2050; ++year)
        for (int month = 1; month <= 12; ++month)
            months.append({year, month});
    for (int n = 0, at = 0; n < 1200; ++n, at = (at + 7) % 1200)
        months.append(months.at(at));
    for (int at = 1199; at >= 0; at -= 13)
        months.append(months.at(at));
    months.append({999, 3});
    months.append({2024, 5});

    ScheduleEntry entry = c.entry;
    TextEntry text = asText(entry);
    for (const auto &[year, month] : months) {
        const int day = MonthResolver::resolveEntry(entry, year, month);
        const int textDay = resolveAsText(text, year, month);
        QCOMPARE(day, textDay);
        QCOMPARE(entry.dateKey.text(), text.key);
        // The key reads as its text reads.
        QCOMPARE(entry.dateKey.date(), DateRules::readDate(text.key));
        const DateRules::KeyParts parts = entry.dateKey.parts(), textParts = DateRules::readParts(text.key);
        QCOMPARE(parts.ok, textParts.ok);
        if (parts.ok)
            QCOMPARE(QList<int>({parts.year, parts.month, parts.day}),
                     QList<int>({textParts.year, textParts.month, textParts.day}));
    }
}

QTEST_GUILESS_MAIN(TestKeyResolution)
#include "tst_keyresolution.moc"

// The editor's changes to the table: the form a date opens with, saving,
// deleting a kind and clearing the date's alarm.

#include "TableDump.h"
#include "support/Entries.h"

#include "schedule/MonthResolver.h"
#include "schedule/ScheduleEdits.h"

#include <QTest>

using namespace TestEntries;
using namespace Qt::StringLiterals;
using ScheduleEdits::DateForm;

namespace {

// Sunday 12 May 2024, the second Sunday of the month.
const EditedDate May12(2024, 5, 12);

// Entries go in through append, which numbers slots from 1 here: the first entry of a row is
// table.at(1).
ScheduleTable tableOf(const QList<ScheduleEntry> &entries)
{
    ScheduleTable table;
    for (const ScheduleEntry &e : entries)
        table.append(e);
    return table;
}

// "t1|t2|t3|t4|t5" and "c1|c2|c3|c4|c5": a form's texts and colours in the
// order of AllEntryKinds.
QString joinedTexts(const DateForm &form)
{
    return QStringList(form.texts.cbegin(), form.texts.cend()).join(u'|');
}

QString joinedColors(const DateForm &form)
{
    QStringList colors;
    for (const int c : form.colors)
        colors << QString::number(c);
    return colors.join(u'|');
}

// Fills one kind and leaves the other four without text, which saving takes as nothing to do for
// them. Hour and minute belong to the form as a whole, not to the kind, so a row can set them
// beside a kind that must not use them.
DateForm formWith(EntryKind kind, const QString &text, int color = 0, const QString &hour = {},
                  const QString &minute = {})
{
    DateForm form;
    form.texts[indexOf(kind)] = text;
    form.colors[indexOf(kind)] = color;
    form.hourText = hour;
    form.minuteText = minute;
    return form;
}

// The message quotes the alarm text, so it fits only an entry on 12 May 2024 whose alarm is 25:00.
const QString BadAlarmText =
    u"2024/5/12\r\nアラームの形式が誤っています。(25:00)\r\nこのアラームは無視されます。\r\n"
    u"もう一度この日のアラームを設定しなおしてください。\r\n\r\n(時刻として読めません:Error 13)"_s;

} // namespace

// Qt Test runs a slot that has a _data twin once per row. The rows of collecting, saving, deleting
// and clearing each build their own table, so no row sees the changes of another. All of them work
// on the same date, May12, which is both day 12 and the second Sunday, so entries of all five
// kinds can fall on it.
class TestScheduleEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void collectEntries_data();
    void collectEntries();
    void unreadableAlarmIsReportedThenEmptied();
    void reportMayChangeTheTable();
    void tableText_data();
    void tableText();
    void saveRefusal_data();
    void saveRefusal();
    void saveEntries_data();
    void saveEntries();
    void saveOverManyEntries();
    void deleteEntries_data();
    void deleteEntries();
    void clearAlarm_data();
    void clearAlarm();
};

void TestScheduleEdits::collectEntries_data()
{
    QTest::addColumn<QList<ScheduleEntry>>("entries");
    QTest::addColumn<QString>("texts");
    QTest::addColumn<QString>("colors");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");

    QTest::newRow("no entries") << QList<ScheduleEntry>{} << u"||||"_s << u"0|0|0|0|0"_s << QString()
                                << QString();
    QTest::newRow("one-off in red with alarm 9:30") << QList{oneOff(u"2024/5/12"_s, u"会議"_s, 12, u"9:30"_s)}
                                                    << u"会議||||"_s << u"12|0|0|0|0"_s << u"9"_s << u"30"_s;
    // The alarm is read as a time and shown as plain numbers, so the leading zeros of 09:05 are
    // gone in the boxes.
    QTest::newRow("alarm 09:05 shows 9 and 5") << QList{oneOff(u"2024/5/12"_s, u"歯医者"_s, 0, u"09:05"_s)}
                                               << u"歯医者||||"_s << u"0|0|0|0|0"_s << u"9"_s << u"5"_s;
    QTest::newRow("key with leading zeros") << QList{oneOff(u"2024/05/12"_s, u"旅行"_s, 9)} << u"旅行||||"_s
                                            << u"9|0|0|0|0"_s << QString() << QString();
    QTest::newRow("yearly only") << QList{yearly(u"2024/5/12"_s, u"記念日"_s, 14)} << u"|記念日|||"_s
                                 << u"0|14|0|0|0"_s << QString() << QString();
    // The monthly entry comes first in the table but its text still lands in the fourth box: the
    // place depends on the kind, not on the table order.
    QTest::newRow("yearly and monthly")
        << QList{monthly(u"2024/5/12"_s, u"月例"_s), yearly(u"2024/5/12"_s, u"年例"_s)} << u"|年例||月例|"_s
        << u"0|0|0|0|0"_s << QString() << QString();
    // 12 May 2024 is the second Sunday, so week 2 and weekday 1 match it. These entries get boxes
    // of their own, apart from the plain yearly and monthly ones.
    QTest::newRow("n-th weekday kinds")
        << QList{monthlyNth(u"2024/5/12"_s, 2, 1, u"第2日曜"_s),
                 yearlyNth(u"2024/5/12"_s, 2, 1, u"母の日"_s, 12)}
        << u"||母の日||第2日曜"_s << u"0|0|12|0|0"_s << QString() << QString();
    QTest::newRow("two one-offs: the later wins, alarm too")
        << QList{oneOff(u"2024/5/12"_s, u"前"_s, 9, u"8:00"_s),
                 oneOff(u"2024/5/12"_s, u"後"_s, 10, u"21:5"_s)}
        << u"後||||"_s << u"10|0|0|0|0"_s << u"21"_s << u"5"_s;
    // An empty alarm does not overwrite the boxes. The form thus mixes two entries: text and
    // colour 10 from the later one, 8 and 0 from the earlier one's 8:00.
    QTest::newRow("a later one-off without alarm keeps the earlier alarm")
        << QList{oneOff(u"2024/5/12"_s, u"前"_s, 9, u"8:00"_s), oneOff(u"2024/5/12"_s, u"後"_s, 10)}
        << u"後||||"_s << u"10|0|0|0|0"_s << u"8"_s << u"0"_s;
    QTest::newRow("another year's one-off is not this date")
        << QList{oneOff(u"2023/5/12"_s, u"去年"_s, 0, u"9:00"_s)} << u"||||"_s << u"0|0|0|0|0"_s << QString()
        << QString();
    // Each key holds a date other than 12 May 2024. The yearly entry matches by month and day, the
    // monthly one by day 12, and the last one by week 2 and weekday 1, although its key names the
    // 11th.
    QTest::newRow("keys resolved for another month")
        << QList{yearly(u"2023/5/12"_s, u"年例"_s), monthly(u"2023/6/12"_s, u"月例"_s),
                 monthlyNth(u"2023/6/11"_s, 2, 1, u"第2日曜"_s)}
        << u"|年例||月例|第2日曜"_s << u"0|0|0|0|0"_s << QString() << QString();
    // The hour and minute boxes are filled from one-date entries only, so the 7:00 set here must
    // not show up.
    ScheduleEntry alarmedYearly = yearly(u"2024/5/12"_s, u"年例"_s);
    alarmedYearly.alarm = u"7:00"_s;
    QTest::newRow("alarms of recurring entries are not shown")
        << QList{alarmedYearly} << u"|年例|||"_s << u"0|0|0|0|0"_s << QString() << QString();
}

void TestScheduleEdits::collectEntries()
{
    QFETCH(QList<ScheduleEntry>, entries);
    QFETCH(QString, texts);
    QFETCH(QString, colors);
    QFETCH(QString, hour);
    QFETCH(QString, minute);

    ScheduleTable table = tableOf(entries);
    // The dump taken before the call is what proves below that collecting left the table alone.
    const QStringList before = dumpTable(table);
    int reports = 0;
    const DateForm form =
        ScheduleEdits::collectEntries(table, May12, [&reports](const EditNotice &) { ++reports; });
    QCOMPARE(joinedTexts(form), texts);
    QCOMPARE(joinedColors(form), colors);
    QCOMPARE(form.hourText, hour);
    QCOMPARE(form.minuteText, minute);
    QCOMPARE(reports, 0);
    // Only an unreadable alarm changes the table; keys stay as last resolved.
    QCOMPARE(dumpTable(table), before);
}

void TestScheduleEdits::unreadableAlarmIsReportedThenEmptied()
{
    // The first entry's 8:15 is readable and fills the boxes, the second entry's 25:00 is not. The
    // yearly entry shows that the walk goes on after the report.
    ScheduleTable table =
        tableOf({oneOff(u"2024/5/12"_s, u"早"_s, 0, u"8:15"_s),
                 oneOff(u"2024/5/12"_s, u"会議"_s, 12, u"25:00"_s), yearly(u"2024/5/12"_s, u"年例"_s)});
    QList<EditNotice> notices;
    QStringList alarmsWhileReported;
    const DateForm form = ScheduleEdits::collectEntries(table, May12, [&](const EditNotice &notice) {
        notices << notice;
        // Reads the table from inside the callback, the only moment that can tell whether the
        // alarm is emptied before or after the report. Slot 2 holds the 25:00 entry.
        alarmsWhileReported << table.at(2).alarm;
    });

    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().level, EditNotice::Level::Warning);
    QCOMPARE(notices.first().title, u"アラーム形式のエラー"_s);
    QCOMPARE(notices.first().text, BadAlarmText);
    QCOMPARE(alarmsWhileReported, QStringList{u"25:00"_s}); // reported first, emptied after
    QCOMPARE(dumpTable(table), (QStringList{u"2024/5/12|||0|0|早|0|8:15"_s, u"2024/5/12|||0|0|会議|12|"_s,
                                            u"2024/5/12|Y||0|0|年例|0|"_s}));
    // The boxes keep the earlier readable alarm; the text is the later entry's.
    QCOMPARE(form.hourText, u"8"_s);
    QCOMPARE(form.minuteText, u"15"_s);
    QCOMPARE(joinedTexts(form), u"会議|年例|||"_s);

    // Emptied for good: nothing is reported the next time.
    int reports = 0;
    ScheduleEdits::collectEntries(table, May12, [&reports](const EditNotice &) { ++reports; });
    QCOMPARE(reports, 0);
}

void TestScheduleEdits::reportMayChangeTheTable()
{
    // While the message is open, events run: here the entry itself is deleted
    // and the later one freed. The walk looks the table up afresh after it.
    ScheduleTable table = tableOf(
        {oneOff(u"2024/5/12"_s, u"会議"_s, 0, u"25:00"_s), oneOff(u"2024/5/12"_s, u"後"_s, 0, u"9:30"_s)});
    const DateForm form = ScheduleEdits::collectEntries(table, May12, [&table](const EditNotice &) {
        table.remove(1);
        table.remove(2);
    });
    // The text of the first entry was already in the form when the report came, so it stays
    // although its slot is now free. The second entry was freed before the walk reached it, so
    // neither its text nor its 9:30 arrives. Holding a reference to an entry across the callback,
    // or a list of matches gathered beforehand, could break this.
    QCOMPARE(dumpTable(table), QStringList());
    QCOMPARE(joinedTexts(form), u"会議||||"_s);
    QCOMPARE(form.hourText, QString());
}

void TestScheduleEdits::tableText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("one line") << u"会議"_s << u"会議"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("LF, as a text box gives it") << u"会議\n資料"_s << u"会議\r\n資料"_s;
    QTest::newRow("CR LF stays one break") << u"会議\r\n資料"_s << u"会議\r\n資料"_s;
    QTest::newRow("a lone CR") << u"会議\r資料"_s << u"会議\r\n資料"_s;
    // The first CR is not followed by LF and counts as a break by itself; the CR LF after it is
    // one more. Replacing every CR and every LF separately would give three.
    QTest::newRow("CR before CR LF: two breaks") << u"a\r\r\nb"_s << u"a\r\n\r\nb"_s;
    // Only CR followed by LF forms a pair. In the opposite order each character is its own break.
    QTest::newRow("LF CR: two breaks") << u"a\n\rb"_s << u"a\r\n\r\nb"_s;
    QTest::newRow("empty lines and a break at the end") << u"\na\n\nb\n"_s << u"\r\na\r\n\r\nb\r\n"_s;
    QTest::newRow("mixed") << u"1\n2\r\n3\r4"_s << u"1\r\n2\r\n3\r\n4"_s;
    // U+2028 and U+2029 are Unicode's own line and paragraph separators; each becomes one CR LF,
    // like the ordinary breaks.
    QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029c"_s << u"a\r\nb\r\nc"_s;
    // Markup is neither interpreted nor escaped, and tabs and quotes pass through unchanged.
    QTest::newRow("other characters stay as typed") << u"\t<b>&amp;</b> \"x\""_s << u"\t<b>&amp;</b> \"x\""_s;
}

void TestScheduleEdits::tableText()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(ScheduleEdits::tableText(typed), kept);
}

void TestScheduleEdits::saveRefusal_data()
{
    QTest::addColumn<QString>("texts"); // "|"-joined, in the order of AllEntryKinds
    QTest::addColumn<bool>("refused");
    QTest::newRow("all empty") << u"||||"_s << true;
    QTest::newRow("one date") << u"a||||"_s << false;
    QTest::newRow("only the last kind") << u"||||a"_s << false;
    // The text is not trimmed: a single space in the yearly box is enough to allow saving.
    QTest::newRow("a blank is text") << u"| |||"_s << false;
}

void TestScheduleEdits::saveRefusal()
{
    QFETCH(QString, texts);
    QFETCH(bool, refused);
    PerKind<QString> perKind;
    const QStringList split = texts.split(u'|');
    // QString::split keeps empty parts, so "||||" gives five empty texts, one per kind. A row
    // needs exactly four bars, because the copy writes as many items as the split yields, without
    // checking the room in perKind.
    std::copy(split.cbegin(), split.cend(), perKind.begin());

    const std::optional<EditNotice> refusal = ScheduleEdits::saveRefusal(perKind);
    QCOMPARE(refusal.has_value(), refused);
    // A row that is not refused has no notice, and the checks below dereference the optional.
    if (!refusal)
        return;
    QCOMPARE(refusal->level, EditNotice::Level::Information);
    QCOMPARE(refusal->title, u"予定編集"_s);
    QCOMPARE(refusal->text, u"予定の内容がありません。"_s);
}

void TestScheduleEdits::saveEntries_data()
{
    QTest::addColumn<QList<ScheduleEntry>>("entries");
    QTest::addColumn<DateForm>("form");
    QTest::addColumn<QStringList>(
        "after"); // the table's used slots, "key|Y|M|week|weekday|text|colour|alarm"

    const QList<ScheduleEntry> none;
    // Hour and minute are joined with a colon into the alarm, here 9:30.
    QTest::newRow("one date with an alarm")
        << none << formWith(EntryKind::OneDate, u"会議"_s, 12, u"9"_s, u"30"_s)
        << QStringList{u"2024/5/12|||0|0|会議|12|9:30"_s};
    // An alarm needs both boxes. An hour alone stores an empty alarm and the entry itself is still
    // saved.
    QTest::newRow("one date, minute box empty: no alarm")
        << none << formWith(EntryKind::OneDate, u"会議"_s, 12, u"9"_s, QString())
        << QStringList{u"2024/5/12|||0|0|会議|12|"_s};
    // The minute is stored without padding, so 9 and 0 give 9:0 and not 9:00.
    QTest::newRow("boxes as they stand") << none << formWith(EntryKind::OneDate, u"a"_s, 0, u"9"_s, u"0"_s)
                                         << QStringList{u"2024/5/12|||0|0|a|0|9:0"_s};
    QTest::newRow("yearly") << none << formWith(EntryKind::EveryYearDate, u"会議"_s, 12)
                            << QStringList{u"2024/5/12|Y||0|0|会議|12|"_s};
    QTest::newRow("yearly n-th weekday") << none << formWith(EntryKind::EveryYearNthWeekday, u"会議"_s, 12)
                                         << QStringList{u"2024/5/12|Y||2|1|会議|12|"_s};
    // A monthly entry carries both flags, Y and M, while a yearly one carries Y alone. The n-th
    // weekday kinds use the same flags and differ by a week and weekday that are not 0, here 2 and
    // 1 for the second Sunday.
    QTest::newRow("monthly") << none << formWith(EntryKind::EveryMonthDay, u"会議"_s, 12)
                             << QStringList{u"2024/5/12|Y|M|0|0|会議|12|"_s};
    QTest::newRow("monthly n-th weekday") << none << formWith(EntryKind::EveryMonthNthWeekday, u"会議"_s, 12)
                                          << QStringList{u"2024/5/12|Y|M|2|1|会議|12|"_s};
    QTest::newRow("line breaks of a new entry as CR LF")
        << none << formWith(EntryKind::EveryMonthDay, u"一行目\n二行目"_s)
        << QStringList{u"2024/5/12|Y|M|0|0|一行目\r\n二行目|0|"_s};
    // The boxes hold 9 and 30, but only a one-date entry takes an alarm from them.
    QTest::newRow("the boxes reach no other kind")
        << none << formWith(EntryKind::EveryYearNthWeekday, u"会議"_s, 0, u"9"_s, u"30"_s)
        << QStringList{u"2024/5/12|Y||2|1|会議|0|"_s};

    // Different texts and colours for every kind, so that a value stored under the wrong kind
    // shows up. The order of the new entries follows the order of the kinds, and only the first
    // gets the alarm 21:5.
    DateForm everyKind;
    everyKind.texts = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    everyKind.colors = {9, 10, 11, 12, 13};
    everyKind.hourText = u"21"_s;
    everyKind.minuteText = u"5"_s;
    QTest::newRow("all five kinds, appended in order")
        << none << everyKind
        << QStringList{u"2024/5/12|||0|0|a|9|21:5"_s, u"2024/5/12|Y||0|0|b|10|"_s,
                       u"2024/5/12|Y||2|1|c|11|"_s, u"2024/5/12|Y|M|0|0|d|12|"_s,
                       u"2024/5/12|Y|M|2|1|e|13|"_s};

    const QList<ScheduleEntry> twoOneOffs{oneOff(u"2024/5/12"_s, u"前"_s, 9, u"8:00"_s),
                                          oneOff(u"2024/5/12"_s, u"後"_s, 10)};
    // Collecting shows the later of two one-offs, whereas saving writes to the first. The first
    // entry's text, colour and alarm are replaced, its 8:00 becoming 8:0, and the second stays
    // untouched.
    QTest::newRow("the first match is updated, alarm included")
        << twoOneOffs << formWith(EntryKind::OneDate, u"後!"_s, 10, u"8"_s, u"0"_s)
        << QStringList{u"2024/5/12|||0|0|後!|10|8:0"_s, u"2024/5/12|||0|0|後|10|"_s};
    QTest::newRow("an updated text with line breaks as CR LF")
        << twoOneOffs << formWith(EntryKind::OneDate, u"前\n後"_s, 9)
        << QStringList{u"2024/5/12|||0|0|前\r\n後|9|"_s, u"2024/5/12|||0|0|後|10|"_s};
    // The first entry had the alarm 8:00. With the hour box empty the save clears it instead of
    // keeping the old value.
    QTest::newRow("one box empty removes the alarm")
        << twoOneOffs << formWith(EntryKind::OneDate, u"前"_s, 9, QString(), u"30"_s)
        << QStringList{u"2024/5/12|||0|0|前|9|"_s, u"2024/5/12|||0|0|後|10|"_s};
    // An update leaves the key alone; only a new entry gets the key written as 2024/5/12.
    QTest::newRow("an updated key keeps its leading zeros")
        << QList{oneOff(u"2024/05/12"_s, u"旅行"_s)} << formWith(EntryKind::OneDate, u"旅"_s)
        << QStringList{u"2024/05/12|||0|0|旅|0|"_s};

    const ScheduleEntry yearlyNthMay = yearlyNth(u"2024/5/12"_s, 2, 1, u"母の日"_s);
    // Both entries are yearly and fall on 12 May, so the flags and the date do not tell them
    // apart. Week and weekday must be compared too, or the new text would overwrite the n-th
    // weekday entry.
    QTest::newRow("yearly beside a yearly n-th weekday entry: a new entry")
        << QList{yearlyNthMay} << formWith(EntryKind::EveryYearDate, u"新"_s)
        << QStringList{u"2024/5/12|Y||2|1|母の日|0|"_s, u"2024/5/12|Y||0|0|新|0|"_s};
    QTest::newRow("yearly n-th weekday is updated")
        << QList{yearlyNthMay} << formWith(EntryKind::EveryYearNthWeekday, u"新"_s, 12)
        << QStringList{u"2024/5/12|Y||2|1|新|12|"_s};
    QTest::newRow("a one-off of another year is not this date's")
        << QList{oneOff(u"2023/5/12"_s, u"去年"_s)} << formWith(EntryKind::OneDate, u"新"_s)
        << QStringList{u"2023/5/12|||0|0|去年|0|"_s, u"2024/5/12|||0|0|新|0|"_s};
    // An empty text means the kind is skipped. Saving does not delete the entry of that kind;
    // deleteEntries does that.
    QTest::newRow("a kind without text leaves its entry")
        << QList{yearly(u"2024/5/12"_s, u"記念日"_s, 14)} << formWith(EntryKind::OneDate, u"単発"_s)
        << QStringList{u"2024/5/12|Y||0|0|記念日|14|"_s, u"2024/5/12|||0|0|単発|0|"_s};
    // The month list showed June: the keys hold June's dates.
    QTest::newRow("keys resolved for another month are found")
        << QList{monthly(u"2024/6/12"_s, u"月例"_s), monthlyNth(u"2024/6/9"_s, 2, 1, u"第2日曜"_s)} <<
        [] {
            // Two kinds are filled so that both ways of matching are tried in one save: day 12 for
            // the monthly entry, and week 2 with weekday 1 for the other, whose key says the 9th.
            // Both are updated in place and keep their June keys.
            DateForm f = formWith(EntryKind::EveryMonthDay, u"月例!"_s);
            f.texts[indexOf(EntryKind::EveryMonthNthWeekday)] = u"第2日曜?"_s;
            return f;
        }()
        << QStringList{u"2024/6/12|Y|M|0|0|月例!|0|"_s, u"2024/6/9|Y|M|2|1|第2日曜?|0|"_s};
    ScheduleEntry freed = oneOff(u"2024/5/12"_s, u"古"_s);
    // A free entry is made by removing it from a helper table and copying the slot back out.
    // Appended to the row's table it takes up a slot but is not used, so saving adds a new entry
    // and the dump lists that one alone.
    ScheduleTable withFreeSlot = tableOf({freed});
    withFreeSlot.remove(1);
    QTest::newRow("a freed slot is not reused nor matched")
        << QList{withFreeSlot.at(1)} << formWith(EntryKind::OneDate, u"新"_s)
        << QStringList{u"2024/5/12|||0|0|新|0|"_s};
}

void TestScheduleEdits::saveEntries()
{
    QFETCH(QList<ScheduleEntry>, entries);
    QFETCH(DateForm, form);
    QFETCH(QStringList, after);

    ScheduleTable table = tableOf(entries);
    ScheduleEdits::saveEntries(table, May12, form);
    QCOMPARE(dumpTable(table), after);
}

void TestScheduleEdits::saveOverManyEntries()
{
    // A full table of other dates: the walk stays linear and finds the one
    // entry of the date at the end.
    ScheduleTable table;
    // Months run from 1 to 12 and days from 1 to 28, so each key is a real date even in February.
    // The first is 2023/1/1. One-offs of 2023 cannot match a date in 2024.
    for (int i = 0; i < 100000; ++i)
        table.append(oneOff(u"2023/%1/%2"_s.arg(i % 12 + 1).arg(i % 28 + 1), u"x"_s));
    const int last = table.append(yearly(u"2024/5/12"_s, u"年例"_s));
    DateForm form = formWith(EntryKind::EveryYearDate, u"年例!"_s);
    ScheduleEdits::saveEntries(table, May12, form);
    // The count still equals the number of the last slot, so the save updated that entry and did
    // not append another.
    QCOMPARE(table.ScheduleCount(), last);
    QCOMPARE(table.at(last).text, u"年例!"_s);
    QCOMPARE(ScheduleEdits::deleteEntries(table, May12, EntryKind::EveryYearDate), 1);
}

void TestScheduleEdits::deleteEntries_data()
{
    QTest::addColumn<QList<ScheduleEntry>>("entries");
    QTest::addColumn<EntryKind>("kind");
    QTest::addColumn<QStringList>("left"); // texts of the used slots afterwards
    QTest::addColumn<int>("deleted");

    const auto monthlyOn12 = monthly(u"2024/5/12"_s, u"月例"_s);
    const auto monthlyNth2Sun = monthlyNth(u"2024/5/12"_s, 2, 1, u"第2日曜"_s);
    // Deleting takes every match of the kind, unlike saving, which changes only the first.
    QTest::newRow("every match of the kind, not only the first")
        << QList{oneOff(u"2024/5/12"_s, u"前"_s, 9, u"8:00"_s), oneOff(u"2024/5/12"_s, u"後"_s)}
        << EntryKind::OneDate << QStringList() << 2;
    // Both entries carry the monthly flags and fall on the 12th, so only week and weekday separate
    // them. The next row deletes the other kind from the same pair to check the distinction both
    // ways.
    QTest::newRow("monthly keeps the monthly n-th weekday entry")
        << QList{monthlyOn12, monthlyNth2Sun} << EntryKind::EveryMonthDay << QStringList{u"第2日曜"_s} << 1;
    QTest::newRow("monthly n-th weekday keeps the monthly entry on the day")
        << QList{monthlyOn12, monthlyNth2Sun} << EntryKind::EveryMonthNthWeekday << QStringList{u"月例"_s}
        << 1;
    QTest::newRow("one date keeps every recurring entry")
        << QList{yearlyNth(u"2024/5/12"_s, 2, 1, u"母の日"_s), monthlyOn12, oneOff(u"2024/5/12"_s, u"単発"_s)}
        << EntryKind::OneDate << QStringList{u"母の日"_s, u"月例"_s} << 1;
    // One entry differs by the day, the other only by the year. For a one-date entry the year
    // counts, so nothing is deleted and the result is 0.
    QTest::newRow("other dates stay")
        << QList{oneOff(u"2024/5/13"_s, u"翌日"_s), oneOff(u"2023/5/12"_s, u"去年"_s)} << EntryKind::OneDate
        << QStringList{u"翌日"_s, u"去年"_s} << 0;
    QTest::newRow("keys resolved for another month are found")
        << QList{monthly(u"2024/6/12"_s, u"月例"_s), monthlyNth(u"2024/6/9"_s, 2, 1, u"第2日曜"_s)}
        << EntryKind::EveryMonthDay << QStringList{u"第2日曜"_s} << 1;
}

void TestScheduleEdits::deleteEntries()
{
    QFETCH(QList<ScheduleEntry>, entries);
    QFETCH(EntryKind, kind);
    QFETCH(QStringList, left);
    QFETCH(int, deleted);

    ScheduleTable table = tableOf(entries);
    QCOMPARE(ScheduleEdits::deleteEntries(table, May12, kind), deleted);
    QStringList texts;
    table.forEachUsed([&texts](int, const ScheduleEntry &e) { texts << e.text; });
    QCOMPARE(texts, left);
    // Freed slots keep their places and no alarm.
    QCOMPARE(table.ScheduleCount(), entries.size());
    for (const ScheduleEntry &e : table.allSlots()) {
        if (e.isFree())
            QCOMPARE(e.alarm, QString());
    }
}

void TestScheduleEdits::clearAlarm_data()
{
    QTest::addColumn<QList<ScheduleEntry>>("entries");
    QTest::addColumn<QStringList>("alarms"); // of the entries, in order, afterwards

    // The alarm is emptied whether or not it can be read as a time, and a key with leading zeros
    // names the same date.
    QTest::newRow("every entry on the date")
        << QList{oneOff(u"2024/5/12"_s, u"a"_s, 0, u"9:30"_s), oneOff(u"2024/05/12"_s, u"b"_s, 0, u"25:00"_s)}
        << QStringList{QString(), QString()};
    QTest::newRow("other days keep theirs") << QList{oneOff(u"2024/5/13"_s, u"翌日"_s, 0, u"9:30"_s),
                                                     oneOff(u"2024/5/12"_s, u"a"_s, 0, u"9:30"_s)}
                                            << QStringList{u"9:30"_s, QString()};
    // Compared by the full year: a date a century away is another date.
    QTest::newRow("a century earlier keeps its alarm")
        << QList{oneOff(u"1924/5/12"_s, u"昔"_s, 0, u"9:30"_s)} << QStringList{u"9:30"_s};
    QTest::newRow("another year keeps its alarm")
        << QList{oneOff(u"2023/5/12"_s, u"去年"_s, 0, u"9:30"_s)} << QStringList{u"9:30"_s};
    // Recurring alarms are cleared as well, although collecting does not show them. The key is
    // from 2019, but a yearly entry matches by month and day.
    ScheduleEntry alarmedYearly = yearly(u"2019/5/12"_s, u"年例"_s);
    alarmedYearly.alarm = u"7:00"_s;
    QTest::newRow("a recurring entry falling on the date") << QList{alarmedYearly} << QStringList{QString()};
}

void TestScheduleEdits::clearAlarm()
{
    QFETCH(QList<ScheduleEntry>, entries);
    QFETCH(QStringList, alarms);

    ScheduleTable table = tableOf(entries);
    ScheduleEdits::clearAlarm(table, May12);
    QStringList after;
    // No entry is removed here, so the walk yields one alarm per entry, in the order of the row.
    table.forEachUsed([&after](int, const ScheduleEntry &e) { after << e.alarm; });
    QCOMPARE(after, alarms);
    QCOMPARE(table.at(1).dateKey, entries.first().dateKey); // keys left as they were
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file included after it
// is required because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestScheduleEdits)
#include "tst_scheduleedits.moc"

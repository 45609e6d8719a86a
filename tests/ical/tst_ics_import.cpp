// Files in the forms other programs write, read into an empty table: what
// becomes of each event, and what is reported instead of being taken over.
// Times are read in Asia/Tokyo (UTC+9, no summer time), which CTest pins.
#include "ical/IcsImport.h"
#include "schedule/ScheduleFile.h"

#include <QFile>
#include <QTest>

namespace {

QByteArray readData(const QString &name)
{
    // ICAL_TEST_DATA is a string literal set by the build and joined to the slash when compiled. A
    // file that cannot be opened gives empty bytes, which otherProgramsFiles() refuses before it
    // imports.
    QFile file(QStringLiteral(ICAL_TEST_DATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The table as Cal.ini records, one per line, without the line ends.
QStringList recordsOf(ScheduleTable &table)
{
    // A text with a line break is split here as well, so such an entry gives two lines, and the
    // expected list has to be split the same way.
    QStringList lines = QString::fromUtf8(ScheduleFile::toBytes(table)).split(QStringLiteral("\r\n"));
    // Removes the empty piece behind the last line end.
    lines.removeAll(QString());
    return lines;
}

QString record(const QString &key, const QString &text, int color = 0, const QString &alarm = {})
{
    // For example, 2024/5/12, 会議, 12 and 9:30 give "2024/5/12","会議",12,"9:30". Without an alarm
    // the last field is an empty pair of quotes. Nothing is escaped.
    return QStringLiteral("\"%1\",\"%2\",%3,\"%4\"").arg(key, text).arg(color).arg(alarm);
}

} // namespace

// Each test imports into a table of its own and compares the outcome as Cal.ini records, so order,
// spelling of the keys and alarm format all count. Where a test looks at the omissions, it checks
// that what was left out is also reported.
class TestIcsImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void otherProgramsFiles_data();
    void otherProgramsFiles();
    void notICalendarChangesNothing_data();
    void notICalendarChangesNothing();
    void entriesAlreadyThereAreNotAddedAgain();
    void ownPropertiesGiveWayToChangesMadeElsewhere();
    void lineBreaksAsTheEditorWritesThem();
};

// The records must match exactly and in order. The two lists of omissions are matched by parts,
// also in order, so a row names just the words that matter.
void TestIcsImport::otherProgramsFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("records");
    // Each omission as a part of what it names, "~", a part of its reason:
    // the events not taken, then what was lost of events that were taken.
    QTest::addColumn<QStringList>("notTaken");
    QTest::addColumn<QStringList>("losses");

    // All six holidays are taken, and each loses its description. The loop turns a name such as 元日
    // into 「元日」~説明（DESCRIPTION）.
    QStringList holidays{"元日", "成人の日", "建国記念の日", "天皇誕生日", "休日 天皇誕生日", "春分の日"};
    for (QString &name : holidays)
        name = QStringLiteral("「%1」~説明（DESCRIPTION）").arg(name);
    QTest::newRow("all-day holiday list with VTIMEZONE")
        << "holidays-jp.ics"
        << QStringList{record("2025/1/1", "元日"),
                       record("2025/1/13", "成人の日"),
                       record("2025/2/11", "建国記念の日"),
                       record("2025/2/23", "天皇誕生日"),
                       record("2025/2/24", "休日 天皇誕生日"),
                       record("2025/3/20", "春分の日")}
        << QStringList{} << holidays;

    // An unreadable start leaves no date to file the event under, so it is not taken. An
    // unreadable end costs only the end: the event becomes one entry on its first day, and the end
    // is reported.
    QTest::newRow("holiday feed with empty and unreadable properties")
        << "empty-properties.ics"
        << QStringList{record("2026/1/1", "元日"), record("2026/1/12", "成人の日"),
                       record("2026/2/11", "終わりが読めない")}
        << QStringList{"始まりが読めない~DTSTART"} << QStringList{"終わりが読めない~2026021X"};

    // An entry has a date but no time of day, so the start decides the date after conversion to
    // local time, and the time is reported as lost. An event running past midnight gives an entry
    // for each day it touches. With an unknown zone name the event is still taken, and the name is
    // reported beside the time.
    QTest::newRow("timed events in UTC and zones")
        << "timed-events.ics"
        << QStringList{record("2024/5/12", "打ち合わせ"),
                       // 16:00 UTC is 1:00 the next morning here.
                       record("2024/5/13", "深夜の電話会議 (UTC)"),
                       // 20:00 in New York (summer time, UTC-4) is 9:00 the next day here.
                       record("2024/6/2", "New York の夕方"), record("2024/7/1", "時間帯なし"),
                       record("2024/5/20", "日付をまたぐ"), record("2024/5/21", "日付をまたぐ"),
                       // Ending at midnight, it does not reach the next day.
                       record("2024/5/22", "真夜中まで"), record("2024/8/1", "Windows の時間帯名"),
                       record("2024/8/2", "知らない時間帯")}
        << QStringList{}
        << QStringList{"打ち合わせ~時刻（10:00〜11:30）",   "打ち合わせ~場所（LOCATION）",
                       "深夜の電話会議~時刻（1:00〜2:00）", "New York の夕方~時刻（9:00〜10:00）",
                       "時間帯なし~時刻（9:00）",           "日付をまたぐ~時刻（22:00）",
                       "真夜中まで~時刻（20:00）",          "Windows の時間帯名~時刻（10:00〜11:00）",
                       "知らない時間帯~Mars/Olympus_Mons",  "知らない時間帯~時刻（10:00）"};

    // A reminder becomes a clock time on the day it falls, written without zero padding. In the
    // three-day event it goes to the second day's entry alone. One that falls on a day without an
    // entry is reported, such as 2024/5/15 9:00 for an event on the 16th. Of two reminders the 8:0
    // is kept and the other reported.
    QTest::newRow("alarms")
        << "alarms.ics"
        << QStringList{record("2024/5/12", "終日・朝の知らせ", 0, "9:30"),
                       record("2024/5/13", "15分前", 0, "9:45"), record("2024/5/14", "終わりに", 0, "11:30"),
                       // 0:30 UTC is 9:30 here.
                       record("2024/5/15", "時刻で指定", 0, "9:30"), record("2024/5/16", "前の日の知らせ"),
                       record("2024/5/17", "二つの知らせ", 0, "8:0"), record("2024/5/20", "三日間の二日目に"),
                       record("2024/5/21", "三日間の二日目に", 0, "8:0"),
                       record("2024/5/22", "三日間の二日目に")}
        << QStringList{} << QStringList{"前の日の知らせ~2024/5/15 9:00", "二つの知らせ~2つ目"};

    // 前の日から covers the 14th and 15th, so two hours and a day before its end is 22:00 on the 14th,
    // which has an entry to carry it. A week before 2025/1/17 10:00 is the 10th, which has none,
    // so that reminder is lost. A daily rule over consecutive days becomes one entry a day; one
    // that skips days is not taken.
    QTest::newRow("reminders in every duration form, spans as daily rules")
        << "reminders-and-spans.ics"
        << QStringList{record("2025/1/10", "歯医者", 0, "8:55"), record("2025/1/11", "週と日", 0, "0:0"),
                       record("2025/1/12", "日と時刻", 0, "7:45"),
                       // The end is the 16th's midnight: a day and two hours before.
                       record("2025/1/14", "前の日から", 0, "22:0"), record("2025/1/15", "前の日から"),
                       record("2025/1/17", "一週前"), record("2025/1/18", "読めない知らせ"),
                       record("2025/5/3", "連休"), record("2025/5/4", "連休"), record("2025/5/5", "連休"),
                       record("2025/7/30", "月をまたぐ"), record("2025/7/31", "月をまたぐ"),
                       record("2025/8/1", "月をまたぐ", 0, "8:0")}
        << QStringList{"長い研修~40日", "一日おき~"}
        << QStringList{"一週前~2025/1/10 10:00", "一週前~時刻（10:00）", "読めない知らせ~TRIGGER"};

    // Blanks at the ends are kept, and so are a text of one blank and an empty one. The last text
    // holds a line break, so its record is split to match what recordsOf() returns.
    QTest::newRow("blanks at the ends of texts")
        << "blank-edged-texts.ics"
        << QStringList{record("2025/6/1", "  前後に空白 "), record("2025/6/2", " "), record("2025/6/3", "")} +
               record("2025/6/4", "行末, 記号 \r\n 次の行 ").split(QStringLiteral("\r\n"))
        << QStringList{} << QStringList{};

    // Properties without a place are gathered into one omission for the event, apart from the one
    // for its time. A reminder by mail still sets the alarm, and the report says that the mail is
    // lost.
    QTest::newRow("what an entry has no place for")
        << "partial-losses.ics"
        << QStringList{record("2025/7/1", "定例会議"), record("2025/7/2", "メールで知らせ", 0, "9:0"),
                       record("2025/7/3", "時刻に知らせ", 0, "14:50"), record("2025/7/4", "同じ説明"),
                       record("9999/7/7", "七夕", 0, "19:0")}
        << QStringList{}
        << QStringList{"定例会議~時刻（10:00〜11:00）",
                       "定例会議~"
                       "説明（DESCRIPTION）、場所（LOCATION）、主催者（ORGANIZER）、出席者（ATTENDEE）、URL",
                       "メールで知らせ~EMAIL"};

    // A stored alarm that is not a time is dropped and quoted in the report, while the entry
    // itself stays. The key xyz is no date at all and is still taken over as it stands.
    QTest::newRow("own properties checked like any other")
        << "own-properties.ics"
        << QStringList{record("2025/8/1", "時刻でないアラーム"), record("xyz", "一つだけ", 3),
                       record("2025/8/2", "書いた読み")}
        << QStringList{"X-KUMOMADO-UNPLACED~2件"} << QStringList{"時刻でないアラーム~「rm -rf」"};

    // The sign ① belongs to the Windows form of Shift_JIS and not to the basic JIS set, so a
    // stricter decoder would not read this text.
    QTest::newRow("Shift_JIS without a charset")
        << "shift-jis.ics" << QStringList{record("2025/9/15", "敬老の日～①")} << QStringList{}
        << QStringList{};

    // In the keys, year 9999 stands for every year and month 99 for every month: a yearly 15 March
    // is 9999/3/15, the fourth Thursday of November 9999/11/4thu, and the 25th of each month
    // 9999/99/25.
    QStringList rules{record("9999/3/15", "誕生日"),    record("9999/11/4thu", "勤労感謝の前"),
                      record("9999/99/25", "毎月10時"), record("2024/5/3", "連休", 12),
                      record("2024/5/4", "連休", 12),   record("2024/5/5", "連休", 12)};
    // An event of exactly 31 days is still taken, as 31 entries, while the one of 40 days below is
    // refused.
    for (int day = 1; day <= 31; ++day)
        rules << record(QStringLiteral("2024/8/%1").arg(day), "ちょうど31日");
    // An event without SUMMARY is taken with an empty text.
    rules << record("2024/6/1", "");
    // A rule that no key can express is refused as a whole instead of being taken in part: weekly,
    // the last Friday, excluded dates, a fixed count. A colour without a counterpart costs only
    // the colour, and the entry gets 0.
    QTest::newRow("rules, to-dos and long events")
        << "rules.ics" << rules
        << QStringList{"週例会~毎週",
                       "月末の金曜~月末",
                       "除外日つき~EXDATE",
                       "三回だけ~COUNT",
                       "買い物~VEVENT",
                       "長い出張~40日",
                       "この回だけ火曜~RECURRENCE-ID",
                       "1950年の出来事~1950年"}
        << QStringList{"毎月10時~時刻（10:00〜11:00）", "ちょうど31日~orange"};

    // Damage stays within its event: three are refused, each with its own reason, and the sound
    // one is still read.
    QTest::newRow("damaged lines") << "bad-lines.ics" << QStringList{record("2024/5/13", "無事な予定")}
                                   << QStringList{"読めない行~", "壊れた日付~DTSTART", "壊れた規則~壊れた行"}
                                   << QStringList{};
}

namespace {

// got ~ expected, each "what~why" a part of an omission's what and why.
QString mismatch(const QList<IcsImport::Omission> &got, const QStringList &expected)
{
    // The lines are built before any comparison, so a wrong count can show the whole list and a
    // wrong item just its own line. An empty result means that all matched.
    QStringList lines;
    for (const IcsImport::Omission &o : got)
        lines << o.what + QStringLiteral(" ~ ") + o.why;
    // Must come before the loop, which uses the same index for both lists.
    if (got.size() != expected.size())
        return lines.join(QStringLiteral(" | "));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // The part before the first ~ is looked for in what, all the rest in why. With nothing
        // after the ~, as in 一日おき~, any reason passes.
        if (!got[i].what.contains(expected[i].section(u'~', 0, 0)) ||
            !got[i].why.contains(expected[i].section(u'~', 1)))
            return lines[i];
    }
    return {};
}

} // namespace

void TestIcsImport::otherProgramsFiles()
{
    QFETCH(QString, file);
    QFETCH(QStringList, records);
    QFETCH(QStringList, notTaken);
    QFETCH(QStringList, losses);

    const QByteArray bytes = readData(file);
    // Tells a missing data file apart from an import that went wrong.
    QVERIFY(!bytes.isEmpty());
    ScheduleTable table;
    const IcsImport::Result result = IcsImport::importInto(table, bytes);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(recordsOf(table), records);
    // The table started empty, so the entries now in use are the ones the import must have
    // counted.
    int entries = 0;
    table.forEachUsed([&entries](int, const ScheduleEntry &) { ++entries; });
    QCOMPARE(result.added, entries);
    // The fallback encoding is to be used, and reported, for this one file; the others must be
    // read as UTF-8.
    QCOMPARE(result.readAsShiftJis, file == u"shift-jis.ics");

    QList<IcsImport::Omission> gotNotTaken, gotLosses;
    // Sorted by kind with the order kept inside each, since mismatch() compares place by place.
    for (const IcsImport::Omission &o : result.omissions)
        (o.kind == IcsImport::Omission::Kind::NotTaken ? gotNotTaken : gotLosses) << o;
    const QString notTakenMismatch = mismatch(gotNotTaken, notTaken);
    QVERIFY2(notTakenMismatch.isEmpty(), qPrintable(notTakenMismatch));
    const QString lossesMismatch = mismatch(gotLosses, losses);
    QVERIFY2(lossesMismatch.isEmpty(), qPrintable(lossesMismatch));
}

// The reason is a part of the message expected. Nearly right input is here too: a vCard has the
// same line format but the wrong BEGIN, and the cut file starts well and has no end.
void TestIcsImport::notICalendarChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("cut short") << readData(QStringLiteral("truncated.ics")) << "途中で終わっている";
    QTest::newRow("a Cal.ini") << readData(QStringLiteral("every-form.ini")) << "BEGIN:VCALENDAR";
    QTest::newRow("empty") << QByteArray() << "BEGIN:VCALENDAR";
    QTest::newRow("a vCard") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Someone\r\nEND:VCARD\r\n")
                             << "BEGIN:VCALENDAR";
    static constexpr char withBytes[] = "BEGIN:VCALENDAR\r\n\0\1\2END:VCALENDAR\r\n";
    // The length is given because a QByteArray made from the pointer alone would stop at the first
    // zero byte. One is taken off for the terminator that sizeof counts.
    QTest::newRow("bytes") << QByteArray(withBytes, sizeof withBytes - 1) << "バイト";
    QTest::newRow("neither UTF-8 nor Shift_JIS") << readData(QStringLiteral("stray-bytes.ics")) << "UTF-8";
    // Said to be in some encoding, the file is not guessed at.
    QByteArray declared = readData(QStringLiteral("shift-jis.ics"));
    // The same bytes are accepted as Shift_JIS in otherProgramsFiles(); the declared charset alone
    // turns them into a refusal.
    declared.replace("SUMMARY:", "SUMMARY;CHARSET=ISO-8859-1:");
    QTest::newRow("not UTF-8, with a charset") << declared << "UTF-8";
}

void TestIcsImport::notICalendarChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    ScheduleTable table;
    // An entry is there beforehand, so an import that emptied the table before it failed would be
    // noticed.
    ScheduleFile::loadFromBytes(table, "\"2024/5/12\",\"会議\",12,\"9:30\"\r\n");
    const QByteArray before = ScheduleFile::toBytes(table);
    const IcsImport::Result result = IcsImport::importInto(table, bytes);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QCOMPARE(result.added, 0);
    // Comparing the written bytes covers the old entry in full and shows that nothing was
    // appended.
    QCOMPARE(ScheduleFile::toBytes(table), before);
}

// An event counts as present when its date and text match an entry, whatever the spelling of the
// key. 1999/07/04 in the table equals 19990704 in the file, and the entry keeps its zeros. 母の日
// matches although the file gives it a colour of its own, and the stored 13 stays. 花火 falls on a
// date already in use but has another text, so it is added.
void TestIcsImport::entriesAlreadyThereAreNotAddedAgain()
{
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, "\"1999/07/04\",\"独立記念日\",0,\"\"\r\n"
                                       "\"9999/5/2sun\",\"母の日\",13,\"\"\r\n");
    const QByteArray ics =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
        "BEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:19990704\r\nSUMMARY:独立記念日\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:2\r\nDTSTART;VALUE=DATE:20240512\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=2SU\r\nSUMMARY:母の日\r\nCOLOR:red\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:3\r\nDTSTART;VALUE=DATE:19990704\r\nSUMMARY:花火\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const IcsImport::Result result = IcsImport::importInto(table, ics);
    QVERIFY(result.ok);
    QCOMPARE(result.alreadyPresent, 2);
    QCOMPARE(result.added, 1);
    QCOMPARE(recordsOf(table),
             (QStringList{record("1999/07/04", "独立記念日"), record("9999/5/2sun", "母の日", 13),
                          record("1999/7/4", "花火")}));
}

// This program's own X- properties hold only while they agree with what
// another program may have changed: the date, the colour, the alarm and
// the text each follow the standard property then.
void TestIcsImport::ownPropertiesGiveWayToChangesMadeElsewhere()
{
    // In the first event each standard property contradicts the X- one: the date is a day later,
    // the title is new, lime replaces 14 and the reminder 10 hours into the day replaces 9:30. In
    // the second, 12 May 2024 is the second Sunday and yellow goes with 14, so key, colour and
    // text are taken from the X- properties, the key with its leading zero. Without a VALARM, its
    // 9:30 no longer holds.
    const QByteArray ics =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Sorano//Kumomado//JA\r\n"
        "BEGIN:VEVENT\r\nUID:x@kumomado\r\n"
        "DTSTART;VALUE=DATE:19990705\r\n"
        "SUMMARY:変えた題\r\n"
        "COLOR:lime\r\n"
        "X-KUMOMADO-TEXT:元の題%0D%0A二行目\r\n"
        "X-KUMOMADO-COLOR:14\r\n"
        "X-KUMOMADO-KEY:1999/07/04\r\n"
        "X-KUMOMADO-ALARM:9:30\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:PT10H\r\nEND:VALARM\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:y@kumomado\r\n"
        "DTSTART;VALUE=DATE:20240512\r\n"
        "SUMMARY:元の題\\n二行目\r\n"
        "COLOR:yellow\r\n"
        "X-KUMOMADO-TEXT:元の題%0D%0A二行目\r\n"
        "X-KUMOMADO-COLOR:14\r\n"
        "X-KUMOMADO-KEY:2024/05/2sun\r\n"
        "X-KUMOMADO-ALARM:9:30\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n";
    ScheduleTable table;
    const IcsImport::Result result = IcsImport::importInto(table, ics);
    QVERIFY(result.ok);
    // Preferring the standard property is not a loss, so nothing is reported for it.
    QVERIFY(result.omissions.isEmpty());
    // The second agrees throughout, but its alarm was taken away elsewhere.
    QCOMPARE(QString::fromUtf8(ScheduleFile::toBytes(table)),
             record("1999/7/5", "変えた題", 10, "10:0") + QStringLiteral("\r\n") +
                 record("2024/05/2sun", "元の題\r\n二行目", 14) + QStringLiteral("\r\n"));
}

// Other programs' line breaks (LF in SUMMARY) reach the table as CR LF, as
// the editor writes them; a first line names the item in the report.
void TestIcsImport::lineBreaksAsTheEditorWritesThem()
{
    // The doubled backslashes put \n and \N into the file, the two ways iCalendar writes a break
    // inside a text. The second event repeats weekly, which no entry can express, so it turns up
    // in the report and not in the table.
    const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
                           "BEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20240512\r\n"
                           "SUMMARY:会議\\n資料を持参\\N二部\r\nEND:VEVENT\r\n"
                           "BEGIN:VEVENT\r\nUID:2\r\nDTSTART;VALUE=DATE:20240513\r\n"
                           "SUMMARY:週例\\n二行目\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    ScheduleTable table;
    const IcsImport::Result result = IcsImport::importInto(table, ics);
    QCOMPARE(QString::fromUtf8(ScheduleFile::toBytes(table)),
             record("2024/5/12", "会議\r\n資料を持参\r\n二部") + QStringLiteral("\r\n"));
    QCOMPARE(result.omissions.size(), 1);
    // Its SUMMARY has two lines, and just the first is quoted, followed by the start date.
    QCOMPARE(result.omissions.first().what, QStringLiteral("「週例」（2024/5/13）"));
}

// Runs with a QCoreApplication, as the import needs no windows.
QTEST_GUILESS_MAIN(TestIcsImport)
#include "tst_ics_import.moc"

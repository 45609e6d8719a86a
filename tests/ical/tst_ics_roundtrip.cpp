// A Cal.ini with every key form, exported and imported into an empty table,
// gives the same Cal.ini byte for byte; and the export is a well-formed
// iCalendar file whose UIDs do not change from one export to the next.
#include "ical/IcsExport.h"
#include "ical/IcsImport.h"
#include "schedule/MonthResolver.h"
#include "schedule/ScheduleFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

namespace {

QByteArray readData(const char *name)
{
    QFile file(QStringLiteral(ICAL_TEST_DATA "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the program writes back from every-form.ini, less the two alarms
// that are no time of day: no reminder can say them, and the import takes
// alarms only as times.
QByteArray savedWithTimeAlarmsOnly()
{
    QByteArray saved = readData("every-form.saved.ini");
    saved.replace("\"無い日\",8,\"x\"", "\"無い日\",8,\"\"");
    saved.replace("アラーム\",99,\"abc\"", "アラーム\",99,\"\"");
    return saved;
}

ScheduleTable tableOf(const QByteArray &calIni)
{
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, calIni);
    return table;
}

const QDateTime Stamp(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);

// The logical lines of an iCalendar text: folds undone.
QStringList unfolded(const QByteArray &ics)
{
    QByteArray joined = ics;
    joined.replace("\r\n ", "");
    QStringList lines = QString::fromUtf8(joined).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestIcsRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFormComesBackByteForByte();
    void importingTwiceAddsNothing();
    void textsComeBackAsTheyWere_data();
    void textsComeBackAsTheyWere();
    void linesAreFoldedAtSeventyFiveOctets();
    void oneEventPerPlacedEntry();
    void uidsStayTheSameAcrossExports();
    void resolvedTableExportsTheSame();
    void emptyTable();
};

void TestIcsRoundTrip::everyFormComesBackByteForByte()
{
    const QByteArray original = readData("every-form.ini");
    const QByteArray saved = readData("every-form.saved.ini");
    QVERIFY(!original.isEmpty() && !saved.isEmpty());
    ScheduleTable table = tableOf(original);
    // What the program itself writes back from this file.
    QCOMPARE(ScheduleFile::toBytes(table), saved);

    const IcsExport::Result exported = IcsExport::exportTable(tableOf(original), Stamp);
    ScheduleTable empty;
    const IcsImport::Result imported = IcsImport::importInto(empty, exported.bytes);
    QVERIFY2(imported.ok, qPrintable(imported.error));
    QVERIFY2(imported.omissions.isEmpty(),
             qPrintable(imported.omissions.value(0).what + QStringLiteral(": ") +
                        imported.omissions.value(0).why));
    QCOMPARE(imported.added, 24);
    QCOMPARE(imported.alreadyPresent, 0);
    QCOMPARE(exported.alarmsNotTimes, 2);
    QCOMPARE(ScheduleFile::toBytes(empty), savedWithTimeAlarmsOnly());
}

void TestIcsRoundTrip::importingTwiceAddsNothing()
{
    const IcsExport::Result exported = IcsExport::exportTable(tableOf(readData("every-form.ini")), Stamp);
    ScheduleTable table;
    QCOMPARE(IcsImport::importInto(table, exported.bytes).added, 24);
    const QByteArray once = ScheduleFile::toBytes(table);
    const IcsImport::Result again = IcsImport::importInto(table, exported.bytes);
    QCOMPARE(again.added, 0);
    QCOMPARE(again.alreadyPresent, 24);
    QCOMPARE(ScheduleFile::toBytes(table), once);
}

void TestIcsRoundTrip::textsComeBackAsTheyWere_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("blanks at both ends") << " x ";
    QTest::newRow("one blank") << " ";
    QTest::newRow("empty") << "";
    QTest::newRow("two lines") << "会議\r\n資料を持参";
    QTest::newRow("blank-edged lines") << " 先頭 \r\n 末尾 ";
    QTest::newRow("empty line between") << "a\r\n\r\nb";
    QTest::newRow("empty first line") << "\r\n二行目";
    QTest::newRow("ending in a break") << "一行目\r\n";
    QTest::newRow("TEXT specials over lines") << "a, b;\r\nc\\d";
}

// With its own properties taken away, as another program may drop them,
// the standard ones alone give the text back: SUMMARY as written, and a
// text of several lines from the first line and DESCRIPTION.
void TestIcsRoundTrip::textsComeBackAsTheyWere()
{
    QFETCH(QString, text);
    ScheduleTable table;
    ScheduleEntry entry;
    entry.dateKey = QStringLiteral("2024/5/12");
    entry.text = text;
    table.append(entry);
    QByteArray ics = IcsExport::exportTable(table, Stamp).bytes;
    ics.replace("\r\n ", "");
    QList<QByteArray> kept;
    for (const QByteArray &line : ics.split('\n')) {
        if (!line.startsWith("X-KUMOMADO-"))
            kept << line;
    }
    ScheduleTable back;
    const IcsImport::Result imported = IcsImport::importInto(back, kept.join('\n'));
    QVERIFY2(imported.ok, qPrintable(imported.error));
    QCOMPARE(imported.added, 1);
    QVERIFY2(imported.omissions.isEmpty(), qPrintable(imported.omissions.value(0).why));
    QStringList texts;
    back.forEachUsed([&texts](int, const ScheduleEntry &e) { texts << e.text; });
    QCOMPARE(texts, QStringList{text});
}

void TestIcsRoundTrip::linesAreFoldedAtSeventyFiveOctets()
{
    const QByteArray ics = IcsExport::exportTable(tableOf(readData("every-form.ini")), Stamp).bytes;
    QVERIFY(ics.endsWith("END:VCALENDAR\r\n"));
    // Every line ends in CR LF: no bare LF or CR anywhere else.
    QCOMPARE(ics.count('\n'), ics.count("\r\n"));
    QCOMPARE(ics.count('\r'), ics.count("\r\n"));
    const QList<QByteArray> lines = ics.chopped(2).split('\n');
    bool folded = false;
    for (QByteArray line : lines) {
        line.chop(1); // the CR
        QVERIFY2(line.size() <= 75, line.constData());
        // A fold never cuts a character in two.
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)utf8(line);
        QVERIFY2(!utf8.hasError(), line.constData());
        folded = folded || line.startsWith(' ');
    }
    QVERIFY(folded);
}

void TestIcsRoundTrip::oneEventPerPlacedEntry()
{
    const IcsExport::Result exported = IcsExport::exportTable(tableOf(readData("every-form.ini")), Stamp);
    // abc/def and 2023/2/29 fall on no day.
    QCOMPARE(exported.events, 22);
    QCOMPARE(exported.unplaced, 2);
    const QStringList lines = unfolded(exported.bytes);
    QCOMPARE(lines.count(QStringLiteral("BEGIN:VEVENT")), 22);
    QCOMPARE(lines.first(), QStringLiteral("BEGIN:VCALENDAR"));
    QVERIFY(lines.contains(QStringLiteral("VERSION:2.0")));
    QVERIFY(lines.contains(QStringLiteral("PRODID:-//Sorano//Kumomado//JA")));
    QVERIFY(lines.contains(QStringLiteral("DTSTAMP:20240102T030405Z")));
    // A few events as other programs see them.
    QVERIFY(lines.contains(QStringLiteral("SUMMARY:会議\\, 本社")));
    // A text of several lines: its first line, and the whole as DESCRIPTION.
    QVERIFY(lines.contains(QStringLiteral("SUMMARY:定例")));
    QVERIFY(lines.contains(QStringLiteral("DESCRIPTION:定例\\n二行目\\n三行目")));
    // An empty text still has its SUMMARY.
    QCOMPARE(lines.count(QStringLiteral("SUMMARY:")), 1);
    // Every alarm that is a time is a reminder, the monthly one's too (12:0).
    QCOMPARE(lines.count(QStringLiteral("BEGIN:VALARM")), 6);
    QVERIFY(lines.contains(QStringLiteral("TRIGGER:PT12H")));
    // The own alarm property only where the time is written otherwise.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^X-KUMOMADO-ALARM:"))),
             QStringList{QStringLiteral("X-KUMOMADO-ALARM:7:05")});
    QVERIFY(lines.contains(QStringLiteral("RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=5")));
    QVERIFY(lines.contains(QStringLiteral("DTSTART;VALUE=DATE:19040229")));
    QVERIFY(lines.contains(QStringLiteral("COLOR:fuchsia")));
    QVERIFY(lines.contains(QStringLiteral("X-KUMOMADO-COLOR:13")));
    QVERIFY(lines.contains(QStringLiteral("TRIGGER:PT9H30M")));
    QVERIFY(lines.contains(QStringLiteral("X-KUMOMADO-KEY:9999/05/2sun")));
}

void TestIcsRoundTrip::uidsStayTheSameAcrossExports()
{
    const QByteArray first = IcsExport::exportTable(tableOf(readData("every-form.ini")), Stamp).bytes;
    const QByteArray later =
        IcsExport::exportTable(tableOf(readData("every-form.ini")), Stamp.addDays(400)).bytes;
    const auto uids = [](const QByteArray &ics) {
        return unfolded(ics).filter(QRegularExpression(QStringLiteral("^UID:")));
    };
    QCOMPARE(uids(first).size(), 22);
    QCOMPARE(uids(later), uids(first));
    // The two equal entries get distinct UIDs.
    const QStringList list = uids(first);
    QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), 22);
}

// The running program's table holds keys resolved for the shown month.
void TestIcsRoundTrip::resolvedTableExportsTheSame()
{
    ScheduleTable plain = tableOf(readData("every-form.ini"));
    ScheduleTable resolved = tableOf(readData("every-form.ini"));
    MonthResolver::resolve(resolved, QStringLiteral("2026/2/01"));
    QCOMPARE(IcsExport::exportTable(resolved, Stamp).bytes, IcsExport::exportTable(plain, Stamp).bytes);
}

void TestIcsRoundTrip::emptyTable()
{
    ScheduleTable table;
    const IcsExport::Result exported = IcsExport::exportTable(table, Stamp);
    QCOMPARE(exported.events, 0);
    ScheduleTable back;
    const IcsImport::Result imported = IcsImport::importInto(back, exported.bytes);
    QVERIFY(imported.ok);
    QCOMPARE(imported.added, 0);
    QCOMPARE(back.ScheduleCount(), 0);
}

QTEST_GUILESS_MAIN(TestIcsRoundTrip)
#include "tst_ics_roundtrip.moc"

/*
 * Feeds ScheduleFile hand-made bytes or temporary files and compares what comes out: the resulting
 * ScheduleTable, flattened to text lines by dumpTable(), the bytes written back, or the load and
 * save results. Most tests work in memory through loadFromBytes() and toBytes(); those about
 * paths, missing files and failing saves use a temporary directory. The program also has a second
 * role: started with --save-into it saves one large table and prints the outcome, which lets a
 * test run the save in a child process on a tiny disk of its own.
 */
#include "TableDump.h"
#include "support/TestWorld.h"

#include "schedule/MonthResolver.h"
#include "schedule/ScheduleFile.h"
#include "schedule/SystemErrorText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

// QTest finds the tests through these slots. A slot whose name ends in _data is not run as a test
// itself; it fills the rows for the slot it is named after, which then runs once per row.
class TestScheduleFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldenRoundTrip();
    void load_data();
    void load();
    void damageStaysLocal_data();
    void damageStaysLocal();
    void garbageAndHugeInputs_data();
    void garbageAndHugeInputs();
    void textsReadBackUnchanged_data();
    void textsReadBackUnchanged();
    void shiftJisFile();
    void bytesNoEncodingReadsGoBackAsRead_data();
    void bytesNoEncodingReadsGoBackAsRead();
    void changedRecordIsWrittenFromItsText();
    void fifthWeekEntriesDroppedWithMessage();
    void progressStaysBelow25();
    void missingFile();
    void unreadableFile();
    void defaultPathIsInDataFolder();
    void saveCreatesFolderAndEmptyFile();
    void saveLeavesOutFreedSlots();
    void saveFailsWhenFolderIsAFile();
    void failedSaveKeepsPreviousFile();
    void fullDiskIsToldAsSuch();
};

// Gives an empty array when the file cannot be opened, so a caller that compares contents must
// know that an empty result is not what it expects.
static QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// True when the file opened and took every byte. Closing is left to the QFile destructor, so the
// file is complete once this returns.
static bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void TestScheduleFile::goldenRoundTrip()
{
    const QString fixture = QStringLiteral(SCHEDULE_TEST_DATA "/golden.ini");
    const QByteArray original = readFile(fixture);
    // readFile() reports failure as empty bytes; without this check a missing fixture would show
    // up only as confusing count mismatches further down.
    QVERIFY(!original.isEmpty());

    ScheduleTable table;
    const ScheduleFile::LoadResult loaded = ScheduleFile::LoadScheduleFile(table, fixture);
    QVERIFY(!loaded.fileMissing);
    QVERIFY(!loaded.readFailed);
    QCOMPARE(loaded.recordsRead, 13);
    QCOMPARE(loaded.recordsKept, 13);
    QCOMPARE(table.ScheduleCount(), 13);
    // Loading leaves one free slot behind the last entry: 13 records fill slots 0 to 12, and slot
    // 13 is the spare.
    QVERIFY(table.at(13).isFree());

    // A dump line reads key|Y if yearly|M if monthly|week|weekday|text|colour|alarm. Weekdays
    // count from Sunday as 1, so "9999/5/1|Y||2|1" is the second Sunday of May in every year.
    const QStringList dump = dumpTable(table);
    QCOMPARE(dump.at(0), u"1999/7/4|||0|0|独立記念日|12|9:30"_s);
    QCOMPARE(dump.at(1), u"1999/07/04|||0|0|ゼロ付きの日付|9|"_s);
    QCOMPARE(dump.at(4), u"9999/5/1|Y||2|1|母の日|13|"_s);
    QCOMPARE(dump.at(5), u"9999/1/15|Y|M|0|0|給料日, 振込|10|"_s);
    QCOMPARE(dump.at(6), u"9999/1/1|Y|M|2|3|会議\"定例\"\r\n二行目\r\n\"引用\"で始まる行|14|"_s);
    QCOMPARE(dump.at(7), u"2024/5/1|||2|1|その年だけ|11|"_s);
    QCOMPARE(dump.at(8), u"2024/1/25||M|0|0|その年の毎月|15|"_s);
    QCOMPARE(dump.at(11), u"2050/12/31|||0|0|\"引用\"で始まる|0|23:59"_s);
    QCOMPARE(dump.at(12), u"1999/12/31|||0|0|末尾に改行\r\n|7|0:0"_s);

    // Months shown while the program ran (one with impossible days among
    // them) must not reach the file.
    MonthResolver::resolve(table, "2001/2/01");
    MonthResolver::resolve(table, "2024/6/01");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folders in this path do not exist yet, so the save has to create them too.
    const QString path = dir.filePath("Sorano/Kumomado/Cal.ini");
    const ScheduleFile::SaveResult saved = ScheduleFile::saveScheduleFile(table, path);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    // A byte comparison also covers the entries not looked at above, and the exact spelling of
    // keys such as 1999/07/04, whose zeros have to survive.
    QCOMPARE(readFile(path), original);
}

void TestScheduleFile::load_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries"); // dumpTable() lines

    const QString a = u"1999/7/4|||0|0|a|12|9:30"_s;
    // In the file, year 9999 means every year and month 99 every month. Loading turns "9999/99/15"
    // into the key 9999/1/15 plus both flags, so month 99 does not stay in the table.
    const QString b = u"9999/1/15|Y|M|0|0|b|0|"_s;
    const QByteArray ab = "\"1999/7/4\",\"a\",12,\"9:30\"\r\n\"9999/99/15\",\"b\",0,\"\"\r\n";

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("blank lines only") << QByteArray("\r\n\r\n  \n") << QStringList();
    QTest::newRow("two records") << ab << QStringList{a, b};
    QTest::newRow("LF line ends") << QByteArray(ab).replace("\r\n", "\n") << QStringList{a, b};
    QTest::newRow("UTF-8 BOM") << "\xEF\xBB\xBF" + ab << QStringList{a, b};
    QTest::newRow("no final line end") << ab.chopped(2) << QStringList{a, b};
    // The pattern matches only the line end before the second record, because the other quoted 9,
    // in "9:30", follows a comma.
    QTest::newRow("blank line between")
        << QByteArray(ab).replace("\r\n\"9", "\r\n\r\n\"9") << QStringList{a, b};
    QTest::newRow("blanks around items")
        << QByteArray(" \"1999/7/4\" , \"a\" , 12 , \"9:30\" \r\n") << QStringList{a};
    QTest::newRow("comma and line break in text")
        << QByteArray("\"1999/7/4\",\"x,y\r\nz\",0,\"\"\r\n") << QStringList{u"1999/7/4|||0|0|x,y\r\nz|0|"_s};
    QTest::newRow("doubled quotes") << QByteArray("\"1999/7/4\",\"say \"\"hi\"\"\",0,\"9:3\"\"0\"\r\n")
                                    << QStringList{u"1999/7/4|||0|0|say \"hi\"|0|9:3\"0"_s};
    // Records with an empty key leave no gap in the slots. The last record also checks that the
    // yearly and monthly flags set for "b" do not leak into the plain date after it.
    QTest::newRow("empty key dropped, next gets no flag")
        << QByteArray("\"\",\"x\",1,\"\"\r\n\"9999/99/15\",\"b\",0,\"\"\r\n\"\",\"y\",2,\"\"\r\n\"1999/7/"
                      "5\",\"c\",3,\"\"\r\n")
        << QStringList{b, u"1999/7/5|||0|0|c|3|"_s};
    QTest::newRow("blank key dropped") << QByteArray("\"  \",\"x\",1,\"\"\r\n") << QStringList();
    QTest::newRow("extra items ignored")
        << QByteArray("\"1999/7/4\",\"a\",12,\"9:30\",\"more\",7\r\n") << QStringList{a};
    QTest::newRow("unquoted items") << QByteArray("1999/7/4,a,12,9:30\r\n") << QStringList{a};
    QTest::newRow("negative colour kept")
        << QByteArray("\"1999/7/4\",\"a\",-3,\"\"") << QStringList{u"1999/7/4|||0|0|a|-3|"_s};
    // A 1950 date is read as a yearly entry: 1950/7/7 becomes 9999/7/7 with the Y flag, while
    // 1999/07/04 stays a single day.
    QTest::newRow("old yearly and plain")
        << QByteArray("\"1950/7/7\",\"t\",0,\"\"\r\n\"1999/07/04\",\"u\",0,\"\"\r\n")
        << QStringList{u"9999/7/7|Y||0|0|t|0|"_s, u"1999/07/04|||0|0|u|0|"_s};
}

void TestScheduleFile::load()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);

    ScheduleTable table;
    // Something for the load to clear away. If loading added to the table instead of replacing it,
    // this entry would appear as an extra dump line.
    table.append(ScheduleEntry{"2000/1/1", 0, 0, false, false, "left over", 0, ""});
    const ScheduleFile::LoadResult result = ScheduleFile::loadFromBytes(table, bytes);
    QCOMPARE(dumpTable(table), entries);
    QCOMPARE(result.recordsKept, entries.size());
    QCOMPARE(table.ScheduleCount(), entries.size());
    // Ensures that the slot just past the entries exists before the next two checks read it, even
    // after an empty file.
    QVERIFY(table.slotCount() > table.ScheduleCount());
    QVERIFY(table.at(table.ScheduleCount()).isFree());
    QVERIFY(table.at(table.ScheduleCount()).alarm.isEmpty());
}

void TestScheduleFile::damageStaysLocal_data()
{
    // Each damaged record sits between two good ones with Japanese texts.
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<QStringList>("damaged"); // what the damaged record becomes

    QTest::newRow("last record short of items")
        << QByteArray("\"1999/7/5\",\"短い\"") << QStringList{u"1999/7/5|||0|0|短い|0|"_s};
    QTest::newRow("key only") << QByteArray("\"1999/7/5\"") << QStringList{u"1999/7/5|||0|0||0|"_s};
    QTest::newRow("colour not a number")
        << QByteArray("\"1999/7/5\",\"x\",red,\"\"") << QStringList{u"1999/7/5|||0|0|x|0|"_s};
    // 70000 does not fit a 16-bit number. It becomes 0 like any unreadable colour and does not
    // wrap to 4464.
    QTest::newRow("colour beyond 16 bits")
        << QByteArray("\"1999/7/5\",\"x\",70000,\"\"") << QStringList{u"1999/7/5|||0|0|x|0|"_s};
    QTest::newRow("unknown weekday code")
        << QByteArray("\"9999/5/2xyz\",\"x\",1,\"\"") << QStringList{u"9999/5/2xyz|||0|0|x|1|"_s};
    QTest::newRow("key names nothing, kept as read")
        << QByteArray("\"next week\",\"x\",1,\"\"") << QStringList{u"next week|||0|0|x|1|"_s};
    QTest::newRow("unterminated quote in alarm")
        << QByteArray("\"1999/7/5\",\"x\",1,\"9:30") << QStringList{u"1999/7/5|||0|0|x|1|9:30"_s};
    // With no closing quote the text ends at the line end. The doubled quote inside it counts as
    // one literal quote, giving x,1," as text and leaving colour and alarm at their defaults.
    QTest::newRow("unterminated quote in text")
        << QByteArray("\"1999/7/5\",\"x,1,\"\"") << QStringList{u"1999/7/5|||0|0|x,1,\"|0|"_s};
    // A quote closes an item only when a separator follows. The one before x does not, so the key
    // runs on to 1999/7/5,"x and the later items move up: 1 becomes the text and the empty item
    // the colour, read as 0.
    QTest::newRow("unterminated quote in key")
        << QByteArray("\"1999/7/5,\"x\",1,\"\"") << QStringList{u"1999/7/5,\"x|||0|0|1|0|"_s};
    QTest::newRow("stray quote inside a text")
        << QByteArray("\"1999/7/5\",\"5\" 画面\",1,\"\"") << QStringList{u"1999/7/5|||0|0|5\" 画面|1|"_s};
    QTest::newRow("stray quote in unquoted item")
        << QByteArray("1999/7/5,a\"b,2,") << QStringList{u"1999/7/5|||0|0|a\"b|2|"_s};
    QTest::newRow("lone quote line") << QByteArray("\"") << QStringList();
    // Every item is empty, the key included, so the record is dropped like any other without a
    // key.
    QTest::newRow("commas only") << QByteArray(",,,,,,") << QStringList();
    // The length is passed explicitly because a QByteArray built from a plain literal would stop
    // at the NUL.
    QTest::newRow("NUL bytes") << QByteArray("\"1999/7/5\",\"a\0b\",1,\"\"", 20)
                               << QStringList{u"1999/7/5|||0|0|a"_s + QChar(0) + u"b|1|"_s};
}

void TestScheduleFile::damageStaysLocal()
{
    QFETCH(QByteArray, damage);
    QFETCH(QStringList, damaged);

    // The line end after the damage is the point where reading has to recover. If an open quote
    // ran past it, the last record would be swallowed and the dump would come out short.
    const QByteArray bytes =
        "\"1999/7/4\",\"前の予定\",12,\"\"\r\n" + damage + "\r\n\"9999/99/2tue\",\"後の予定\",9,\"\"\r\n";
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, bytes);
    const QStringList expected = QStringList{u"1999/7/4|||0|0|前の予定|12|"_s} + damaged +
                                 QStringList{u"9999/1/1|Y|M|2|3|後の予定|9|"_s};
    QCOMPARE(dumpTable(table), expected);
}

void TestScheduleFile::garbageAndHugeInputs_data()
{
    QTest::addColumn<QByteArray>("damage");

    QTest::newRow("binary line") << QByteArray("\x00\x01\xff\xfe\x81\"gar,bage\x80\xfd", 13);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    for (char &c : noise)
        c = static_cast<char>(random.bounded(256));
    QTest::newRow("64 KiB of random bytes") << noise;
    // The next five rows are aimed at run time as well as results: a reader that searched the rest
    // of the file again from each quote or line would need quadratic time on about a million
    // bytes.
    QTest::newRow("unterminated quote over 500,000 lines") << "\"" + QByteArray("x\n").repeated(500000);
    QTest::newRow("a million quotes") << QByteArray(1000000, '"');
    QTest::newRow("200,000 quote-only lines") << QByteArray("\"\n").repeated(200000);
    QTest::newRow("a million commas") << QByteArray(1000000, ',');
    QTest::newRow("a million blanks then a quote") << QByteArray(1000000, ' ') + "\"a";
}

void TestScheduleFile::garbageAndHugeInputs()
{
    // Loading must end, and the good records on either side keep their
    // texts exactly, although the file as a whole is neither UTF-8 nor
    // Shift_JIS.
    QFETCH(QByteArray, damage);
    const QByteArray bytes =
        "\"1999/7/4\",\"前の予定\",12,\"\"\r\n" + damage + "\r\n\"9999/99/2tue\",\"後の予定\",9,\"\"\r\n";
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, bytes);
    const QStringList dump = dumpTable(table);
    // How many entries the damage itself yields is left open. Only the first and last are
    // compared, and this check makes sure that they are two different ones.
    QVERIFY(dump.size() >= 2);
    QCOMPARE(dump.first(), u"1999/7/4|||0|0|前の予定|12|"_s);
    QCOMPARE(dump.last(), u"9999/1/1|Y|M|2|3|後の予定|9|"_s);
    QVERIFY(table.at(table.ScheduleCount()).isFree());
}

void TestScheduleFile::textsReadBackUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("alarm");

    QTest::newRow("comma") << u"a, b,c"_s << u"9:30"_s;
    QTest::newRow("CR LF line breaks") << u"一行目\r\n二行目\r\n"_s << QString();
    QTest::newRow("LF line break") << u"上\n下"_s << QString();
    QTest::newRow("quotes") << u"\"引用\" と \"\""_s << QString();
    // A text made of one quote is the smallest case in which the doubled quote touches both the
    // opening and the closing one, written as four quotes in a row.
    QTest::newRow("only a quote") << u"\""_s << u"\""_s;
    QTest::newRow("quote then comma") << u"a\",b"_s << QString();
    QTest::newRow("line starting with a quote") << u"a\r\n\"b\" c"_s << QString();
    // After the line break the text continues with quote and comma, which looks like the end of an
    // item unless the quote was doubled on writing.
    QTest::newRow("line starting with quote-comma") << u"a\r\n\",b"_s << QString();
    QTest::newRow("blanks kept") << u"  両端に空白  "_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("non-BMP and symbols") << u"絵文字 😀 ①～"_s << QString();
}

void TestScheduleFile::textsReadBackUnchanged()
{
    QFETCH(QString, text);
    QFETCH(QString, alarm);

    // The text sits between two neighbours that must stay in place.
    ScheduleTable table;
    // With a count of 0 the walk still covers slot 0, and append() writes to slot count + 1. The
    // empty second slot is therefore filled by the next append, and the three entries sit in slots
    // 0, 1 and 2 without a gap.
    table.replaceAll({ScheduleEntry{"1999/7/3", 0, 0, false, false, "before", 1, ""}, {}}, 0);
    table.append(ScheduleEntry{"1999/7/4", 0, 0, false, false, text, 2, alarm});
    // Both flags and a weekday are set, so the date itself is not saved: the entry is written as a
    // pattern and comes back as 9999/1/1 with week 2 and weekday 3.
    table.append(ScheduleEntry{"2024/6/11", 2, 3, true, true, "after", 3, ""});
    const QByteArray bytes = ScheduleFile::toBytes(table);

    ScheduleTable reread;
    ScheduleFile::loadFromBytes(reread, bytes);
    QCOMPARE(dumpTable(reread),
             (QStringList{u"1999/7/3|||0|0|before|1|"_s, u"1999/7/4|||0|0|"_s + text + u"|2|"_s + alarm,
                          u"9999/1/1|Y|M|2|3|after|3|"_s}));
    // Saving the reread table must give the same bytes, so repeated loading and saving does not
    // slowly change a file.
    QCOMPARE(ScheduleFile::toBytes(reread), bytes);
}

void TestScheduleFile::shiftJisFile()
{
    // The circled digit and the half-width kana are chosen on purpose: the first exists only in
    // the Windows extension of Shift_JIS, the second takes a single byte there.
    const QString contents =
        u"\"1999/7/4\",\"会議①ｱ～\",12,\"9:30\"\r\n\"9999/99/2tue\",\"毎月の予定\",0,\"\"\r\n"_s;
    QStringEncoder encoder("windows-31j");
    // Qt may lack this codec, depending on how it was built. Checking here keeps that apart from a
    // real loading failure.
    QVERIFY(encoder.isValid());
    const QByteArray sjis = encoder(contents);
    QVERIFY(!encoder.hasError());
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decoding happens on conversion to QString, not in the call itself, so the result has to be
    // stored before hasError() says anything.
    const QString asUtf8 = utf8(sjis);
    QVERIFY(utf8.hasError()); // the file must not pass for UTF-8

    QTemporaryDir dir;
    const QString path = dir.filePath("Cal.ini");
    QVERIFY(writeFile(path, sjis));
    ScheduleTable table;
    ScheduleFile::LoadScheduleFile(table, path);
    QCOMPARE(dumpTable(table),
             (QStringList{u"1999/7/4|||0|0|会議①ｱ～|12|9:30"_s, u"9999/1/1|Y|M|2|3|毎月の予定|0|"_s}));

    // It is written back as UTF-8.
    QVERIFY(ScheduleFile::saveScheduleFile(table, path).ok);
    QCOMPARE(readFile(path), contents.toUtf8());
}

void TestScheduleFile::bytesNoEncodingReadsGoBackAsRead_data()
{
    // A record from a Shift_JIS file with bytes that are no character there
    // (nor in UTF-8), between records in UTF-8 and in valid Shift_JIS.
    QTest::addColumn<QByteArray>("damage");
    QTest::newRow("byte no lead byte") << QByteArray("\"2024/5/12\",\"\x89\xef\xfd\x8b\x63\",0,\"\"");
    QTest::newRow("unassigned double byte") << QByteArray("\"9999/5/2sun\",\"\x85\x40\",13,\"\"");
    // 0x81 opens a double-byte character, but a quote cannot be its second byte. The quote must
    // still close the text, or the items after it would be lost.
    QTest::newRow("lead byte before the closing quote") << QByteArray("\"2024/5/12\",\"abc\x81\",0,\"9:30\"");
    QTest::newRow("lead byte at the record's end") << QByteArray("\"2024/5/12\",\"x\",0,\x82");
    // Here the text is valid Shift_JIS and only the key is damaged; the whole record goes back as
    // its original bytes all the same, with the text not converted to UTF-8.
    QTest::newRow("in the key, kept as read") << QByteArray("\"2024/\xfd/1\",\"\x89\xef\x8b\x63\",0,\"\"");
    QTest::newRow("on the second line of a text")
        << QByteArray("\"9999/99/15\",\"\x8b\x8b\x97\xbf\r\n\xa0\x80\",9,\"\"");
}

void TestScheduleFile::bytesNoEncodingReadsGoBackAsRead()
{
    QFETCH(QByteArray, damage);
    // One file mixes three cases, which works only if the encoding is decided record by record:
    // UTF-8 first, the damage next, Shift_JIS last.
    const QByteArray bytes =
        "\"1999/7/4\",\"前の予定\",12,\"\"\r\n" + damage + "\r\n\"9999/99/2tue\",\"\x8c\xe3\",9,\"\"\r\n";
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, bytes);
    QCOMPARE(table.ScheduleCount(), 3);
    QCOMPARE(table.at(0).text, u"前の予定"_s);
    QCOMPARE(table.at(2).text, u"後"_s);
    // The records it understood are written in UTF-8, as ever.
    QCOMPARE(ScheduleFile::toBytes(table),
             "\"1999/7/4\",\"前の予定\",12,\"\"\r\n" + damage + "\r\n\"9999/99/2tue\",\"後\",9,\"\"\r\n");
}

void TestScheduleFile::changedRecordIsWrittenFromItsText()
{
    const QByteArray bytes =
        "\"2024/5/12\",\"\x89\xef\xfd\x8b\x63\",0,\"\"\r\n\"2024/5/13\",\"x\xfd\",1,\"\"\r\n";
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, bytes);
    QCOMPARE(table.ScheduleCount(), 2);
    // Each record is changed through a different setter, and either must make the table give up
    // the kept bytes. Otherwise the save would write the old record and lose the edit.
    table.setTextAndColor(0, u"会議"_s, 3);
    table.setAlarm(1, u"9:00"_s);
    const QByteArray saved = ScheduleFile::toBytes(table);
    // The check stops after the x because what the undecodable byte turns into is left open. The
    // unchanged colour 1 and the new alarm are checked from the end instead.
    QVERIFY2(saved.startsWith("\"2024/5/12\",\"会議\",3,\"\"\r\n\"2024/5/13\",\"x"), saved.constData());
    QVERIFY2(saved.endsWith("\",1,\"9:00\"\r\n"), saved.constData());
}

void TestScheduleFile::fifthWeekEntriesDroppedWithMessage()
{
    const QByteArray bytes = "\"1999/7/4\",\"a\",12,\"\"\r\n"
                             "\"9999/99/5sun\",\"定例会\",9,\"\"\r\n"
                             "\"9999/99/15\",\"b\",0,\"\"\r\n"
                             "\"9999/11/5thu\",\"集まり\",0,\"\"\r\n";
    QStringList messages;
    ScheduleFile::LoadCallbacks callbacks;
    // Called once for each dropped entry, in file order; the load itself goes on.
    callbacks.fifthWeekDropped = [&messages](const QString &message) { messages << message; };
    ScheduleTable table;
    const ScheduleFile::LoadResult result = ScheduleFile::loadFromBytes(table, bytes, callbacks);

    const QString head = u"[第５週]の予定はKumomado Ver1.05.3から指定できません。\r\n"
                         u"月によって４週しか無い場合があり、誤解を招かない様にしました。\r\n\r\n"_s;
    QCOMPARE(
        messages,
        (QStringList{
            head + u"この毎月第５週(sun)の予定『定例会』は\r\n削除されますので、作成し直してください。"_s,
            head +
                u"この毎年11月第５週(thu)の予定『集まり』は\r\n削除されますので、作成し直してください。"_s}));
    // The entries kept close up: "b" was the third record and lands in slot 1.
    QCOMPARE(dumpTable(table), (QStringList{u"1999/7/4|||0|0|a|12|"_s, u"9999/1/15|Y|M|0|0|b|0|"_s}));
    QCOMPARE(table.ScheduleCount(), 2);
    QVERIFY(table.at(2).isFree());
    // Dropped records still count as read, so the two numbers differ by the entries the messages
    // were about.
    QCOMPARE(result.recordsRead, 4);
    QCOMPARE(result.recordsKept, 2);
}

void TestScheduleFile::progressStaysBelow25()
{
    const QByteArray bytes = "\"1999/7/1\",\"a\",0,\"\"\r\n"
                             "\"\",\"dropped\",0,\"\"\r\n"
                             "\"9999/99/5sun\",\"fifth week\",0,\"\"\r\n"
                             "\"1999/7/2\",\"b\",0,\"\"\r\n"
                             "\"1999/7/3\",\"c\",0,\"\"\r\n";
    QList<int> progress;
    ScheduleFile::LoadCallbacks callbacks;
    callbacks.progress = [&progress](int percent) { progress << percent; };
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, bytes, callbacks);
    // Int(kept so far / 5 * 25), before each of the five records.
    QCOMPARE(progress, (QList<int>{0, 5, 5, 5, 10}));

    // All records kept: the last report is still below 25.
    progress.clear();
    ScheduleFile::loadFromBytes(table, "\"1999/7/1\",\"a\",0,\"\"\r\n\"1999/7/2\",\"b\",0,\"\"\r\n",
                                callbacks);
    // One of two kept is 12.5, cut to 12. The report comes before each record, so the full 25 is
    // not reached.
    QCOMPARE(progress, (QList<int>{0, 12}));
}

void TestScheduleFile::missingFile()
{
    QTemporaryDir dir;
    ScheduleTable table;
    table.append(ScheduleEntry{"2000/1/1", 0, 0, false, false, "left over", 0, ""});
    const ScheduleFile::LoadResult result = ScheduleFile::LoadScheduleFile(table, dir.filePath("Cal.ini"));
    QVERIFY(result.fileMissing);
    QVERIFY(!result.readFailed);
    QCOMPARE(table.ScheduleCount(), 0);
    // Back to the state of a new table: two free slots and a count of 0. That is why the append
    // below lands in slot 1 and not after the old entry.
    QCOMPARE(table.slotCount(), 2);
    QCOMPARE(table.append(ScheduleEntry{"2000/1/2", 0, 0, false, false, "", 0, ""}), 1);
}

void TestScheduleFile::unreadableFile()
{
    // Running as any user, a folder in the file's place cannot be read.
    QTemporaryDir dir;
    const QString path = dir.filePath("Cal.ini");
    QVERIFY(QDir().mkpath(path));
    ScheduleTable table;
    table.append(ScheduleEntry{"2000/1/1", 0, 0, false, false, "left over", 0, ""});
    const ScheduleFile::LoadResult result = ScheduleFile::LoadScheduleFile(table, path);
    // The two flags keep apart a first start without a file and a file that is there but cannot be
    // read; only the second carries an error text.
    QVERIFY(!result.fileMissing);
    QVERIFY(result.readFailed);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(table.ScheduleCount(), 0);
    QCOMPARE(dumpTable(table), QStringList());
}

void TestScheduleFile::defaultPathIsInDataFolder()
{
    const TestWorld world;
    QVERIFY(world.isValid());
    // The same folders that goldenRoundTrip lets a save create below a temporary directory.
    QCOMPARE(ScheduleFile::defaultPath(), world.dataHome() + u"/Sorano/Kumomado/Cal.ini"_s);
}

void TestScheduleFile::saveCreatesFolderAndEmptyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a/b/Cal.ini");
    ScheduleTable table;
    table.append(ScheduleEntry{"2000/1/1", 0, 0, false, false, "freed", 0, ""});
    // The first append to a new table goes to slot 1, so this frees the only entry.
    table.remove(1);
    const ScheduleFile::SaveResult result = ScheduleFile::saveScheduleFile(table, path);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(QFile::exists(path));
    // A table without entries still produces a file, of zero bytes, which loads again as an empty
    // table.
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestScheduleFile::saveLeavesOutFreedSlots()
{
    ScheduleTable table;
    ScheduleFile::loadFromBytes(table, "\"1999/7/1\",\"a\",0,\"\"\r\n\"1999/7/2\",\"b\",0,\"\"\r\n");
    // Loading filled slots 0 and 1 and left 2 free, so this goes to slot 3 and the next to slot 4.
    // Freeing 4 and 0 leaves "b" and "added" with gaps around them, which must not show in the
    // file.
    table.append(ScheduleEntry{"2024/6/3", 0, 0, true, true, "added", 4, ""});
    const int temporary = table.append(ScheduleEntry{"2024/6/4", 0, 0, false, false, "gone", 0, "9:00"});
    table.remove(temporary);
    table.remove(0);
    QCOMPARE(ScheduleFile::toBytes(table), QByteArray("\"1999/7/2\",\"b\",0,\"\"\r\n"
                                                      "\"9999/99/3\",\"added\",4,\"\"\r\n"));
}

void TestScheduleFile::saveFailsWhenFolderIsAFile()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath("blocker");
    QVERIFY(writeFile(blocker, "not a folder"));
    ScheduleTable table;
    table.append(ScheduleEntry{"2000/1/1", 0, 0, false, false, "a", 0, ""});
    // The parent of the target is an ordinary file, so no folder can be made there. The save has
    // to report this and leave the blocking file alone.
    const ScheduleFile::SaveResult result = ScheduleFile::saveScheduleFile(table, blocker + u"/Cal.ini"_s);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(readFile(blocker), QByteArray("not a folder"));
}

namespace {

// Caps the size of files this process may write, as a full disk would, and
// restores the cap even when a check fails. Works for root as well, unlike
// file permissions.
class FileSizeCap
{
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default this signal ends the process when a write passes the cap. Ignored, the write
        // fails with EFBIG instead, and the code under test can handle it.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cap = m_saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        cap.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &cap) == 0;
    }
    ~FileSizeCap()
    {
        // The limit goes back first, so the signal is still ignored for as long as the cap
        // applies.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace

namespace {

// A table far larger than the small disk below can hold.
ScheduleTable largeTable()
{
    // Each record takes 104 bytes in UTF-8, 84 of them text, so the 5000 make about 520,000 bytes,
    // well past both the 64 KiB disk and the 16 KiB cap.
    ScheduleTable table;
    for (int i = 0; i < 5000; ++i)
        table.append(ScheduleEntry{"2024/6/4", 0, 0, false, false, u"長い予定の本文"_s.repeated(4), 0, ""});
    return table;
}

// Run as "tst_schedulefile --save-into FOLDER": saves the large table there
// and prints what the save said.
int saveInto(const char *folder)
{
    const ScheduleFile::SaveResult result =
        ScheduleFile::saveScheduleFile(largeTable(), QString::fromLocal8Bit(folder) + u"/Cal.ini"_s);
    // No line end is added, because the parent compares the output with the error text exactly.
    std::fputs(result.ok ? "saved" : result.error.toUtf8().constData(), stdout);
    // Also 0 when the save failed. The parent takes any other exit code to mean that the small
    // disk could not be set up, and skips the test.
    return 0;
}

} // namespace

void TestScheduleFile::failedSaveKeepsPreviousFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Cal.ini");
    const QByteArray previous = "\"1999/7/4\",\"前の内容\",12,\"\"\r\n";
    QVERIFY(writeFile(path, previous));

    const ScheduleTable table = largeTable();
    ScheduleFile::SaveResult result;
    {
        // The cap holds for the whole process, test output included, so the block keeps it to the
        // save alone. The checks follow once it is lifted.
        FileSizeCap cap(16 * 1024);
        QVERIFY(cap.active());
        result = ScheduleFile::saveScheduleFile(table, path);
    }
    QVERIFY(!result.ok);
    // Told in the error's own words, as a full disk is.
    QCOMPARE(result.error, systemErrorText(EFBIG));
    // The comparison above would also pass if systemErrorText() answered with a generic "unknown
    // error" on both sides; this rules that out.
    QVERIFY2(!result.error.contains(u"未知"_s) && !result.error.contains(u"Unknown"_s),
             qPrintable(result.error));
    QCOMPARE(readFile(path), previous);
    // No half-written file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Cal.ini"});
}

void TestScheduleFile::fullDiskIsToldAsSuch()
{
    // A disk of 64 KiB of its own, seen by the saving process alone.
    QTemporaryDir dir;
    QProcess saving;
    // Inside the shell $0 is this test program and $1 the temporary folder. The private mount
    // namespace keeps the tmpfs out of the rest of the system, and exec makes the shell's exit
    // code that of the saving program.
    saving.start(u"unshare"_s,
                 {u"--mount"_s, u"--propagation"_s, u"private"_s, u"sh"_s, u"-c"_s,
                  u"mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 77; exec \"$0\" --save-into \"$1\""_s,
                  QCoreApplication::applicationFilePath(), dir.path()});
    QVERIFY(saving.waitForFinished(30000));
    if (saving.exitStatus() != QProcess::NormalExit || saving.exitCode() != 0)
        QSKIP("no mount namespace to be had here (needs root)");
    const QString said = QString::fromUtf8(saving.readAllStandardOutput());
    QCOMPARE(said, systemErrorText(ENOSPC));
    // The expected text above comes from the same function as the message, so the actual wording
    // is pinned here once.
    QVERIFY2(said.contains(u"ディスクがいっぱい"_s), qPrintable(said));
}

int main(int argc, char *argv[])
{
    // Has to come before QTest sees the arguments, since it would reject --save-into as an unknown
    // option.
    if (argc == 3 && std::strcmp(argv[1], "--save-into") == 0)
        return saveInto(argv[2]);
    QCoreApplication app(argc, argv);
    TestScheduleFile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_schedulefile.moc"

// The month list's iCalendar items: a file chosen in the (scripted) file
// dialog is read into the table, the calendar and the list are drawn again,
// and what the table cannot hold is listed with a count; the export writes
// every entry to the chosen file.
#include "ListFixture.h"
#include "ScriptedFileChooser.h"

#include "ical/IcsImport.h"
#include "schedule/ScheduleFile.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Fires the list's import and export menu items and checks the outcome through what the user would
// see and what the table holds. Each test builds its own IcsFixture, queues file names in files,
// triggers an item by name and then reads the recorded dialogs and messages, the drawing log and
// the table's bytes. The answers must be queued before the trigger, since a dialog that finds none
// counts as cancelled. No table or folder passes from one test to the next.
const QString Data = QStringLiteral(ICAL_TEST_DATA);

// Adds the file dialog's side to ListFixture: answers go in through files, and folder gives the
// test a directory of its own that is deleted with the fixture.
struct IcsFixture : ListFixture
{
    ScriptedFileChooser files;
    QTemporaryDir folder;

    // list comes from the base and files is a member, so both exist by the time the body joins
    // them.
    IcsFixture() { list.setFileChooser(files); }

    // The action is dereferenced unchecked, so the name must be one the list has.
    void trigger(const char *name) const { action(name)->trigger(); }
    // last() must not be called on an empty list, hence the check; with no message shown the text
    // is empty.
    QString lastText() const { return messages.shown().isEmpty() ? QString() : messages.shown().last().text; }
};

// A file that cannot be opened reads as empty bytes, so a caller notices the failure only through
// its later checks.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestListIcs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importRedrawsAndListsWhatItCouldNotTake();
    void longListsStopWithACount();
    void importingTwiceAddsNothing();
    void cancelledDialogsDoNothing();
    void notICalendarChangesNothing();
    void exportWritesEveryEntry();
    void exportThatCannotWriteSaysSo();
};

void TestListIcs::importRedrawsAndListsWhatItCouldNotTake()
{
    IcsFixture f;
    f.add(TestEntries::oneOff(u"2024/5/12"_s, u"会議"_s));
    f.open(2024, 5);
    // Emptied after the opening, so that the log holds just what the import adds.
    f.log.clear();
    f.files.addAnswer(Data + u"/rules.ics"_s);
    // The message comes once the calendar and the list show the new entries.
    QStringList seenWhileOpen;
    // Runs while the message is up and keeps the log and two cells as they are at that moment.
    // Checks made after the trigger could not tell whether the drawing came before or after the
    // message.
    f.messages.setWhileOpen([&](const ScriptedMessageBox::Shown &) {
        seenWhileOpen = f.log;
        seenWhileOpen << f.scheduleText(3) << f.scheduleText(25);
    });

    f.trigger("MNU_F_I");

    QCOMPARE(f.files.asked().size(), 1);
    QCOMPARE(f.files.asked().first().kind, u"open"_s);
    QCOMPARE(f.files.asked().first().title, u"iCalendarの取り込み"_s);
    QVERIFY(f.files.asked().first().filter.contains(u"*.ics"_s));

    QCOMPARE(f.messages.shown().size(), 1);
    const ScriptedMessageBox::Shown &shown = f.messages.shown().first();
    QCOMPARE(shown.icon, MessageBox::Icon::Warning);
    QCOMPARE(shown.title, u"iCalendarの取り込み"_s);
    // Three counts: added, not taken, and lost from what was taken.
    QVERIFY2(shown.text.startsWith(u"予定 38 件を取り込みました。取り込まなかったもの 8 件。"
                                   u"取り込んだ予定から落としたもの 2 件。\r\n\r\n"
                                   u"取り込まなかったもの 8 件:\r\n"
                                   u"・「週例会」（2024/5/6）: 毎週の繰り返しは表せません\r\n"_s),
             qPrintable(shown.text));
    QVERIFY2(shown.text.contains(u"\r\n\r\n取り込んだ予定から落としたもの 2 件:\r\n"
                                 u"・「毎月10時」（2024/1/25）: 時刻（10:00〜11:00）は表せません\r\n"_s),
             qPrintable(shown.text));
    // Both lists use the same bullet: 8 not taken plus 2 lost gives 10, so neither list was cut
    // short.
    QCOMPARE(shown.text.count(u"\r\n・"_s), 10);

    // One log line plus the two cells read; a second draw would make it 4.
    QCOMPARE(seenWhileOpen.size(), 3);
    QCOMPARE(seenWhileOpen.at(0), u"draw 2024/5/01"_s);
    QVERIFY2(seenWhileOpen.at(1).contains(u"連休"_s), qPrintable(seenWhileOpen.at(1)));
    QVERIFY2(seenWhileOpen.at(2).contains(u"毎月10時"_s), qPrintable(seenWhileOpen.at(2)));
    // The entry that was there before the import is still listed.
    QVERIFY(f.scheduleText(12).contains(u"会議"_s));
}

void TestListIcs::longListsStopWithACount()
{
    IcsFixture f;
    f.open(2024, 5);
    f.log.clear();
    QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n";
    // Weekly repeats are refused, so 25 events with UIDs of their own give 25 refusals, five more
    // than the message lists.
    for (int i = 1; i <= 25; ++i)
        ics += "BEGIN:VEVENT\r\nUID:w" + QByteArray::number(i) +
               "\r\nDTSTART;VALUE=DATE:20240506\r\nSUMMARY:週 " + QByteArray::number(i) +
               "\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n";
    ics += "END:VCALENDAR\r\n";
    const QString path = f.folder.filePath(u"weekly.ics"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ics) == ics.size());
    // Closed before the trigger, so that no bytes are still buffered when the import reads the
    // file.
    file.close();
    f.files.addAnswer(path);

    f.trigger("MNU_F_I");

    const QString text = f.lastText();
    QVERIFY2(text.contains(u"予定 0 件を取り込みました。"_s), qPrintable(text));
    QVERIFY(text.contains(u"取り込まなかったもの 25 件:"_s));
    // 20 of the 25 are listed, and the last line counts the other 25 - 20 = 5.
    QCOMPARE(text.count(u"\r\n・"_s), 20);
    QVERIFY(text.endsWith(u"\r\nほか 5 件"_s));
    // Nothing added, nothing drawn.
    QVERIFY(f.log.isEmpty());
}

void TestListIcs::importingTwiceAddsNothing()
{
    IcsFixture f;
    f.open(2025, 2);
    f.log.clear();
    // One answer for each of the two triggers.
    f.files.addAnswer(Data + u"/holidays-jp.ics"_s);
    f.files.addAnswer(Data + u"/holidays-jp.ics"_s);
    f.trigger("MNU_F_I");
    // The feed's descriptions have no place in an entry.
    QVERIFY2(f.lastText().startsWith(u"予定 6 件を取り込みました。取り込んだ予定から落としたもの 6 件。"_s),
             qPrintable(f.lastText()));
    QCOMPARE(f.messages.shown().last().icon, MessageBox::Icon::Warning);
    QVERIFY(f.scheduleText(11).contains(u"建国記念の日"_s));
    const QByteArray once = ScheduleFile::toBytes(f.state.table);
    QCOMPARE(f.calendar.draws().size(), 1);

    f.trigger("MNU_F_I");
    // The whole text is compared: where nothing was taken nothing was lost from it, so the
    // sentence about losses must be absent.
    QCOMPARE(f.lastText(), u"予定 0 件を取り込みました。既にある 6 件は加えませんでした。"_s);
    QCOMPARE(ScheduleFile::toBytes(f.state.table), once);
    // Still the one draw of the first import.
    QCOMPARE(f.calendar.draws().size(), 1);
}

void TestListIcs::cancelledDialogsDoNothing()
{
    IcsFixture f;
    f.add(TestEntries::oneOff(u"2024/5/12"_s, u"会議"_s));
    f.open(2024, 5);
    f.log.clear();
    const QByteArray before = ScheduleFile::toBytes(f.state.table);
    f.trigger("MNU_F_I"); // no answer scripted: cancelled
    f.trigger("MNU_F_E");
    // Both dialogs did come up, so the silence checked below is due to the cancelling and not to
    // items that never ran.
    QCOMPARE(f.files.asked().size(), 2);
    QVERIFY(f.messages.shown().isEmpty());
    QVERIFY(f.log.isEmpty());
    QCOMPARE(ScheduleFile::toBytes(f.state.table), before);
}

void TestListIcs::notICalendarChangesNothing()
{
    IcsFixture f;
    f.add(TestEntries::oneOff(u"2024/5/12"_s, u"会議"_s));
    f.open(2024, 5);
    f.log.clear();
    const QByteArray before = ScheduleFile::toBytes(f.state.table);
    // Answers and reasons pair up in order: a file of another format, an iCalendar file that
    // breaks off, and a path in the fresh folder where nothing was written.
    f.files.addAnswer(Data + u"/every-form.ini"_s);
    f.files.addAnswer(Data + u"/truncated.ics"_s);
    f.files.addAnswer(f.folder.filePath(u"none.ics"_s));
    for (const QString &reason :
         {u"iCalendar のファイルではありません"_s, u"途中で終わっている"_s, u"ファイルがありません"_s}) {
        f.trigger("MNU_F_I");
        QCOMPARE(f.messages.shown().last().icon, MessageBox::Icon::Warning);
        QVERIFY2(f.lastText().contains(reason), qPrintable(f.lastText()));
        QVERIFY(f.lastText().endsWith(u"予定は変えていません。"_s));
    }
    // One warning for each failure and no further box.
    QCOMPARE(f.messages.shown().size(), 3);
    QVERIFY(f.log.isEmpty());
    QCOMPARE(ScheduleFile::toBytes(f.state.table), before);
}

void TestListIcs::exportWritesEveryEntry()
{
    IcsFixture f;
    // Loaded before the opening, because the list resolves the keys of the entries it finds then.
    ScheduleFile::loadFromBytes(f.state.table, readFile(Data + u"/every-form.ini"_s));
    f.open(2024, 5);
    const QString path = f.folder.filePath(u"予定.ics"_s);
    f.files.addAnswer(path);

    f.trigger("MNU_F_E");

    QCOMPARE(f.files.asked().size(), 1);
    QCOMPARE(f.files.asked().first().kind, u"save"_s);
    QCOMPARE(f.files.asked().first().title, u"iCalendarへの書き出し"_s);
    QCOMPARE(f.files.asked().first().suggestedName, u"Kumomado.ics"_s);
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.shown().first().icon, MessageBox::Icon::Information);
    QVERIFY2(f.lastText().startsWith(u"予定 24 件を書き出しました。"_s), qPrintable(f.lastText()));
    QVERIFY(f.lastText().endsWith(path));

    // The file reads back as the table it was made from: the Cal.ini the
    // program would write of it now, its keys resolved for May 2024 by the
    // list.
    // Alarms that are no time of day ("x", "abc") go out as none.
    ScheduleTable shown = f.state.table;
    // Collected first and cleared after the walk, so the table is not changed while forEachUsed
    // goes through it.
    QList<int> notTimes;
    shown.forEachUsed([&notTimes](int i, const ScheduleEntry &entry) {
        if (entry.alarm == u"x"_s || entry.alarm == u"abc"_s)
            notTimes << i;
    });
    for (const int i : notTimes)
        shown.setAlarm(i, {});
    // Starts empty, so what it holds afterwards came from the exported file alone.
    ScheduleTable back;
    QVERIFY(IcsImport::importInto(back, readFile(path)).ok);
    QCOMPARE(ScheduleFile::toBytes(back), ScheduleFile::toBytes(shown));
    // Stamped with the program's clock, not the machine's.
    QVERIFY(readFile(path).contains("DTSTAMP:20240512T093000Z"));
}

void TestListIcs::exportThatCannotWriteSaysSo()
{
    IcsFixture f;
    f.open(2024, 5);
    // The folders on this path do not exist, which makes the write fail without any change of
    // permissions.
    f.files.addAnswer(f.folder.filePath(u"no/such/folder/x.ics"_s));
    f.trigger("MNU_F_E");
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.shown().first().icon, MessageBox::Icon::Warning);
    QVERIFY2(f.lastText().contains(u"書き出せません"_s), qPrintable(f.lastText()));
}

QTEST_MAIN(TestListIcs)
#include "tst_list_ics.moc"

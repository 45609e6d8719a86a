// Opening the schedule editor: the form, the five tabs of a date, the
// entries spread over them, the tab switch, the colour chooser and the
// activation rule.

#include "EditorFixture.h"
#include "support/Entries.h"

#include "platform/SystemColors.h"
#include "platform/Units.h"
#include "schedule/MonthResolver.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

using namespace TestEntries;
using namespace Qt::StringLiterals;

// Drives the schedule editor through its real widgets and checks the form, the shared application
// state, the message boxes and the table of entries after each action. Most tests build an
// EditorFixture, add entries, open a date, then click or type. Each test creates its own objects,
// so nothing carries over from one test to the next and their order does not matter. Entries must
// be added before the opening that should show them. Tabs are counted from 1 through selectedTab()
// and clickTab(), but from 0 in the strip and in the state's arrays. The focus tests wait for the
// window system, since activation arrives asynchronously.
Q_DECLARE_METATYPE(ScheduleEntry)

namespace {

const QString FifthWeekMessage = u"第４週以降の予定は作成できません。"_s;

// Renders the icon at 16 x 16 and samples one pixel near its middle. The swatch's block covers
// columns 1 to 14 and rows 3 to 12, so (8, 8) lies well inside it. The index counts from 0, so 0
// is the standard colour.
QColor swatchColor(const QComboBox *colors, int index)
{
    return colors->itemIcon(index).pixmap(16, 16).toImage().pixelColor(8, 8);
}

// Converts each of the four numbers by itself, so the width is not derived from a converted right
// edge. The form's 5490 x 3150 units make 366 x 210 pixels, 15 units to a pixel; at that scale
// (120, 840, 5115, 1350) becomes (8, 56, 341, 90).
QRect unitRect(int left, int top, int width, int height)
{
    return QRect(Units::toPixels(left), Units::toPixels(top), Units::toPixels(width),
                 Units::toPixels(height));
}

// Shows each message as a real window that takes the focus and, once
// closed, hands the focus to another window of the program, as some window
// managers do for a tool window's message box.
class FallbackMessageBox : public MessageBox
{
public:
    // Keeps a reference, so the fallback window must outlive this object. Its window must also
    // have been shown before show() is called, as the wait there compares against its window
    // handle.
    explicit FallbackMessageBox(QWidget &fallback) : m_fallback(fallback) {}

    // Uses show() with a wait instead of a blocking exec(), so no one has to press a button.
    // Events run during both waits, which lets the editor see the focus leave and move on while
    // its own call is still in progress. A timeout only warns, because QVERIFY contains a bare
    // return that a function returning a value cannot hold. The answer is Ok whichever buttons
    // were asked for.
    Answer show(QWidget *parent, Icon, const QString &title, const QString &text, Buttons) override
    {
        titles << title;
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
        box.show();
        box.activateWindow();
        if (!QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == box.windowHandle(); }))
            qWarning("the message box did not take the focus");
        // The box is hidden before the other window is activated, so that it no longer holds the
        // focus when the fallback asks for it.
        box.hide();
        m_fallback.activateWindow();
        if (!QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == m_fallback.windowHandle(); }))
            qWarning("the focus did not fall back");
        return Answer::Ok;
    }
    // Stays false even while show() is waiting, so a caller cannot learn from it that a message is
    // up.
    bool isOpen() const override { return false; }

    QStringList titles;

private:
    QWidget &m_fallback;
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row.
class TestEditorOpening : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formControls();
    void formIsCentredOnTheUsableArea();
    void tabCaptions();
    void entriesSpreadOverTabs_data();
    void entriesSpreadOverTabs();
    void unreadableAlarmIsReportedAndCleared();
    void standardSwatchFollowsWeekday_data();
    void standardSwatchFollowsWeekday();
    void switchingTabsKeepsWhatWasTyped();
    void fifthWeekTabsRefuseText();
    void reopeningForAnotherDateDropsUnsavedText();
    void reopeningAfterCancelClearsOldMarks();
    void inputMethodTextReachesTheTab();
    void activationFromAnotherWindowSelectsFirstTab();
    void activationAfterOwnMessageKeepsTab();
    void activationAfterPassingWindowKeepsTab_data();
    void activationAfterPassingWindowKeepsTab();
    void focusComesBackAfterOwnMessage();
    void showingActivationDoesNotUndoTheOpening();
    void closeBoxDestroysTheForm();
};

void TestEditorOpening::formControls()
{
    EditorFixture f;
    InputBoxFrm *form = f.open(2024, 5, 12);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), u"予定編集"_s);
    QVERIFY(form->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->size(), QSize(Units::toPixels(5490), Units::toPixels(3150)));

    // Captions and tool tips are compared for push buttons alone, so the empty strings given for
    // the text box are placeholders, not expectations.
    struct Expected
    {
        const char *name;
        QString caption;
        QString toolTip;
        QRect geometry; // in the form, or in the control's panel
    };
    const QList<Expected> expected{
        {"Text1", {}, {}, unitRect(120, 840, 5115, 1350)},
        {"Command3", u"削除(&D)"_s, u"予定の削除"_s, unitRect(4320, 2280, 975, 300)},
        {"Command1", u"保存(&S)"_s, u"保存して閉じる"_s, unitRect(2880, 2760, 1215, 300)},
        {"Command2", u"ｷｬﾝｾﾙ(&C)"_s, u"閉じる"_s, unitRect(4200, 2760, 1215, 300)},
    };
    for (const Expected &e : expected) {
        const QWidget *w = f.control<QWidget>(e.name);
        QVERIFY2(w, e.name);
        QCOMPARE(w->geometry(), e.geometry);
        if (const auto *b = qobject_cast<const QPushButton *>(w)) {
            QCOMPARE(b->text(), e.caption);
            QCOMPARE(b->toolTip(), e.toolTip);
        }
    }
    QCOMPARE(f.tabs()->geometry(), unitRect(45, 120, 5340, 2535));
    QCOMPARE(f.tabs()->count(), 5);
    // The colour box and the alarm row keep their places where the desktop's
    // fonts leave room, and move aside where they do not: each control whole
    // and clear of the others (the layout's tests).
    QCOMPARE(f.control<QWidget>("Picture2")->pos(), unitRect(120, 2280, 0, 0).topLeft());
    QVERIFY(f.control<QWidget>("Picture1")->x() >= Units::toPixels(1440));
    QCOMPARE(f.control<QWidget>("Picture1")->y(), Units::toPixels(2250));
    // The left edges are sums of the panel's left, 1440, and the control's left inside it. They
    // are lower bounds, because the row may move aside to the right; mapTo() gives the position in
    // the form to compare with them. The hour box, for example, starts at 2040 units or later. The
    // y position is relative to the panel and is exact, as is the size.
    for (const auto &[control, leftUnits] :
         {std::pair<QWidget *, int>{f.hour(), 1440 + 600}, std::pair<QWidget *, int>{f.minute(), 1440 + 1320},
          std::pair<QWidget *, int>{f.button("Command4"), 1440 + 1920}}) {
        QCOMPARE(control->size(), unitRect(0, 0, 615, 300).size());
        QCOMPARE(control->y(), Units::toPixels(15));
        QVERIFY(control->mapTo(form, QPoint()).x() >= Units::toPixels(leftUnits));
    }
    QCOMPARE(f.button("Command4")->text(), u"解除"_s);
    QCOMPARE(f.button("Command4")->toolTip(), u"ｱﾗｰﾑの解除"_s);

    for (const auto &[name, caption] :
         {std::pair{"Label1", u"表示色:"_s}, std::pair{"Label2", u"ｱﾗｰﾑ:"_s}, std::pair{"Label3", u"："_s}}) {
        const QLabel *label = f.control<QLabel>(name);
        QVERIFY2(label, name);
        QCOMPARE(label->text(), caption);
    }
    // The hidden label carries the opened date as text, without leading zeros.
    QCOMPARE(f.control<QLabel>("Label4")->text(), u"2024/5/12"_s);
    QVERIFY(!f.control<QLabel>("Label4")->isVisible());

    QCOMPARE(f.text()->font().family(), u"ＭＳ ゴシック"_s);
    QCOMPARE(f.text()->font().pointSize(), 9);
    QCOMPARE(f.text()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    QStringList hours, minutes, colors;
    for (int i = 0; i < f.hour()->count(); ++i)
        hours << f.hour()->itemText(i);
    for (int i = 0; i < f.minute()->count(); ++i)
        minutes << f.minute()->itemText(i);
    for (int i = 0; i < f.colors()->count(); ++i)
        colors << f.colors()->itemText(i);
    // Joining the items lets one comparison check their number, order and text together.
    QCOMPARE(hours.join(u' '), u"9 10 11 12 13 14 15 16 17 18 19 20 21 22"_s);
    QCOMPARE(minutes.join(u' '), u"00 10 20 30 40 50"_s);
    QCOMPARE(colors.join(u' '), u"標 青 緑 水 赤 紫 黄 白"_s);
    QVERIFY(f.hour()->isEditable());
    QVERIFY(f.minute()->isEditable());

    // Items 2 to 8: a 14 x 10 block of the pure colour on black.
    const QList<QColor> blocks{Qt::blue, Qt::green, Qt::cyan, Qt::red, Qt::magenta, Qt::yellow, Qt::white};
    // Item 1 is left out because its colour depends on the weekday, which has its own test. Items
    // count from 1, hence item - 1 for the box and item - 2 for the list of seven colours. The
    // pixels (1, 3) and (14, 12) are opposite corners of the block, and (15, 13) is the first
    // pixel diagonally beyond it.
    for (int item = 2; item <= 8; ++item) {
        const QImage image = f.colors()->itemIcon(item - 1).pixmap(16, 16).toImage();
        QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(image.pixelColor(8, 8), blocks.at(item - 2));
        QCOMPARE(image.pixelColor(1, 3), blocks.at(item - 2));
        QCOMPARE(image.pixelColor(14, 12), blocks.at(item - 2));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(15, 13), QColor(Qt::black));
    }

    // The form's load disables the calendar, and so does every opening.
    QVERIFY(!f.calendar.isEnabled());
    QVERIFY(f.state.EditorOpen);
}

void TestEditorOpening::formIsCentredOnTheUsableArea()
{
    EditorFixture f;
    // The form is 366 x 210 pixels; the area's centre is (599, 349).
    f.desktop.usableArea = QRect(100, 50, 1000, 600);
    InputBoxFrm *form = f.open(2024, 5, 12);
    // The free space is halved on each axis: 100 + (1000 - 366) / 2 = 417 and 50 + (600 - 210) / 2
    // = 245. The area's own offset has to be added, or the form would be centred for an area
    // starting at the origin.
    QCOMPARE(form->pos(), QPoint(417, 245));
}

void TestEditorOpening::tabCaptions()
{
    // Every date's captions: the core's tests. Here they reach the tabs.
    EditorFixture f;
    // The 12th falls in the second week of its month, (12 - 1) / 7 + 1 = 2 in whole numbers, so
    // the third and fifth tabs speak of the second Sunday.
    f.open(2024, 5, 12);
    QStringList shown;
    for (int i = 0; i < 5; ++i)
        shown << f.tabs()->tabText(i);
    QCOMPARE(shown, (QStringList{u"2024年5月12日(日)"_s, u"毎年5月12日"_s, u"毎年5月第2日曜日"_s,
                                 u"毎月12日"_s, u"毎月第2日曜日"_s}));
    QCOMPARE(f.control<QLabel>("Label4")->text(), u"2024/5/12"_s);
}

void TestEditorOpening::entriesSpreadOverTabs_data()
{
    QTest::addColumn<QList<ScheduleEntry>>("entries");
    // The tab expected in front, from 1: the lowest tab holding an entry, or tab 1 when there is
    // none.
    QTest::addColumn<int>("selected");
    // One digit for each tab from the first to the fifth, 1 where the tab is marked as holding an
    // entry.
    QTest::addColumn<QString>("highlights");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colorItem"); // 1..8
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");

    // All on Sunday 12 May 2024, the second Sunday of the month. Which
    // entry fills which kind: the core's tests; here the form shows them.
    QTest::newRow("no entries") << QList<ScheduleEntry>{} << 1 << u"00000"_s << QString() << 1 << QString()
                                << QString();
    QTest::newRow("one-off in red with alarm 9:30") << QList{oneOff(u"2024/5/12"_s, u"会議"_s, 12, u"9:30"_s)}
                                                    << 1 << u"10000"_s << u"会議"_s << 5 << u"9"_s << u"30"_s;
    QTest::newRow("yearly only") << QList{yearly(u"2024/5/12"_s, u"記念日"_s, 14)} << 2 << u"01000"_s
                                 << u"記念日"_s << 7 << QString() << QString();
    // The monthly entry is added first, yet the yearly tab comes to the front: the order of the
    // tabs decides, not the order in the table.
    QTest::newRow("yearly and monthly")
        << QList{monthly(u"2024/5/12"_s, u"月例"_s), yearly(u"2024/5/12"_s, u"年例"_s)} << 2 << u"01010"_s
        << u"年例"_s << 1 << QString() << QString();
    QTest::newRow("n-th weekday kinds") << QList{monthlyNth(u"2024/5/12"_s, 2, 1, u"第2日曜"_s),
                                                 yearlyNth(u"2024/5/12"_s, 2, 1, u"母の日"_s, 12)}
                                        << 3 << u"00101"_s << u"母の日"_s << 5 << QString() << QString();
    QTest::newRow("a colour outside the palette shows as standard")
        << QList{oneOff(u"2024/5/12"_s, u"黒"_s, 3)} << 1 << u"10000"_s << u"黒"_s << 1 << QString()
        << QString();
    // The month list last showed June 2023: recurring keys hold their dates
    // of then. The editor still finds them for 12 May 2024.
    QTest::newRow("keys resolved for another month")
        << QList{yearly(u"2023/5/12"_s, u"年例"_s), monthly(u"2023/6/12"_s, u"月例"_s),
                 monthlyNth(u"2023/6/11"_s, 2, 1, u"第2日曜"_s)}
        << 2 << u"01011"_s << u"年例"_s << 1 << QString() << QString();
}

void TestEditorOpening::entriesSpreadOverTabs()
{
    QFETCH(QList<ScheduleEntry>, entries);
    QFETCH(int, selected);
    QFETCH(QString, highlights);
    QFETCH(QString, text);
    QFETCH(int, colorItem);
    QFETCH(QString, hour);
    QFETCH(QString, minute);

    EditorFixture f;
    for (const ScheduleEntry &e : entries)
        f.add(e);
    // A copy made before the opening, so the date keys can be compared slot by slot afterwards.
    // Reading the table later would only compare it with itself.
    const QVector<ScheduleEntry> before = f.state.table.allSlots();
    InputBoxFrm *form = f.open(2024, 5, 12);

    QVERIFY(form->isVisible());
    QCOMPARE(form->selectedTab(), selected);
    QCOMPARE(f.highlights(), highlights);
    QCOMPARE(f.text()->toPlainText(), text);
    QVERIFY(f.text()->isEnabled());
    QCOMPARE(f.colors()->currentIndex() + 1, colorItem);
    QCOMPARE(f.hour()->currentText(), hour);
    QCOMPARE(f.minute()->currentText(), minute);
    QCOMPARE(f.control<QWidget>("Picture1")->isVisible(), selected == 1);
    // The delete button follows the text of the shown tab: without text there is nothing to
    // delete.
    QCOMPARE(f.button("Command3")->isEnabled(), !text.isEmpty());
    QVERIFY(f.messages.shown().isEmpty());
    // The cursor stands after the last character, so typing continues the existing text.
    QCOMPARE(f.text()->textCursor().position(), text.size());

    // Opening reads the table; its keys stay as the last drawn month left them.
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(f.entry(i).dateKey, before.at(i).dateKey);
}

void TestEditorOpening::unreadableAlarmIsReportedAndCleared()
{
    EditorFixture f;
    const int index = f.add(oneOff(u"2024/5/12"_s, u"会議"_s, 12, u"25:00"_s));
    // Starts as true so that the check below also fails if the hook never runs.
    bool editorShownDuringMessage = true;
    // The form may not exist yet when the message appears, so the pointer is tested before its
    // visibility.
    f.messages.setWhileOpen([&](const ScriptedMessageBox::Shown &) {
        editorShownDuringMessage = f.form() && f.form()->isVisible();
    });
    f.open(2024, 5, 12);

    // The count is checked before first() is called: a failed QCOMPARE leaves the test, so an
    // empty list is never read.
    QCOMPARE(f.messages.shown().size(), 1);
    const auto &shown = f.messages.shown().first();
    QCOMPARE(shown.icon, MessageBox::Icon::Warning);
    QCOMPARE(shown.title, u"アラーム形式のエラー"_s);
    QCOMPARE(shown.text,
             u"2024/5/12\r\nアラームの形式が誤っています。(25:00)\r\nこのアラームは無視されます。\r\n"
             u"もう一度この日のアラームを設定しなおしてください。\r\n\r\n(時刻として読めません:Error 13)"_s);
    QVERIFY(!editorShownDuringMessage);

    // Only the alarm is emptied in the stored entry; its text stays, both in the table and in the
    // box.
    QCOMPARE(f.entry(index).alarm, QString());
    QCOMPARE(f.entry(index).text, u"会議"_s);
    QCOMPARE(f.hour()->currentText(), QString());
    QCOMPARE(f.minute()->currentText(), QString());
    QCOMPARE(f.text()->toPlainText(), u"会議"_s);

    // Cleared for good: the next opening has nothing to report.
    f.click("Command2");
    // Forgets the first message, so that the list after the second opening holds only what that
    // opening reported.
    f.messages.clear();
    f.open(2024, 5, 12);
    QVERIFY(f.messages.shown().isEmpty());
}

void TestEditorOpening::standardSwatchFollowsWeekday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QColor>("swatch");
    QTest::newRow("Saturday") << QDate(2024, 5, 11) << QColor(Qt::blue);
    QTest::newRow("Sunday") << QDate(2024, 5, 12) << QColor(Qt::red);
    QTest::newRow("Wednesday") << QDate(2024, 5, 15) << QColor(Qt::white);
}

void TestEditorOpening::standardSwatchFollowsWeekday()
{
    QFETCH(QDate, date);
    QFETCH(QColor, swatch);
    EditorFixture f;
    // Opened on another weekday first: each opening sets the swatch anew.
    f.open(2024, 5, 14);
    // The Saturday and Sunday rows start from the same Tuesday but expect different colours, so a
    // swatch kept from the first opening could not satisfy both.
    f.open(date.year(), date.month(), date.day());
    QCOMPARE(swatchColor(f.colors(), 0), swatch);
    QCOMPARE(f.colors()->currentIndex(), 0);
    QCOMPARE(f.colors()->itemText(0), u"標"_s);
}

void TestEditorOpening::switchingTabsKeepsWhatWasTyped()
{
    EditorFixture f;
    f.open(2024, 5, 12);
    f.type(u"A"_s);
    f.chooseColor(5); // 赤
    QCOMPARE(f.highlights(), u"10000"_s);
    QVERIFY(f.button("Command3")->isEnabled());

    // Leaving tab 1 has to store its text and colour before the controls are filled for tab 2,
    // which starts empty with the standard colour. The return to tab 1 further down shows that
    // both survived.
    f.clickTab(2);
    QCOMPARE(f.form()->selectedTab(), 2);
    QVERIFY(f.text()->toPlainText().isEmpty());
    QCOMPARE(f.colors()->currentIndex(), 0);
    QVERIFY(!f.control<QWidget>("Picture1")->isVisible());
    QVERIFY(!f.button("Command3")->isEnabled());
    f.type(u"B"_s); // one character is enough for the mark
    QCOMPARE(f.highlights(), u"11000"_s);

    // By the keyboard: the key press stores tab 2 before the strip moves.
    f.tabs()->setFocus();
    QTest::keyClick(f.tabs(), Qt::Key_Left);
    QCOMPARE(f.form()->selectedTab(), 1);
    QCOMPARE(f.text()->toPlainText(), u"A"_s);
    QCOMPARE(f.colors()->currentIndex(), 4);
    QVERIFY(f.control<QWidget>("Picture1")->isVisible());
    QVERIFY(f.button("Command3")->isEnabled());

    f.clickTab(2);
    QCOMPARE(f.text()->toPlainText(), u"B"_s);
    QVERIFY(f.button("Command3")->isEnabled());
    // The arrays count from 0, so tab 1 is element 0. They hold colour values, not item numbers:
    // the fifth item, chosen above, is stored as 12 and the standard item as 0.
    QCOMPARE(f.state.TabTexts[0], u"A"_s);
    QCOMPARE(f.state.TabColors[0], 12);
    QCOMPARE(f.state.TabTexts[1], u"B"_s);
    QCOMPARE(f.state.TabColors[1], 0);
}

void TestEditorOpening::fifthWeekTabsRefuseText()
{
    EditorFixture f;
    f.open(2024, 5, 30); // Thursday of the fifth week
    f.type(u"月末"_s);
    // The value has its top bit set and does not fit a signed 32-bit literal, so it is written
    // unsigned and then cast.
    const QColor menuBar = SystemColors::toQColor(qint32(0x80000004u));
    const QColor window = SystemColors::toQColor(SystemColors::WindowBackground);

    // The 30th gives (30 - 1) / 7 + 1 = 5, and tabs 3 and 5 are the two kinds that depend on the
    // week number. The refused tab is still selected; only its text box is disabled. Messages are
    // cleared on each pass so that the count of one belongs to this tab.
    for (int tab : {3, 5}) {
        f.messages.clear();
        f.clickTab(tab);
        QCOMPARE(f.form()->selectedTab(), tab);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().icon, MessageBox::Icon::Information);
        QCOMPARE(f.messages.shown().first().title, u"Kumomado"_s);
        QCOMPARE(f.messages.shown().first().text, FifthWeekMessage);
        QVERIFY(!f.text()->isEnabled());
        // A palette keeps separate colours for disabled widgets, so the disabled group is named
        // here. Once the box is enabled again, the checks below read the current group.
        QCOMPARE(f.text()->palette().color(QPalette::Disabled, QPalette::Base), menuBar);
    }

    f.messages.clear();
    // Tab 4 depends on the day of the month alone, so it accepts text even on the 30th and
    // restores the normal background.
    f.clickTab(4);
    QVERIFY(f.messages.shown().isEmpty());
    QVERIFY(f.text()->isEnabled());
    QCOMPARE(f.text()->palette().color(QPalette::Base), window);

    f.clickTab(1);
    QVERIFY(f.text()->isEnabled());
    QCOMPARE(f.text()->toPlainText(), u"月末"_s);
    QVERIFY(f.messages.shown().isEmpty());
}

void TestEditorOpening::reopeningForAnotherDateDropsUnsavedText()
{
    EditorFixture f;
    f.add(yearly(u"2024/6/12"_s, u"記念日"_s));
    f.open(2024, 6, 12);
    // The yearly entry brings tab 2 to the front. Tab 1 is chosen so that the typing goes into an
    // empty tab and the hour box, shown there alone, can be used.
    f.clickTab(1);
    f.type(u"未保存"_s);
    f.chooseColor(3);
    f.typeInto(f.hour(), u"10"_s);

    InputBoxFrm *before = f.form();
    f.open(2024, 6, 13);
    QCOMPARE(f.form(), before); // the same form, filled again
    QCOMPARE(f.tabs()->tabText(0), u"2024年6月13日(木)"_s);
    QCOMPARE(f.control<QLabel>("Label4")->text(), u"2024/6/13"_s);
    QCOMPARE(f.form()->selectedTab(), 1);
    QCOMPARE(f.text()->toPlainText(), QString());
    QCOMPARE(f.highlights(), u"00000"_s);
    QCOMPARE(f.colors()->currentIndex(), 0);
    QCOMPARE(f.hour()->currentText(), QString());
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(f.state.TabTexts[i], QString());
        QCOMPARE(f.state.TabColors[i], 0);
    }
    QVERIFY(f.messages.shown().isEmpty()); // the dropped hour box is not checked
    // Still just the yearly entry added at the start: opening another date has saved none of the
    // typed text.
    QCOMPARE(f.state.table.ScheduleCount(), 1);
}

void TestEditorOpening::reopeningAfterCancelClearsOldMarks()
{
    EditorFixture f;
    f.add(yearly(u"2024/5/12"_s, u"記念日"_s));
    f.open(2024, 5, 12);
    QCOMPARE(f.highlights(), u"01000"_s);
    f.click("Command2");
    // Command2 hides the form but keeps the object, so form() can still be used here. Closing the
    // window instead destroys it, as the last test shows. Because the form is reused, the next
    // opening has to clear the old marks itself.
    QVERIFY(!f.form()->isVisible());
    f.open(2024, 5, 13);
    QCOMPARE(f.highlights(), u"00000"_s);
    QCOMPARE(f.form()->selectedTab(), 1);
}

void TestEditorOpening::inputMethodTextReachesTheTab()
{
    EditorFixture f;
    f.open(2024, 5, 12);
    QPlainTextEdit *text = f.text();
    // Without this attribute a real input method would not compose into the box. The events sent
    // below go straight to the widget and would not reveal that it is missing.
    QVERIFY(text->testAttribute(Qt::WA_InputMethodEnabled));
    text->setFocus();

    // The first event carries only text being composed, which is not yet part of the document. The
    // second commits different characters, so only these may appear in the tab. sendEvent()
    // delivers at once, and the checks need no wait.
    QInputMethodEvent composing(u"かいぎ"_s, {});
    QCoreApplication::sendEvent(text, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(u"会議"_s);
    QCoreApplication::sendEvent(text, &committed);

    QCOMPARE(text->toPlainText(), u"会議"_s);
    QCOMPARE(f.highlights(), u"10000"_s);
    QVERIFY(f.button("Command3")->isEnabled());
}

void TestEditorOpening::activationFromAnotherWindowSelectsFirstTab()
{
    EditorFixture f;
    f.add(yearly(u"2024/5/12"_s, u"記念日"_s));
    InputBoxFrm *form = f.open(2024, 5, 12);
    // The activation caused by the opening must be over before the focus moves away; otherwise it
    // could be mistaken for the later return, the one that selects tab 1.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(form->selectedTab(), 2);

    QWidget monthList; // another window of the program
    monthList.show();
    monthList.activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), monthList.windowHandle());
    form->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), form->windowHandle());
    QCOMPARE(form->selectedTab(), 1);
    QVERIFY(f.control<QWidget>("Picture1")->isVisible());
}

void TestEditorOpening::activationAfterOwnMessageKeepsTab()
{
    EditorFixture f;
    InputBoxFrm *form = f.open(2024, 5, 12);
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Tab 4 is neither the tab the opening selected nor the one a return from another window
    // selects, so a wrong reset would show.
    f.clickTab(4);
    f.type(u"入力中"_s);

    // A message box of the editor takes the activation and gives it back.
    {
        // The form is the box's parent, which marks the box as the editor's own. The box lives on
        // the stack and is gone at the end of the block, before the form, so the parent does not
        // delete it a second time.
        QMessageBox box(QMessageBox::Information, u"Kumomado"_s, u"x"_s, QMessageBox::Ok, form);
        box.show();
        box.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), box.windowHandle());
        box.hide();
        form->activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), form->windowHandle());
    }
    QCOMPARE(form->selectedTab(), 4);
    QCOMPARE(f.text()->toPlainText(), u"入力中"_s);
}

void TestEditorOpening::activationAfterPassingWindowKeepsTab_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("the disabled calendar") << u"disabled"_s;
    QTest::newRow("a popup menu") << u"popup"_s;
}

void TestEditorOpening::activationAfterPassingWindowKeepsTab()
{
    // Some window managers activate a disabled window that is clicked, and a
    // popup menu takes the focus while it is open: neither is a window the
    // user went to.
    QFETCH(QString, window);
    EditorFixture f;
    InputBoxFrm *form = f.open(2024, 5, 12);
    f.clickTab(4);
    f.type(u"入力中"_s);

    QWidget calendar;
    QMenu menu;
    menu.addAction(u"Kumomadoの終了(&X)"_s);
    QWidget *passing = &calendar;
    if (window == u"popup"_s) {
        menu.popup(QPoint(10, 10));
        passing = &menu;
    } else {
        calendar.setEnabled(false);
        calendar.show();
    }
    // A widget has a window handle only once its native window exists, so this must come after
    // popup() or show().
    passing->windowHandle()->requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), passing->windowHandle());
    passing->hide();
    form->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), form->windowHandle());

    QCOMPARE(form->selectedTab(), 4);
    QCOMPARE(f.text()->toPlainText(), u"入力中"_s);
}

// Builds the editor by hand, because the fallback message box takes the place of the fixture's
// scripted one. Locals are destroyed in reverse order, so the editor goes before the state,
// calendar, messages and desktop passed to it, and the message box before the month list it refers
// to.
void TestEditorOpening::focusComesBackAfterOwnMessage()
{
    QStringList log;
    AppState state;
    FakeCalendarControl calendar(state, log);
    QWidget monthList;
    monthList.show();
    FallbackMessageBox messages(monthList);
    DesktopWindowing desktop;
    ScheduleEditor editor(state, calendar, messages, desktop);
    editor.OpenScheduleEditor(2024, 5, 30);
    InputBoxFrm *form = editor.form();
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto *tabs = form->findChild<TabStrip *>(u"TabStrip1"_s);
    // Index 2 is the third tab, which refuses the fifth week. The message is shown and closed
    // inside this click, so the focus has already been handed to the month list when mouseClick()
    // returns.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());

    QCOMPARE(messages.titles, QStringList{u"Kumomado"_s});
    // The editor takes the focus back, and that is no return from the month
    // list: the refused tab stays.
    QTRY_COMPARE(QGuiApplication::focusWindow(), form->windowHandle());
    // Gives activation events still in the queue a chance to act. If the return were taken for one
    // from the month list, tab 1 would be selected here, and checking without this step could miss
    // it.
    QCoreApplication::processEvents();
    QCOMPARE(form->selectedTab(), 3);
    QVERIFY(!form->findChild<QPlainTextEdit *>(u"Text1"_s)->isEnabled());
}

void TestEditorOpening::showingActivationDoesNotUndoTheOpening()
{
    EditorFixture f;
    f.add(yearly(u"2024/5/12"_s, u"記念日"_s));
    QWidget monthList; // the editor is opened from the month list
    monthList.show();
    monthList.activateWindow();
    // The month list must really be active first, so that the editor's activation comes from
    // another window of the program, the case that otherwise selects tab 1.
    QVERIFY(QTest::qWaitForWindowActive(&monthList));

    InputBoxFrm *form = f.open(2024, 5, 12);
    QCOMPARE(form->selectedTab(), 2);
    // The window system activates the editor only now, after the opening.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(form->selectedTab(), 2);
    QCOMPARE(f.text()->toPlainText(), u"記念日"_s);
}

void TestEditorOpening::closeBoxDestroysTheForm()
{
    EditorFixture f;
    InputBoxFrm *first = f.open(2024, 5, 12);
    f.type(u"閉じる前"_s);
    // A QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching the raw pointer, which dangles from then on.
    QPointer<InputBoxFrm> watched(first);
    // Drops what the opening logged, so the comparison below sees only what closing does.
    f.log.clear();

    QVERIFY(first->close());
    QVERIFY(!f.state.EditorOpen);
    QCOMPARE(f.log, QStringList{u"zorder"_s});
    QVERIFY(f.calendar.isEnabled());
    // The editor lets go of the form at once, although the object itself lives until its deferred
    // deletion is carried out.
    QCOMPARE(f.form(), nullptr);
    // Deletion requested with deleteLater() waits for the event loop, which this test does not
    // return to, so the pending deletions are delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watched.isNull());
    QCOMPARE(f.state.table.ScheduleCount(), 0); // nothing saved

    // With the old form gone, this opening has to build and fill a new one, and to disable the
    // calendar and set the open flag again after closing had undone both.
    InputBoxFrm *second = f.open(2024, 5, 13);
    QVERIFY(second);
    QVERIFY(second->isVisible());
    QCOMPARE(second->findChild<QComboBox *>(u"ImageCombo1"_s)->count(), 8);
    QVERIFY(!f.calendar.isEnabled());
    QVERIFY(f.state.EditorOpen);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestEditorOpening)
#include "tst_editor_opening.moc"

// The jump dialog on the offscreen platform: what it opens with, what the
// boxes let in, the spins, the messages, and where the jump goes.
#include "RecordingMonthList.h"
#include "support/FakeCalendarControl.h"
#include "support/FakeDesktop.h"
#include "support/ManualClock.h"
#include "support/ScriptedMessageBox.h"

#include "app/AppState.h"
#include "dialogs/JumpDialog.h"
#include "dialogs/JumpFrm.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Drives a real JumpDialog through its own widgets and judges it by what it leaves in the shared
// state, the call log and the scripted messages. Each test builds a fresh JumpWorld, adjusts state
// or clock where needed, opens the form, fills or clicks the boxes, and then compares. The
// calendar and month list doubles append to the same log, so one comparison settles both which
// calls were made and in what order. The form must be open before a box, spin or button is looked
// up, because the lookups search the form's children.
const QString YearMessage = u"西暦には1951～2050の値を指定してください。"_s;
const QString MonthMessage = u"月には1～12の値を指定してください。"_s;

// One world per test: the shared state, the calendar and list doubles
// writing to one log, scripted messages and a clock that stands still.
struct JumpWorld
{
    // The log and the state come before the doubles and the dialog on purpose: members are built
    // in declaration order, and the later ones are handed these. Destruction runs in reverse, so
    // the dialog goes first.
    QStringList log;
    AppState state;
    FakeCalendarControl calendar{state, log};
    RecordingMonthList monthList{state, log};
    ScriptedMessageBox messages;
    // A test that leaves the clock alone opens at 2024 and 5, which the spin, focus and reopening
    // checks rely on.
    ManualClock clock{QDateTime(QDate(2024, 5, 12), QTime(9, 0))};
    FakeDesktop desktop;
    JumpDialog dialog{state, calendar, messages, clock, desktop};

    JumpWorld()
    {
        // Month texts have an unpadded month and the day 01. This one is the baseline that shows
        // whether the calendar has moved.
        state.DisplayedMonth = u"2024/5/01"_s;
        dialog.setMonthList(&monthList);
    }

    // Shows the dialog and waits until its window is active, since focus changes only count there.
    // A timeout merely warns, so the test runs on and fails at its own checks. The form is fetched
    // after showing because a closed dialog has none.
    JumpFrm *open()
    {
        dialog.show();
        if (!QTest::qWaitForWindowActive(dialog.form()))
            qWarning("the jump dialog was not activated");
        return dialog.form();
    }
    // Finds a child by object name and type. A wrong name gives a null pointer, which the callers
    // use unchecked.
    template <typename T> T *control(const char *name) const
    {
        return dialog.form()->findChild<T *>(QLatin1String(name));
    }
    QLineEdit *year() const { return control<QLineEdit>("Text1"); }
    QLineEdit *month() const { return control<QLineEdit>("Text2"); }
    QScrollBar *yearSpin() const { return control<QScrollBar>("VScroll1"); }
    void click(const char *button) const { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

    // Sets the texts directly, past any key handling, and leaves the spins at their own values.
    void fill(const QString &yearText, const QString &monthText) const
    {
        year()->setText(yearText);
        month()->setText(monthText);
    }
    // The form goes once its close event has returned.
    bool waitUntilUnloaded() const
    {
        // Waiting keeps the event loop running, which lets a deferred deletion take place. The
        // result is false if the form is still there at the timeout.
        return QTest::qWaitFor([this] { return dialog.form() == nullptr; });
    }
};

// Key presses carrying their characters, as a keyboard layout gives them.
void typeInto(QWidget *box, const QString &text)
{
    for (const QChar c : text) {
        // Only the backspace gets a real key code. Other characters travel as text with an unknown
        // key, so a box has to judge them by their text.
        const int key = c == u'\b' ? Qt::Key_Backspace : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        // Sending delivers at once, so the event can live on the stack and the box is up to date
        // before the next character.
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &release);
    }
}

// The middle of one of the spin's arrows.
QPoint arrowCentre(QScrollBar *spin, QStyle::SubControl arrow)
{
    // The option is filled by hand because the scroll bar's own initStyleOption is protected.
    // Asking the style for the rectangle keeps the clicks independent of arrow sizes.
    QStyleOptionSlider option;
    option.initFrom(spin);
    option.orientation = spin->orientation();
    option.minimum = spin->minimum();
    option.maximum = spin->maximum();
    option.sliderPosition = spin->value();
    option.sliderValue = spin->value();
    option.singleStep = spin->singleStep();
    option.pageStep = spin->pageStep();
    option.subControls = QStyle::SC_All;
    return spin->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, spin).center();
}

} // namespace

// The test runner calls the private slots in order; a slot ending in _data supplies the rows for
// its namesake, which then runs once per row.
class TestJumpDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensAtToday_data();
    void opensAtToday();
    void formAsLaidOut();
    void refusedBoxes_data();
    void refusedBoxes();
    void jumpMovesCalendar_data();
    void jumpMovesCalendar();
    void jumpMovesOpenListOnly();
    void onlyDigitsAreTyped_data();
    void onlyDigitsAreTyped();
    void pastedLettersGetTheYearMessage();
    void spinsStepFromTheirOwnValue();
    void focusSelectsWholeText();
    void leavingMovesNothing_data();
    void leavingMovesNothing();
    void openedAgainWhileOpen();
};

void TestJumpDialog::opensAtToday_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");

    QTest::newRow("12 May 2024") << QDate(2024, 5, 12) << u"2024"_s << u"5"_s;
    // The month spin's value at design is already 1.
    QTest::newRow("January") << QDate(2031, 1, 3) << u"2031"_s << u"1"_s;
    // Only the year is pulled into range: June 1949 opens as 1951 with month 6 kept.
    QTest::newRow("before 1951: the nearest year") << QDate(1949, 6, 1) << u"1951"_s << u"6"_s;
    QTest::newRow("after 2050: the nearest year") << QDate(2061, 12, 31) << u"2050"_s << u"12"_s;
}

void TestJumpDialog::opensAtToday()
{
    QFETCH(QDate, today);
    QFETCH(QString, year);
    QFETCH(QString, month);

    JumpWorld world;
    // Set after the dialog is built but before it opens, so the row passes only if today is read
    // at opening. One minute before midnight still has to count as the same day.
    world.clock.set(QDateTime(today, QTime(23, 59)));
    world.open();
    QCOMPARE(world.year()->text(), year);
    QCOMPARE(world.month()->text(), month);
    // The spins must agree with the boxes from the start, since they step from their own value.
    QCOMPARE(world.yearSpin()->value(), year.toInt());
    QCOMPARE(world.control<QScrollBar>("VScroll2")->value(), month.toInt());
    QVERIFY(world.state.JumpOpen);
    QVERIFY(!world.calendar.isEnabled());
}

void TestJumpDialog::formAsLaidOut()
{
    JumpWorld world;
    world.desktop.usableArea = QRect(100, 50, 800, 600);
    JumpFrm *form = world.open();
    QCOMPARE(form->windowTitle(), u"ジャンプ指定"_s);
    // Centred on the usable area: the window's outer place is set.
    QRect centred(QPoint(), form->size());
    // With a 192 x 68 form the area's centre is (499, 349), which puts the top left corner at
    // (404, 316).
    centred.moveCenter(QRect(100, 50, 800, 600).center());
    QCOMPARE(form->pos(), centred.topLeft());
    QVERIFY(form->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(form->minimumSize() != form->maximumSize()); // sizable
    // That is 15 units to the pixel: 2880 / 15 = 192 and 1020 / 15 = 68.
    QCOMPARE(form->size(), QSize(192, 68));              // 2880 x 1020 units

    QCOMPARE(world.control<QLabel>("Label1")->text(), u"西暦"_s);
    QCOMPARE(world.control<QLabel>("Label2")->text(), u"年"_s);
    QCOMPARE(world.control<QLabel>("Label3")->text(), u"月"_s);
    QCOMPARE(world.control<QPushButton>("Command1")->text(), u"&OK"_s);
    QCOMPARE(world.control<QPushButton>("Command2")->text(), u"ｷｬﾝｾﾙ"_s);
    QCOMPARE(world.year()->geometry(), QRect(40, 8, 41, 18));
    QCOMPARE(world.control<QPushButton>("Command2")->geometry(), QRect(104, 40, 57, 20));

    QCOMPARE(world.yearSpin()->minimum(), 1951);
    QCOMPARE(world.yearSpin()->maximum(), 2050);
    QCOMPARE(world.control<QScrollBar>("VScroll2")->minimum(), 1);
    QCOMPARE(world.control<QScrollBar>("VScroll2")->maximum(), 12);

    // Every control lies inside the form, so nothing is cut at its size.
    const QRect inside(QPoint(), form->size());
    // Direct children only, because a geometry is relative to the parent and deeper widgets would
    // be measured from another origin. Command2, for instance, ends at column 160 and row 59,
    // within 191 and 67.
    for (QWidget *child : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(inside.contains(child->geometry()), qPrintable(child->objectName()));
}

void TestJumpDialog::refusedBoxes_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("message");

    // The year rows sit one step outside each end of the range, as do months 0 and 13.
    QTest::newRow("1950") << u"1950"_s << u"5"_s << YearMessage;
    QTest::newRow("2051") << u"2051"_s << u"5"_s << YearMessage;
    QTest::newRow("empty year") << QString() << u"5"_s << YearMessage;
    QTest::newRow("month 0") << u"2024"_s << u"0"_s << MonthMessage;
    QTest::newRow("month 13") << u"2024"_s << u"13"_s << MonthMessage;
    QTest::newRow("empty month") << u"2024"_s << QString() << MonthMessage;
    // The year is judged first, and its message is the only one shown.
    QTest::newRow("both wrong") << u"2051"_s << u"13"_s << YearMessage;
}

void TestJumpDialog::refusedBoxes()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, message);

    JumpWorld world;
    JumpFrm *form = world.open();
    world.fill(year, month);
    world.click("Command1");

    QCOMPARE(world.messages.shown().size(), 1);
    const ScriptedMessageBox::Shown &shown = world.messages.shown().first();
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.title, u"ジャンプ指定"_s);
    QCOMPARE(shown.icon, MessageBox::Icon::Information);
    QCOMPARE(shown.buttons, MessageBox::Buttons::Ok);

    // Nothing moved; the dialog stays open with the boxes as they were.
    QVERIFY(world.log.isEmpty());
    // The same pointer means the form was kept, not closed and rebuilt.
    QCOMPARE(world.dialog.form(), form);
    QVERIFY(form->isVisible());
    // A null QString equals an empty one, so the rows with an empty box pass here too.
    QCOMPARE(world.year()->text(), year);
    QCOMPARE(world.month()->text(), month);
    QVERIFY(world.state.JumpOpen);
    QVERIFY(!world.calendar.isEnabled());
}

void TestJumpDialog::jumpMovesCalendar_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("drawn");

    QTest::newRow("January 1951") << u"1951"_s << u"1"_s << u"1951/1/01"_s;
    QTest::newRow("December 2050") << u"2050"_s << u"12"_s << u"2050/12/01"_s;
    // The year goes through a number, which drops the leading zero.
    QTest::newRow("typed 02024") << u"02024"_s << u"3"_s << u"2024/3/01"_s;
}

void TestJumpDialog::jumpMovesCalendar()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, drawn);

    JumpWorld world;
    JumpFrm *form = world.open();
    world.fill(year, month);
    // Starts false, so the later check also fails if the draw never happens.
    bool hiddenDuringDraw = false;
    world.calendar.duringDraw = [&] { hiddenDuringDraw = !form->isVisible(); };
    world.click("Command1");

    QVERIFY(world.messages.shown().isEmpty());
    // Drawn first, handed back after the flag is cleared.
    QCOMPARE(world.log, QStringList({u"draw "_s + drawn, u"zorder"_s}));
    QVERIFY(hiddenDuringDraw);
    QCOMPARE(world.state.DisplayedMonth, drawn);
    QVERIFY(!world.state.JumpOpen);
    QVERIFY(world.calendar.isEnabled());
    QVERIFY(world.waitUntilUnloaded());
}

void TestJumpDialog::jumpMovesOpenListOnly()
{
    JumpWorld world;
    world.state.ListOpen = true;
    // Both months start equal, so the checks below tell which of the two was moved.
    world.state.ListMonth = u"2024/5/01"_s;
    world.open();
    world.fill(u"2030"_s, u"7"_s);
    world.click("Command1");

    QCOMPARE(world.log, QStringList({u"list 2030/7/01"_s, u"zorder"_s}));
    QCOMPARE(world.state.ListMonth, u"2030/7/01"_s);
    QCOMPARE(world.state.DisplayedMonth, u"2024/5/01"_s); // the calendar keeps its month
    QVERIFY(!world.state.JumpOpen);
    QVERIFY(!world.calendar.isEnabled()); // the list is still open
    QVERIFY(world.waitUntilUnloaded());
}

void TestJumpDialog::onlyDigitsAreTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("digits") << u"2031"_s << u"2031"_s;
    QTest::newRow("letters") << u"ab"_s << QString();
    // Each character is judged alone: the blank, minus and point vanish while 1, 9, 5 and 1 stay.
    QTest::newRow("blank, minus, point") << u"1 9-5.1"_s << u"1951"_s;
    // Unicode counts these as decimal digits too, so QChar::isDigit would let them in.
    QTest::newRow("full-width digits") << u"２０"_s << QString();
    // Two deletions turn 2035 into 20, then the 4 makes 204.
    QTest::newRow("backspace deletes") << u"2035\b\b4"_s << u"204"_s;
}

void TestJumpDialog::onlyDigitsAreTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    JumpWorld world;
    world.open();
    // The month box takes 2031 as well: typing filters characters, and the range is judged only on
    // OK.
    for (QLineEdit *box : {world.year(), world.month()}) {
        box->setFocus();
        box->clear();
        typeInto(box, typed);
        QCOMPARE(box->text(), shown);
    }
}

// A paste brings in text without a key press for each character, so the digit filter does not stop
// it and the check on OK has to.
void TestJumpDialog::pastedLettersGetTheYearMessage()
{
    JumpWorld world;
    world.open();
    QApplication::clipboard()->setText(u"二〇二四年"_s);
    world.year()->setFocus();
    // Selected first so that the paste replaces 2024 instead of joining it.
    world.year()->selectAll();
    QTest::keyClick(world.year(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(world.year()->text(), u"二〇二四年"_s);

    world.click("Command1");
    QCOMPARE(world.messages.shown().size(), 1);
    QCOMPARE(world.messages.shown().first().text, YearMessage);
    QVERIFY(world.log.isEmpty());
    QVERIFY(world.dialog.form()->isVisible());
}

void TestJumpDialog::spinsStepFromTheirOwnValue()
{
    JumpWorld world;
    world.open();
    QScrollBar *spin = world.yearSpin();
    world.year()->setText(u"2030"_s);

    QTest::mouseClick(spin, Qt::LeftButton, {}, arrowCentre(spin, QStyle::SC_ScrollBarAddLine));
    QCOMPARE(world.year()->text(), u"2025"_s); // from the spin's 2024, not the typed 2030
    QCOMPARE(world.year()->cursorPosition(), 4);
    QTest::mouseClick(spin, Qt::LeftButton, {}, arrowCentre(spin, QStyle::SC_ScrollBarSubLine));
    // Two steps down from 2025 give 2023.
    QTest::mouseClick(spin, Qt::LeftButton, {}, arrowCentre(spin, QStyle::SC_ScrollBarSubLine));
    QCOMPARE(world.year()->text(), u"2023"_s); // the upper arrow lowers

    // At the ends the spin stays.
    QScrollBar *monthSpin = world.control<QScrollBar>("VScroll2");
    // A step past 12 must neither wrap to 1 nor reach 13.
    monthSpin->setValue(12);
    QTest::mouseClick(monthSpin, Qt::LeftButton, {}, arrowCentre(monthSpin, QStyle::SC_ScrollBarAddLine));
    QCOMPARE(world.month()->text(), u"12"_s);
}

void TestJumpDialog::focusSelectsWholeText()
{
    JumpWorld world;
    world.open();
    world.year()->setFocus(Qt::OtherFocusReason);
    // Retried for a while, as the selection may come after the focus change itself.
    QTRY_COMPARE(world.year()->selectedText(), u"2024"_s);

    // One Tab leads from the year straight to the month, with no spin in between.
    QTest::keyClick(world.year(), Qt::Key_Tab);
    QVERIFY(world.month()->hasFocus());
    QTRY_COMPARE(world.month()->selectedText(), u"5"_s);

    // A click into the box selects it all too, wherever it lands.
    QTest::mouseClick(world.year(), Qt::LeftButton, {}, QPoint(3, 9));
    QVERIFY(world.year()->hasFocus());
    QTRY_COMPARE(world.year()->selectedText(), u"2024"_s);
}

void TestJumpDialog::leavingMovesNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("editorOpen");
    QTest::addColumn<bool>("calendarEnabled");

    QTest::newRow("Cancel") << false << false << true;
    QTest::newRow("close box") << true << false << true;
    // With the editor still open, closing the jump dialog is not enough to enable the calendar
    // again.
    QTest::newRow("Cancel, editor open") << false << true << false;
}

void TestJumpDialog::leavingMovesNothing()
{
    QFETCH(bool, closeBox);
    QFETCH(bool, editorOpen);
    QFETCH(bool, calendarEnabled);

    JumpWorld world;
    world.state.EditorOpen = editorOpen;
    JumpFrm *form = world.open();
    world.fill(u"2030"_s, u"7"_s);
    if (closeBox)
        form->close();
    else
        world.click("Command2");

    // No draw or list entry: the 2030 and 7 in the boxes are dropped.
    QCOMPARE(world.log, QStringList{u"zorder"_s});
    QCOMPARE(world.state.DisplayedMonth, u"2024/5/01"_s);
    QVERIFY(!world.state.JumpOpen);
    QCOMPARE(world.calendar.isEnabled(), calendarEnabled);
    // The old form has to be gone before the next opening, or the boxes checked below could be its
    // own.
    QVERIFY(world.waitUntilUnloaded());

    // The next opening starts afresh from today.
    world.open();
    QCOMPARE(world.year()->text(), u"2024"_s);
    QCOMPARE(world.month()->text(), u"5"_s);
}

void TestJumpDialog::openedAgainWhileOpen()
{
    JumpWorld world;
    JumpFrm *form = world.open();
    // A year other than today's, so a second opening that refilled the boxes would show.
    world.year()->setText(u"2040"_s);
    world.open();
    QCOMPARE(world.dialog.form(), form);
    QCOMPARE(world.year()->text(), u"2040"_s);
}

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestJumpDialog)
#include "tst_jump_dialog.moc"

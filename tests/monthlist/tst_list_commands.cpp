// The month list's commands: highlighting rows and giving them back their
// tint, the cell events, the menus and tool bar, new entry, delete, paging,
// the windows opened from the list, close, exit and opening again.
#include "ListFixture.h"

#include "schedule/MonthResolver.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace TestEntries;
using namespace ListColors;

namespace {

// One call of the editor's opener. The cursor is noted during the call because it is taken down
// again afterwards, so a test could not ask for it later.
struct Opened
{
    int year = 0;
    int month = 0;
    int day = 0;
    bool waitCursor = false;
};

// A fixture whose list has every opener, recording what they were asked.
struct CommandFixture : ListFixture
{
    QList<Opened> editors;
    QStringList shown; // "jump", "options", "about"

    // The recorders hold a pointer to this fixture, so a test keeps it as a local that is neither
    // copied nor moved.
    CommandFixture()
    {
        WindowOpeners openers;
        openers.openScheduleEditor = [this](int year, int month, int day) {
            // Null when no override cursor is set, hence the check before its shape is read.
            const QCursor *cursor = QApplication::overrideCursor();
            editors.append(Opened{year, month, day, cursor && cursor->shape() == Qt::WaitCursor});
        };
        openers.showJump = [this] { shown << u"jump"_s; };
        openers.showOptions = [this] { shown << u"options"_s; };
        openers.showAbout = [this] { shown << u"about"_s; };
        // Done before a test opens the list, since the commands that open a window are disabled
        // when they have no opener.
        list.setOpeners(openers);
    }

    void trigger(const char *name) const { action(name)->trigger(); }
    // Clicks the button that the tool bar made for the action, so the way from the mouse to the
    // command is tested too. The check stands before the click because the click needs a widget.
    void clickTool(const char *key) const
    {
        auto *button = qobject_cast<QToolButton *>(form()->toolbar()->widgetForAction(action(key)));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Rows that show the highlight just now.
    QList<int> highlightedRows() const
    {
        // Asks all the form's rows, including those beyond the end of the month, so a highlight
        // left behind on an unlisted row shows up as well. Comparing the result with a list of one
        // day thus proves that no other row is highlighted.
        QList<int> rows;
        for (int d = 1; d <= ListFrm::RowCount; ++d) {
            if (form()->showsHighlight(d))
                rows << d;
        }
        return rows;
    }
};

// Read from the widget's own palette, so the expected colour follows the palette the test runs
// under instead of a fixed value.
QColor highlightOf(const QWidget *widget)
{
    return widget->palette().color(QPalette::Highlight);
}

QColor highlightedTextOf(const QWidget *widget)
{
    return widget->palette().color(QPalette::HighlightedText);
}

} // namespace

// Each test builds its own fixture, so table, state and recorded calls start empty and the order
// of the tests does not matter.
class TestListCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menusInOrder();
    void toolBarButtons();
    void pressHighlightsTheRow_data();
    void pressHighlightsTheRow();
    void leftRowGetsItsTintBack_data();
    void leftRowGetsItsTintBack();
    void pressOnTheHighlightedRowChangesNothing();
    void rightReleaseOpensTheEditPopup();
    void doubleClickOpensTheEditor_data();
    void doubleClickOpensTheEditor();
    void newEntryForTheHighlightedDay();
    void newEntryWithoutAHighlightDoesNothing();
    void deleteWithoutEntriesTellsTheDay_data();
    void deleteWithoutEntriesTellsTheDay();
    void deleteDeclinedStillRefillsAndHighlights();
    void deleteConfirmedRemovesAndHighlights();
    void deleteFindsRecurringEntriesAfterTheCalendarMoved();
    void pagingAcrossYearEnds_data();
    void pagingAcrossYearEnds();
    void pagingKeepsTheSameDayHighlighted();
    void pagingForgetsADayTheMonthLacks();
    void jumpOptionsAndAboutOpenTheirWindows();
    void itemsWithoutAWindowAreDisabled();
    void listMovedByTheJumpDialog();
    void closeHandsTheCalendarBack();
    void reopeningStartsAfresh();
    void secondOpeningRefillsTheSameWindow();
    void secondOpeningRestoresAMinimisedList_data();
    void secondOpeningRestoresAMinimisedList();
    void exitAsksTheProgramToEnd();
    void controlCallsWhileClosedDoNothing();
};

void TestListCommands::menusInOrder()
{
    CommandFixture f;
    ListFrm *form = f.open(2024, 5);
    // The first string of a menu is its title; each other one is the item's object name, its text
    // or "-" for a separator, and its shortcut if it has one, as in "MNU_E_M 予定作成(&M) Ctrl+N".
    const QList<QStringList> expected{
        {u"ファイル(&F)"_s, u"MNU_F_I iCalendarの取り込み(&I)..."_s,
         u"MNU_F_E iCalendarへの書き出し(&E)..."_s, u"MNU_F_SP2 -"_s, u"MNU_F_C 閉じる(&C)"_s,
         u"MNU_F_SP -"_s, u"MNU_F_X Kumomadoの終了(&X)"_s},
        {u"編集(&E)"_s, u"MNU_E_M 予定作成(&M) Ctrl+N"_s, u"MNU_E_SP -"_s, u"MNU_E_D 削除(&D) Del"_s},
        {u"表示(&V)"_s, u"MNU_V_B 先月(&B)"_s, u"MNU_V_N 次月(&N)"_s, u"MNU_V_SP -"_s,
         u"MNU_V_J ジャンプ指定(&J)"_s, u"MNU_V_SP2 -"_s, u"MNU_V_O オプション設定(&O)"_s},
        {u"ヘルプ(&H)"_s, u"MNU_H_A バージョン情報(&A)"_s},
    };
    const QStringList menuNames{u"MNU_F"_s, u"MNU_E"_s, u"MNU_V"_s, u"MNU_H"_s};
    const QList<QAction *> bar = form->menuBar()->actions();
    // Checked before the loop, which takes the first four entries by index.
    QCOMPARE(bar.size(), 4);
    for (int m = 0; m < 4; ++m) {
        QMenu *menu = bar.at(m)->menu();
        // An entry of the menu bar may be a plain action, for which menu() is null.
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), menuNames.at(m));
        QStringList items{menu->title()};
        for (const QAction *item : menu->actions()) {
            QString line = item->objectName() + u' ' + (item->isSeparator() ? u"-"_s : item->text());
            if (!item->shortcut().isEmpty())
                line += u' ' + item->shortcut().toString(QKeySequence::PortableText);
            items << line;
        }
        // Comparing whole lists catches a missing, an additional or a misplaced item, not just a
        // wrong text.
        QCOMPARE(items, expected.at(m));
    }
}

void TestListCommands::toolBarButtons()
{
    CommandFixture f;
    ListFrm *form = f.open(2024, 5);
    const QStringList keys{u"make"_s, u"delete"_s, u"back"_s, u"next"_s};
    // The tip for going back reads 前月 while the menu item reads 先月, so the two texts cannot be
    // taken from one another.
    const QStringList tips{u"予定作成"_s, u"削除"_s, u"前月"_s, u"次月"_s};
    const QList<QAction *> buttons = form->toolbar()->actions();
    QCOMPARE(buttons.size(), 4);
    QList<QImage> pictures;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(buttons.at(i)->data().toString(), keys.at(i));
        QCOMPARE(buttons.at(i)->toolTip(), tips.at(i));
        QVERIFY(!buttons.at(i)->icon().isNull());
        // Icons cannot be compared for equality, so each is drawn at the same size and compared as
        // an image.
        const QImage picture = buttons.at(i)->icon().pixmap(16, 16).toImage();
        QVERIFY(!pictures.contains(picture)); // a picture of its own
        pictures << picture;
    }
}

void TestListCommands::pressHighlightsTheRow_data()
{
    QTest::addColumn<int>("column");
    // The right button is left out here; it also opens a popup and has its own test,
    // rightReleaseOpensTheEditPopup.
    QTest::addColumn<Qt::MouseButton>("button");

    QTest::newRow("left on the date") << 0 << Qt::LeftButton;
    QTest::newRow("left on the weekday") << 1 << Qt::LeftButton;
    QTest::newRow("left on the schedule") << 2 << Qt::LeftButton;
    QTest::newRow("left on the alarm") << 3 << Qt::LeftButton;
    QTest::newRow("middle on the schedule") << 2 << Qt::MiddleButton;
}

void TestListCommands::pressHighlightsTheRow()
{
    QFETCH(int, column);
    QFETCH(Qt::MouseButton, button);

    CommandFixture f;
    f.add(oneOff(u"2024/5/10"_s, u"会議"_s, 13, u"9:30"_s));
    // The fixture's default for today lies in 2000, so no row is highlighted yet and the press
    // below is what saves the colours.
    ListFrm *form = f.open(2024, 5);
    f.press(10, column, button);
    QCOMPARE(f.state.ListSelectedRow, 10);
    // All four cells must change, although only one of them was pressed.
    for (ListCell *cell : f.row(10).cells()) {
        QCOMPARE(cell->background(), highlightOf(form));
        QCOMPARE(cell->foreground(), highlightedTextOf(form));
    }
    // The colours the row had: a weekday tint and the entry's magenta.
    QCOMPARE(f.state.ListSavedBackColor, 255 + 256 * 255 + 65536 * 235);
    // Red is the lowest byte, then green, then blue. The weekday tint (255, 255, 235) gives
    // 15466495 above, and magenta (255, 0, 255) gives 255 + 16711680 = 16711935. The text colour
    // saved is the schedule's, not that of the date.
    QCOMPARE(f.state.ListSavedForeColor, 255 + 65536 * 255);
    QCOMPARE(f.highlightedRows(), QList<int>{10});
}

void TestListCommands::leftRowGetsItsTintBack_data()
{
    QTest::addColumn<ScheduleEntry>("entry");
    QTest::addColumn<int>("day");
    QTest::addColumn<QColor>("back");
    // The alarm is shown in the entry's colour at first, but once the row has been left it takes
    // the colour of the date and weekday, which depends on the day.
    QTest::addColumn<QColor>("marks"); // date, weekday and alarm
    QTest::addColumn<QColor>("schedule");

    // May 2024: the 10th a Friday, the 11th a Saturday, the 12th a Sunday.
    QTest::newRow("weekday, alarm in the entry's colour turns black")
        << oneOff(u"2024/5/10"_s, u"会議"_s, 13, u"9:30"_s) << 10 << WeekdayTint << Black << LightMagenta;
    QTest::newRow("Saturday, alarm turns blue")
        << oneOff(u"2024/5/11"_s, u"散歩"_s, 10, u"7:0"_s) << 11 << SaturdayTint << LightBlue << Green;
    // The entry lies on another day, so this row is empty and its schedule cell goes back to plain
    // black.
    QTest::newRow("Sunday") << oneOff(u"2024/5/1"_s, u"他の日"_s) << 12 << SundayTint << LightRed << Black;
    // 8 May 2024 is a Wednesday. The entry with 12 makes it a holiday, which gives the row the
    // Sunday tint and red marks.
    QTest::newRow("holiday on a weekday")
        << oneOff(u"2024/5/8"_s, u"祝日"_s, 12, u"8:0"_s) << 8 << SundayTint << LightRed << LightRed;
}

void TestListCommands::leftRowGetsItsTintBack()
{
    QFETCH(ScheduleEntry, entry);
    QFETCH(int, day);
    QFETCH(QColor, back);
    QFETCH(QColor, marks);
    QFETCH(QColor, schedule);

    CommandFixture f;
    f.add(entry);
    f.open(2024, 5);
    f.press(day);
    // A press on another row is what takes the highlight off this one and brings its colours back.
    f.press(day == 20 ? 21 : 20);
    const ListRow &row = f.row(day);
    for (ListCell *cell : row.cells())
        QCOMPARE(cell->background(), back);
    QCOMPARE(row.date()->foreground(), marks);
    QCOMPARE(row.day()->foreground(), marks);
    QCOMPARE(row.alarm()->foreground(), marks);
    // Checked apart from the other cells because a row can need two text colours: on the 10th the
    // schedule returns to magenta while date, weekday and alarm turn black.
    QCOMPARE(row.schedule()->foreground(), schedule);
    QCOMPARE(f.highlightedRows(), QList<int>{20});
}

void TestListCommands::pressOnTheHighlightedRowChangesNothing()
{
    CommandFixture f;
    f.add(oneOff(u"2024/5/10"_s, u"会議"_s, 13));
    f.open(2024, 5);
    f.press(10);
    // Noted after the first press. Were the colours saved again on a later press, the highlight
    // itself would be taken for the row's own colours, and leaving the row would restore the wrong
    // ones.
    const qint32 back = f.state.ListSavedBackColor;
    const qint32 fore = f.state.ListSavedForeColor;
    f.press(10, 0);
    // A press without a release, so that no popup opens here.
    f.press(10, 3, Qt::RightButton);
    QCOMPARE(f.state.ListSelectedRow, 10);
    QCOMPARE(f.state.ListSavedBackColor, back);
    QCOMPARE(f.state.ListSavedForeColor, fore);
    // Leaving it still restores the colours from before the first press.
    f.press(3);
    QCOMPARE(f.row(10).schedule()->foreground(), LightMagenta);
    QCOMPARE(f.row(10).schedule()->background(), WeekdayTint);
}

void TestListCommands::rightReleaseOpensTheEditPopup()
{
    CommandFixture f;
    ListFrm *form = f.open(2024, 5);
    // The popup belongs to a window that is really on screen, so the form has to be shown first.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QString popupTitle;
    QStringList popupItems;
    // Queued before the mouse is used, because the popup runs its own event loop inside the
    // release. The timer fires in that loop, notes the items and closes the menu; otherwise the
    // release below would not return.
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            popupTitle = menu->objectName();
            for (const QAction *item : menu->actions())
                popupItems << (item->isSeparator() ? u"-"_s : item->text());
            menu->close();
        }
    });
    ListCell *cell = f.row(14).day();
    QTest::mousePress(cell, Qt::RightButton, {}, QPoint(4, 4));
    // The highlight moves at the press already, before the popup opens, so the popup's commands
    // act on the day under the mouse.
    QCOMPARE(f.state.ListSelectedRow, 14);
    QTest::mouseRelease(cell, Qt::RightButton, {}, QPoint(4, 4));
    QCOMPARE(popupTitle, u"MNU_E"_s);
    QCOMPARE(popupItems, (QStringList{u"予定作成(&M)"_s, u"-"_s, u"削除(&D)"_s}));

    // A left release opens nothing.
    popupTitle.clear();
    QTimer::singleShot(0, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popupTitle = popup->objectName();
            popup->close();
        }
    });
    QTest::mouseClick(f.row(15).schedule(), Qt::LeftButton);
    // Gives the timer its turn. No popup loop runs this time, and if the timer had not fired, the
    // empty title would prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(popupTitle, QString());
}

void TestListCommands::doubleClickOpensTheEditor_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("day");

    QTest::newRow("May, the date") << 5 << 0 << 3;
    QTest::newRow("May, the weekday") << 5 << 1 << 3;
    QTest::newRow("May, the schedule") << 5 << 2 << 3;
    QTest::newRow("May, the alarm") << 5 << 3 << 3;
    // The list's month is kept as text such as "2024/12/01", where a two-digit month moves the day
    // one place along.
    QTest::newRow("December: a two-digit month") << 12 << 2 << 31;
}

void TestListCommands::doubleClickOpensTheEditor()
{
    QFETCH(int, month);
    QFETCH(int, column);
    QFETCH(int, day);

    CommandFixture f;
    f.open(2024, month);
    ListCell *cell = f.row(day).cells()[std::size_t(column)];
    // A user's double click begins with a single one. That click highlights the row, and the
    // editor must still open once only.
    QTest::mouseClick(cell, Qt::LeftButton);
    QTest::mouseDClick(cell, Qt::LeftButton);
    QCOMPARE(f.editors.size(), 1);
    QCOMPARE(f.editors.first().year, 2024);
    QCOMPARE(f.editors.first().month, month);
    QCOMPARE(f.editors.first().day, day);
    // The wait cursor is up while the editor is being opened and gone by the time the command
    // returns; the next line checks the second half.
    QVERIFY(f.editors.first().waitCursor);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(f.state.ListSelectedRow, day);
}

void TestListCommands::newEntryForTheHighlightedDay()
{
    CommandFixture f;
    ListFrm *form = f.open(2024, 5);
    f.press(7);
    // Three ways to the same command: the menu item, the tool button and the shortcut. Each must
    // open the editor for the highlighted day, which makes three records.
    f.trigger("MNU_E_M");
    f.clickTool("make");
    form->activateWindow();
    // Shortcuts work in the active window only, so the key has to wait for the activation.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(f.editors.size(), 3);
    for (const Opened &opened : f.editors) {
        QCOMPARE(opened.year, 2024);
        QCOMPARE(opened.month, 5);
        QCOMPARE(opened.day, 7);
        QVERIFY(opened.waitCursor);
    }
}

void TestListCommands::newEntryWithoutAHighlightDoesNothing()
{
    // Opened for a month other than today's: no row is highlighted, and
    // the editor, which needs a date, is not opened for "day 0".
    CommandFixture f;
    f.open(2024, 5, QDate(2024, 6, 1));
    QCOMPARE(f.state.ListSelectedRow, 0);
    f.trigger("MNU_E_M");
    f.clickTool("make");
    QVERIFY(f.editors.isEmpty());
    // No message either, unlike Delete, which reports an empty day even when nothing is
    // highlighted.
    QVERIFY(f.messages.shown().isEmpty());
}

void TestListCommands::deleteWithoutEntriesTellsTheDay_data()
{
    // 0 means that the test presses no row. The expected text is built from this number, so
    // without a highlight it begins with "0日".
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<QString>("how");

    QTest::newRow("nothing highlighted, menu") << 0 << u"menu"_s;
    QTest::newRow("nothing highlighted, tool bar") << 0 << u"tool"_s;
    QTest::newRow("an empty day, Del key") << 7 << u"key"_s;
}

void TestListCommands::deleteWithoutEntriesTellsTheDay()
{
    QFETCH(int, highlighted);
    QFETCH(QString, how);

    CommandFixture f;
    // An entry on the 9th shows that Delete keeps to the highlighted day and does not go on to
    // other entries of the month.
    const int other = f.add(oneOff(u"2024/5/9"_s, u"他の日"_s));
    // Today is in June, so opening May highlights no row by itself.
    ListFrm *form = f.open(2024, 5, QDate(2024, 6, 1));
    if (highlighted)
        f.press(highlighted);
    if (how == u"menu"_s) {
        f.trigger("MNU_E_D");
    } else if (how == u"tool"_s) {
        f.clickTool("delete");
    } else {
        form->activateWindow();
        // The Del shortcut reaches the command only while the form is active.
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::keyClick(form, Qt::Key_Delete);
    }
    QCOMPARE(f.messages.shown().size(), 1);
    const ScriptedMessageBox::Shown &shown = f.messages.shown().first();
    // An information box with OK alone: there is nothing to decide, and the entry of the 9th stays
    // as it was.
    QCOMPARE(shown.icon, MessageBox::Icon::Information);
    QCOMPARE(shown.buttons, MessageBox::Buttons::Ok);
    QCOMPARE(shown.title, u"予定の削除"_s);
    QCOMPARE(shown.text, QString::number(highlighted) + u"日の予定がありません。"_s);
    QCOMPARE(f.state.table.at(other).dateKey, u"2024/5/9"_s);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestListCommands::deleteDeclinedStillRefillsAndHighlights()
{
    CommandFixture f;
    const int entry = f.add(oneOff(u"2024/5/10"_s, u"会議"_s, 13));
    ListFrm *form = f.open(2024, 5);
    f.press(10);
    // Meanwhile the row shows something the table no longer says: the
    // refill after the questions puts the table's text back.
    f.row(10).schedule()->setCaption(u"古い表示"_s);
    // One answer for the one entry of the day.
    f.messages.setNextAnswers({MessageBox::Answer::No});
    f.trigger("MNU_E_D");
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.shown().first().title, u"予定の削除"_s);
    QCOMPARE(f.messages.shown().first().buttons, MessageBox::Buttons::YesNo);
    QCOMPARE(f.state.table.at(entry).dateKey, u"2024/5/10"_s);
    // The table's text is back although nothing was deleted, so the refill does not depend on the
    // answer.
    QCOMPARE(f.scheduleText(10), u"会議"_s);
    QCOMPARE(f.highlightedRows(), QList<int>{10});
    QCOMPARE(f.state.ListSelectedRow, 10);
    QVERIFY(form->listPic()->isVisible());
    // The colours saved are those of the refilled row.
    f.press(11);
    QCOMPARE(f.row(10).schedule()->foreground(), LightMagenta);
    QCOMPARE(f.row(10).schedule()->background(), WeekdayTint);
}

void TestListCommands::deleteConfirmedRemovesAndHighlights()
{
    CommandFixture f;
    const int first = f.add(oneOff(u"2024/5/10"_s, u"会議"_s, 12));
    const int second = f.add(oneOff(u"2024/5/10"_s, u"歯医者"_s));
    f.open(2024, 5);
    f.press(10);
    // One question for each entry of the day, in table order: the first is deleted, the second
    // kept.
    f.messages.setNextAnswers({MessageBox::Answer::Yes, MessageBox::Answer::No});
    f.clickTool("delete");
    QCOMPARE(f.messages.shown().size(), 2);
    // A deleted entry leaves a free slot and does not move those behind it, so the index in second
    // is still good.
    QVERIFY(f.state.table.at(first).isFree());
    QCOMPARE(f.state.table.at(second).dateKey, u"2024/5/10"_s);
    QCOMPARE(f.scheduleText(10), u"歯医者"_s);
    // With one entry left, the row is one line high.
    QCOMPARE(f.height(10), f.line());
    QCOMPARE(f.highlightedRows(), QList<int>{10});
    // The holiday has gone: left, the row is a plain Friday again.
    f.press(11);
    QCOMPARE(f.row(10).schedule()->background(), WeekdayTint);
    QCOMPARE(f.row(10).date()->foreground(), Black);
}

void TestListCommands::deleteFindsRecurringEntriesAfterTheCalendarMoved()
{
    CommandFixture f;
    // The namespace has to be written out: the new variable is also called yearly and hides the
    // function within its own initialiser.
    const int yearly = f.add(TestEntries::yearly(u"9999/5/3"_s, u"記念日"_s));
    f.open(2024, 5);
    f.press(3);
    // The calendar drew another year meanwhile, rewriting the key.
    MonthResolver::resolve(f.state.table, u"2030/5/01"_s);
    // The list still shows May 2024 while the key now speaks of 2030. Comparing the key as the
    // calendar left it with the day 2024/5/3 would miss the entry.
    f.trigger("MNU_E_D");
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.shown().first().icon, MessageBox::Icon::Warning);
    QVERIFY(f.state.table.at(yearly).isFree());
    QCOMPARE(f.scheduleText(3), QString());
}

void TestListCommands::pagingAcrossYearEnds_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("command");
    // Compared as text. Paging writes the first day as "1", whereas opening the list writes "01",
    // as in secondOpeningRefillsTheSameWindow.
    QTest::addColumn<QString>("listMonth");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("days");

    QTest::newRow("previous from January")
        << 2024 << 1 << u"MNU_V_B"_s << u"2023/12/1"_s << u"2023年 12月"_s << 31;
    QTest::newRow("back from January") << 2024 << 1 << u"back"_s << u"2023/12/1"_s << u"2023年 12月"_s << 31;
    QTest::newRow("next from December")
        << 2024 << 12 << u"MNU_V_N"_s << u"2025/1/1"_s << u"2025年 1月"_s << 31;
    // February is reached in a leap year here, with 29 days, and in a common year in the next row,
    // with 28.
    QTest::newRow("next from January") << 2024 << 1 << u"next"_s << u"2024/2/1"_s << u"2024年 2月"_s << 29;
    QTest::newRow("previous from March")
        << 2023 << 3 << u"MNU_V_B"_s << u"2023/2/1"_s << u"2023年 2月"_s << 28;
    // Paging goes on past 2050, and in the last row back into 1950.
    QTest::newRow("beyond 2050") << 2050 << 12 << u"next"_s << u"2051/1/1"_s << u"2051年 1月"_s << 31;
    QTest::newRow("before 1951") << 1951 << 1 << u"back"_s << u"1950/12/1"_s << u"1950年 12月"_s << 31;
}

void TestListCommands::pagingAcrossYearEnds()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, command);
    QFETCH(QString, listMonth);
    QFETCH(QString, caption);
    QFETCH(int, days);

    CommandFixture f;
    // Cuts the "1" off the month's text and puts a 9 there: "2023/12/1" becomes "2023/12/9". The
    // entry lies in the month paged to, so it shows that the rows were filled again and not just
    // the caption.
    f.add(oneOff(listMonth.chopped(1) + u"9"_s, u"新しい月の予定"_s));
    ListFrm *form = f.open(year, month);
    // Names beginning with MNU are menu actions; the others are keys of tool buttons.
    if (command.startsWith(u"MNU"_s))
        f.trigger(command.toLatin1().constData());
    else
        f.clickTool(command.toLatin1().constData());
    QCOMPARE(f.state.ListMonth, listMonth);
    QCOMPARE(form->windowTitle(), caption);
    // The shared state and the form each hold the number of days, and both have to follow the
    // page.
    QCOMPARE(f.state.DaysInMonth, days);
    QCOMPARE(form->listedDays(), days);
    QCOMPARE(f.scheduleText(9), u"新しい月の予定"_s);
    QVERIFY(form->listPic()->isVisible());
    // The calendar keeps its month.
    QVERIFY(f.calendar.draws().isEmpty());
}

void TestListCommands::pagingKeepsTheSameDayHighlighted()
{
    CommandFixture f;
    // 15 June 2024 is a Saturday while 15 May is a Wednesday, so colours kept from May would show
    // below.
    f.add(oneOff(u"2024/6/15"_s, u"六月"_s, 10));
    ListFrm *form = f.open(2024, 5);
    f.press(15);
    f.trigger("MNU_V_N");
    QCOMPARE(form->windowTitle(), u"2024年 6月"_s);
    // The day number is carried over, not the date: the 15th of May becomes the 15th of June.
    QCOMPARE(f.state.ListSelectedRow, 15);
    QCOMPARE(f.highlightedRows(), QList<int>{15});
    // The next press leaves no row in highlight colours, and the 15th gets
    // June's colours back (a Saturday with a green entry).
    f.press(20);
    QCOMPARE(f.highlightedRows(), QList<int>{20});
    QCOMPARE(f.row(15).schedule()->background(), SaturdayTint);
    QCOMPARE(f.row(15).date()->foreground(), LightBlue);
    QCOMPARE(f.row(15).schedule()->foreground(), Green);
    // Delete now acts on the highlighted day of the new month.
    f.messages.setNextAnswers({MessageBox::Answer::No});
    f.trigger("MNU_E_D");
    // The 20th is empty, so the box says so. Had Delete still acted on the 15th, it would have
    // asked about that day's entry.
    QCOMPARE(f.messages.shown().last().text, u"20日の予定がありません。"_s);
}

void TestListCommands::pagingForgetsADayTheMonthLacks()
{
    CommandFixture f;
    ListFrm *form = f.open(2024, 1);
    f.press(31);
    f.trigger("MNU_V_N"); // February has no 31st
    QCOMPARE(form->listedDays(), 29);
    // 31 January has no counterpart in February 2024, so the selection falls back to 0 instead of
    // moving to the 29th.
    QCOMPARE(f.state.ListSelectedRow, 0);
    // Covers the 30th and 31st too, which February does not list but which still exist as rows.
    QVERIFY(f.highlightedRows().isEmpty());
    f.press(4);
    QCOMPARE(f.highlightedRows(), QList<int>{4});
    f.trigger("MNU_V_B"); // and back to January: no stale colours on the 31st
    f.press(5);
    // January lists the 31st again; a highlight that had stayed on the unlisted row would come
    // back into view here.
    QCOMPARE(f.highlightedRows(), QList<int>{5});
    QCOMPARE(f.row(31).schedule()->background(), WeekdayTint); // 31 January 2024, a Wednesday
}

void TestListCommands::jumpOptionsAndAboutOpenTheirWindows()
{
    CommandFixture f;
    f.open(2024, 5);
    f.trigger("MNU_V_J");
    // Comparing the whole record shows that one window was asked for, and once only.
    QCOMPARE(f.shown, QStringList{u"jump"_s});
    f.trigger("MNU_H_A");
    QCOMPARE(f.shown, (QStringList{u"jump"_s, u"about"_s}));

    // The options' opener marks them open and disables the calendar itself.
    f.trigger("MNU_V_O");
    QCOMPARE(f.shown.last(), u"options"_s);
}

void TestListCommands::itemsWithoutAWindowAreDisabled()
{
    ListFixture f; // no openers at all
    f.open(2024, 5);
    // The tool button "make" goes with its menu twin MNU_E_M, as both need the editor.
    for (const char *name : {"MNU_V_J", "MNU_V_O", "MNU_H_A", "MNU_E_M", "make"})
        QVERIFY2(!f.action(name)->isEnabled(), name);
    // The list carries out these commands without any opener, so they stay usable.
    for (const char *name : {"MNU_F_C", "MNU_F_X", "MNU_E_D", "MNU_V_B", "MNU_V_N", "delete", "back", "next"})
        QVERIFY2(f.action(name)->isEnabled(), name);

    CommandFixture withWindows;
    withWindows.open(2024, 5);
    for (const char *name : {"MNU_V_J", "MNU_V_O", "MNU_H_A", "MNU_E_M", "make"})
        QVERIFY2(withWindows.action(name)->isEnabled(), name);
}

void TestListCommands::listMovedByTheJumpDialog()
{
    CommandFixture f;
    f.add(oneOff(u"2030/7/20"_s, u"先の予定"_s));
    ListFrm *form = f.open(2024, 5);
    // Called through the interface, which is all that a caller outside the list is given.
    MonthListControl &control = f.list;
    control.showListMonth(u"2030/7/01"_s);
    // The month's text is kept exactly as it was handed over, with "01" for the day.
    QCOMPARE(f.state.ListMonth, u"2030/7/01"_s);
    QCOMPARE(f.state.DaysInMonth, 31);
    QCOMPARE(form->windowTitle(), u"2030年 7月"_s);
    QCOMPARE(f.scheduleText(20), u"先の予定"_s);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestListCommands::closeHandsTheCalendarBack()
{
    CommandFixture f;
    ListFrm *form = f.open(2024, 5);
    // The calendar is disabled for as long as the list is open; closing has to enable it again.
    QVERIFY(!f.calendar.isEnabled());
    // Turns null when the form is destroyed, which a plain pointer could not tell.
    QPointer<ListFrm> watched(form);
    // Drops what opening has logged, so the comparison below sees the steps of closing alone.
    f.log.clear();
    f.trigger("MNU_F_C");
    QVERIFY(!f.state.ListOpen);
    QCOMPARE(f.log, QStringList{u"zorder"_s});
    QVERIFY(f.calendar.isEnabled());
    QCOMPARE(f.list.form(), nullptr);
    // The owner forgets the form at once, but the window itself is destroyed later by the event
    // loop, so this check has to wait.
    QTRY_VERIFY(watched.isNull()); // unloaded

    // The window's close box does the same.
    form = f.open(2024, 5);
    f.log.clear();
    form->close();
    QVERIFY(!f.state.ListOpen);
    QCOMPARE(f.log, QStringList{u"zorder"_s});
}

void TestListCommands::reopeningStartsAfresh()
{
    CommandFixture f;
    f.open(2024, 5, QDate(2024, 5, 20));
    f.press(7);
    f.trigger("MNU_F_C");
    // Another month: nothing highlighted.
    ListFrm *form = f.open(2024, 6, QDate(2024, 5, 20));
    // Today is in May and the list shows June: neither the 7th pressed earlier nor the 20th may be
    // highlighted.
    QCOMPARE(f.state.ListSelectedRow, 0);
    QVERIFY(f.highlightedRows().isEmpty());
    QCOMPARE(form->scrollBar()->value(), 0);
    form->close();
    // Today's month: only today's row.
    f.open(2024, 5, QDate(2024, 5, 20));
    // The row pressed before the list was closed is forgotten, and today's takes its place.
    QCOMPARE(f.highlightedRows(), QList<int>{20});
    QCOMPARE(f.state.ListSelectedRow, 20);
}

void TestListCommands::secondOpeningRefillsTheSameWindow()
{
    CommandFixture f;
    ListFrm *form = f.open(2024, 5, QDate(2024, 5, 20));
    f.press(9);
    // Added after the rows were filled, so it can appear only if the second opening fills them
    // again.
    f.add(oneOff(u"2024/5/9"_s, u"後から"_s));
    // The list was not closed in between, so the same form must come back, not a second window.
    QCOMPARE(f.open(2024, 5, QDate(2024, 5, 20)), form);
    QCOMPARE(f.scheduleText(9), u"後から"_s);
    // Opening again selects today's row even though the user had pressed the 9th.
    QCOMPARE(f.highlightedRows(), QList<int>{20});
    // Left again, the 9th has its own colours, not the highlight.
    f.press(3);
    QCOMPARE(f.row(9).schedule()->background(), WeekdayTint);
    QCOMPARE(f.row(9).schedule()->foreground(), Black);

    // The calendar moved on to June: the same window lists June.
    QCOMPARE(f.open(2024, 6, QDate(2024, 5, 20)), form);
    // Opening an open list takes over the calendar's month, with its day written as "01".
    QCOMPARE(f.state.ListMonth, u"2024/6/01"_s);
    QCOMPARE(form->windowTitle(), u"2024年 6月"_s);
    QCOMPARE(form->listedDays(), 30);
    QVERIFY(f.state.ListOpen);
}

void TestListCommands::secondOpeningRestoresAMinimisedList_data()
{
    QTest::addColumn<int>("before"); // the state before it was minimised
    QTest::newRow("normal") << int(Qt::WindowNoState);
    QTest::newRow("maximised") << int(Qt::WindowMaximized);
}

void TestListCommands::secondOpeningRestoresAMinimisedList()
{
    QFETCH(int, before);

    CommandFixture f;
    ListFrm *form = f.open(2024, 5);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Both flags are set together, as a minimised window keeps its maximised flag. Restoring must
    // clear the minimised flag alone, or a maximised list would come back at normal size.
    form->setWindowState(Qt::WindowStates(before) | Qt::WindowMinimized);
    // The change of state may arrive through events, so the test waits for it instead of asking
    // once.
    QTRY_VERIFY(form->isMinimized());

    QCOMPARE(f.open(2024, 5), form);
    QTRY_VERIFY(!form->isMinimized());
    // Back as it was before, shown.
    QCOMPARE(form->windowState() & ~Qt::WindowActive, Qt::WindowStates(before));
    QVERIFY(form->isVisible());
}

void TestListCommands::exitAsksTheProgramToEnd()
{
    CommandFixture f;
    ListFrm *form = f.open(2024, 5);
    QSignalSpy exits(&f.list, &MonthList::exitRequested);
    bool hiddenFirst = false;
    // Looks at the form while the signal is being sent. A check after the command could not tell
    // whether the form was hidden before the signal or after it.
    connect(&f.list, &MonthList::exitRequested, this, [&] { hiddenFirst = !form->isVisible(); });
    f.trigger("MNU_F_X");
    QCOMPARE(exits.size(), 1);
    QVERIFY(hiddenFirst);
}

void TestListCommands::controlCallsWhileClosedDoNothing()
{
    CommandFixture f;
    MonthListControl &control = f.list;
    // No form exists, so each of the three calls has to return without touching one. They must not
    // open the list either, and the row asked for must not reach the state.
    control.FillMonthList();
    control.SelectListRow(5);
    control.showListMonth(u"2024/5/01"_s);
    QVERIFY(!f.state.ListOpen);
    QCOMPARE(f.state.ListSelectedRow, 0);
    QCOMPARE(f.list.form(), nullptr);
}

// Real windows, menus and mouse events are used, so the test needs a full widget application.
QTEST_MAIN(TestListCommands)
#include "tst_list_commands.moc"

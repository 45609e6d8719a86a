// The month list and the real schedule editor together: the editor opened
// from a row, and its save and delete shown in the list with the row
// highlighted again while the list stays open.
#include "ListFixture.h"

#include "editor/InputBoxFrm.h"
#include "editor/ScheduleEditor.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace TestEntries;

namespace {

struct EditorListFixture : ListFixture
{
    ScheduleEditor editor{state, calendar, messages, desktop};

    EditorListFixture()
    {
        WindowOpeners openers;
        openers.openScheduleEditor = [this](int year, int month, int day) {
            editor.OpenScheduleEditor(year, month, day);
        };
        list.setOpeners(openers);
        editor.setMonthList(&list);
    }

    InputBoxFrm *editorForm() const { return editor.form(); }
    void click(const char *name) const
    {
        QTest::mouseClick(editorForm()->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    }
    void type(const QString &text) const
    {
        auto *box = editorForm()->findChild<QPlainTextEdit *>(u"Text1"_s);
        box->setFocus();
        box->insertPlainText(text);
    }
};

} // namespace

class TestListWithEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveShowsInTheListAndHighlightsTheRowAgain();
    void deleteInTheEditorRefillsTheList();
};

void TestListWithEditor::saveShowsInTheListAndHighlightsTheRowAgain()
{
    EditorListFixture f;
    f.add(oneOff(u"2024/5/12"_s, u"前からの予定"_s, 12));
    ListFrm *form = f.open(2024, 5);
    f.press(13);
    QTest::mouseDClick(f.row(13).schedule(), Qt::LeftButton);
    QVERIFY(f.editorForm());
    QVERIFY(f.editorForm()->isVisible());
    f.type(u"会議"_s);
    f.click("Command1");
    QVERIFY(!f.editorForm()->isVisible());

    // The 12th, a red Sunday, marks the 13th before the new entry.
    QCOMPARE(f.scheduleText(13), u"振替休日\r\n会議"_s);
    QCOMPARE(f.state.ListSelectedRow, 13);
    QVERIFY(form->showsHighlight(13));
    // The list is still open: the calendar stays disabled and is not drawn.
    QVERIFY(f.state.ListOpen);
    QVERIFY(!f.calendar.isEnabled());
    QVERIFY(f.calendar.draws().isEmpty());
    QCOMPARE(f.scheduleText(12), u"前からの予定"_s);
}

void TestListWithEditor::deleteInTheEditorRefillsTheList()
{
    EditorListFixture f;
    f.add(oneOff(u"2024/5/8"_s, u"消す予定"_s));
    ListFrm *form = f.open(2024, 5);
    f.press(8);
    f.action("MNU_E_M")->trigger();
    QVERIFY(f.editorForm()->isVisible());
    f.click("Command3");
    QCOMPARE(f.scheduleText(8), QString());
    QVERIFY(form->showsHighlight(8));
    QCOMPARE(f.state.ListSelectedRow, 8);
}

QTEST_MAIN(TestListWithEditor)
#include "tst_list_with_editor.moc"

// The options dialog on the offscreen platform with doubles of the calendar
// and of the colour chooser: loading, the sample following every change,
// the "更新" rules, and what OK, Cancel and the close box keep.
#include "OptionWorld.h"

#include "platform/FontCatalog.h"
#include "platform/Units.h"

#include <QGroupBox>
#include <QMap>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The value does not fit a signed 32-bit literal, so it is cast and becomes negative, -2147483647.
// It names a system colour and holds no red, green and blue: colourOf() would turn it into (1, 0,
// 0), while the sample shows (0, 128, 128) for it.
constexpr qint32 Desktop = qint32(0x80000001u);
constexpr qint32 WindowBackground = qint32(0x80000005u);

// Packs a colour the way the settings store it, red lowest: rgb(10, 20, 30) is 10 + 5120 + 1966080
// = 1971210. Each part must stay within 0 to 255, or it spills into the next one.
qint32 rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

// The inverse of rgb(). The top byte is dropped, so it suits plain colours and not the system
// colour values above.
QColor colourOf(qint32 value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

// Cells of the sample by the column they stand in.
const QList<int> SundayCells{1, 8, 15};
// Cell n stands in column (n - 1) % 7 + 1, so 7, 14 and 21 share the seventh. The first number of
// each list is a heading cell.
const QList<int> SaturdayCells{7, 14, 21};
// Cell 0, the title, is in none of the three lists because it has a colour of its own.
const QList<int> WeekdayCells{2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20};

QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Values chosen so that a mix-up is seen: the two font groups differ in name, size, italic and
// bold, and the six cell colours run from 1 to 6 in the order of their buttons, which lets a test
// expect rgb(i + 1, i + 1, i + 1) at button i.
Settings customSettings()
{
    Settings s;
    s.FontName = u"DejaVu Serif"_s;
    s.FontSize = 10;
    s.FontItalic = true;
    s.FontBold = false;
    s.DayFontName = u"DejaVu Sans"_s;
    s.DayFontSize = 8;
    s.DayFontItalic = false;
    s.DayFontBold = true;
    s.CalendarBox = true;
    s.MonthIcon = false;
    s.ShowTitle = false;
    s.BottomView = true;
    s.CalendarBackColor = rgb(10, 20, 30);
    s.BoxColor = rgb(200, 100, 0);
    s.WeekdaysColor = rgb(1, 1, 1);
    s.SaturdayColor = rgb(2, 2, 2);
    s.SundayColor = rgb(3, 3, 3);
    s.YearColor = rgb(4, 4, 4);
    s.ShadowColor = rgb(5, 5, 5);
    s.CursorColor = rgb(6, 6, 6);
    return s;
}

} // namespace

// Each test makes its own OptionWorld, and so starts from fresh settings, log and doubles. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class TestOptionDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsFromTheSettings();
    void transparencySwitchOnlyWhereScreenIsRead_data();
    void transparencySwitchOnlyWhereScreenIsRead();
    void valuesTheListsLackAreShownAndKept();
    void nothingIsCutOrCovered();
    void nothingCrossesAFrameLine_data();
    void nothingCrossesAFrameLine();
    void saturdayPickRecoloursItsCells();
    void blackOrCancelChangesNoColour_data();
    void blackOrCancelChangesNoColour();
    void backgroundAndFrameButtonsSelectTheirOption();
    void frameSwitchAndOptionsMirror();
    void fontGroupSwitchRestoresStoredValues();
    void boxesSampleAndApplyAgree_data();
    void boxesSampleAndApplyAgree();
    void fontDefaults_data();
    void fontDefaults();
    void fontNamesAreFamilies_data();
    void fontNamesAreFamilies();
    void colourDefaultsSwitchTheFrameOn();
    void iconSwitchMovesTheSampleTitle();
    void applyEnabling_data();
    void applyEnabling();
    void startupAndBottomSwitchesLeaveApplyAsItWas();
    void cancelKeepsTheDialogAsLeft();
    void closeBoxUnloads();
};

void TestOptionDialog::loadsFromTheSettings()
{
    OptionWorld world;
    world.state.settings = customSettings();
    // An area that does not begin at (0, 0), so centring by size alone would give the wrong place.
    world.desktop.usableArea = QRect(100, 50, 800, 600);
    OptionFrm *form = world.open();
    const OptionControls &c = world.c();

    QCOMPARE(form->windowTitle(), u"オプション設定"_s);
    // Centred on the usable area: the window's outer place is set.
    QRect centred(QPoint(), form->size());
    // The centre of the area is (499, 349) in whole pixels. For a form of 427 x 284 this puts the
    // top left corner at (286, 208).
    centred.moveCenter(QRect(100, 50, 800, 600).center());
    QCOMPARE(form->pos(), centred.topLeft());
    // 6400 x 3900 units, one switch row (360) taller for the seventh switch.
    QCOMPARE(form->size(), QSize(427, 284));
    // Equal minimum and maximum mean that the user cannot resize the form.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(world.state.OptionsOpen);
    QVERIFY(!world.calendar.isEnabled());
    // The wait cursor must have been set during loading and be gone afterwards. Override cursors
    // stack, so one left behind would stay on the whole application.
    QVERIFY(world.waitCursorAtLoad);
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    QCOMPARE(c.tabStrip1->count(), 3);
    QCOMPARE(c.tabStrip1->tabText(0), u"表示"_s);
    QCOMPARE(c.tabStrip1->tabText(1), u"フォント"_s);
    QCOMPARE(c.tabStrip1->tabText(2), u"カラー"_s);
    QCOMPARE(c.tabStrip1->currentIndex(), 0);
    QVERIFY(c.panels[0]->isVisible());
    QVERIFY(!c.panels[1]->isVisible() && !c.panels[2]->isVisible());
    QCOMPARE(c.tabStrip2->tabText(0), u"年/月/曜日"_s);
    QCOMPARE(c.tabStrip2->tabText(1), u"日"_s);

    // The fonts in the system's order, then the sizes and the two answers.
    QCOMPARE(itemsOf(c.fontName), world.environment.fontFamilies);
    QCOMPARE(c.fontName->currentText(), u"DejaVu Serif"_s);
    // The stored size 10 is already listed, so nothing is added. A size outside 7 to 11 gets an
    // item of its own.
    QCOMPARE(itemsOf(c.fontSize), QStringList({u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s}));
    QCOMPARE(c.fontSize->currentText(), u"10"_s);
    QCOMPARE(itemsOf(c.fontItalic), QStringList({u"なし"_s, u"あり"_s}));
    QCOMPARE(c.fontItalic->currentText(), u"あり"_s);
    QCOMPARE(c.fontBold->currentText(), u"なし"_s);

    QVERIFY(world.check(2)->isChecked());
    QVERIFY(!world.check(3)->isChecked());
    QVERIFY(!world.check(4)->isChecked());
    QVERIFY(world.check(5)->isChecked());
    QCOMPARE(world.check(1)->text(), u"カレンダの透明化"_s);
    QCOMPARE(world.check(2)->text(), u"カレンダの枠を表示"_s);
    QCOMPARE(world.check(3)->text(), u"[前月][次月]アイコンの表示"_s);
    QCOMPARE(world.check(4)->text(), u"起動時にタイトル表示"_s);
    QCOMPARE(world.check(5)->text(), u"常に最下位に表示"_s);
    // The stored background is a plain colour and not the desktop's, which is why the
    // chosen-colour option is the one selected.
    QVERIFY(c.backgroundChosen->isChecked());
    QVERIFY(c.frameShown->isChecked());

    QCOMPARE(c.backgroundColor->colorValue(), rgb(10, 20, 30));
    QCOMPARE(c.frameColor->colorValue(), rgb(200, 100, 0));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(world.colorButton(i)->colorValue(), rgb(i + 1, i + 1, i + 1));

    // The sample as the calendar would look.
    OptionSample *sample = world.sample();
    // The sample has a fixed layout, with day 1 in cell 8 under Sunday, so day n is in cell n + 7.
    // It does not follow the real month, where 1 May 2024 is a Wednesday.
    QCOMPARE(sample->text(0)->text(), u"2024年 5月"_s);
    QCOMPARE(sample->text(1)->text(), u"日"_s);
    QCOMPARE(sample->text(7)->text(), u"土"_s);
    QCOMPARE(sample->text(8)->text(), u"1"_s);
    QCOMPARE(sample->text(21)->text(), u"14"_s);
    QCOMPARE(world.sampleText(0), colourOf(rgb(4, 4, 4)));
    for (int cell : SundayCells)
        QCOMPARE(world.sampleText(cell), colourOf(rgb(3, 3, 3)));
    for (int cell : SaturdayCells)
        QCOMPARE(world.sampleText(cell), colourOf(rgb(2, 2, 2)));
    for (int cell : WeekdayCells)
        QCOMPARE(world.sampleText(cell), colourOf(rgb(1, 1, 1)));
    for (int cell = 0; cell < OptionSample::CellCount; ++cell)
        QCOMPARE(world.sampleShadow(cell), colourOf(rgb(5, 5, 5)));
    QCOMPARE(sample->color(OptionSample::Cursor), colourOf(rgb(6, 6, 6)));
    QCOMPARE(sample->background(), colourOf(rgb(10, 20, 30)));
    QVERIFY(sample->hasFrame());
    QCOMPARE(sample->frameColor(), colourOf(rgb(200, 100, 0)));
    QVERIFY(!sample->iconsShown());
    // Cells 0 to 7, the title and the headings, use the first font group, and the days from cell 8
    // on use the second. Family and size are read from different labels, so that both text and
    // shadow are covered.
    for (int cell = 0; cell <= 7; ++cell) {
        QCOMPARE(sample->text(cell)->font().family(), u"DejaVu Serif"_s);
        QCOMPARE(sample->shadow(cell)->font().pointSize(), 10);
        QVERIFY(sample->text(cell)->font().italic());
    }
    for (int cell = 8; cell < OptionSample::CellCount; ++cell) {
        QCOMPARE(sample->shadow(cell)->font().family(), u"DejaVu Sans"_s);
        QCOMPARE(sample->text(cell)->font().pointSize(), 8);
        QVERIFY(sample->text(cell)->font().bold());
    }
    // Day 10 plays today: the mark 50 right of and 100 below its shadow.
    const QPoint shadow10 = sample->shadow(17)->pos();
    // The label's position is known in pixels, so it is taken back to units before the offset is
    // added, and the sum is rounded once.
    QCOMPARE(sample->todayMarkCentre(), QPoint(Units::toPixels(Units::toUnits(shadow10.x()) + 50),
                                               Units::toPixels(Units::toUnits(shadow10.y()) + 100)));

    QVERIFY(!form->sampleColorsChanged());
    // The apply button is enabled right after loading, although nothing has changed. Tests that
    // watch it become enabled therefore call applyNow() first.
    QVERIFY(world.update()->isEnabled());
    QCOMPARE(world.ok()->text(), u"&OK"_s);
    QCOMPARE(world.update()->text(), u"更新"_s);
    QCOMPARE(world.cancel()->text(), u"キャンセル"_s);
    QCOMPARE(c.fontDefaults->text(), u"標準設定"_s);
    QCOMPARE(c.colorDefaults->text(), u"標準設定"_s);
    QVERIFY(world.log.isEmpty()); // loading asks nothing of the calendar
}

void TestOptionDialog::transparencySwitchOnlyWhereScreenIsRead_data()
{
    QTest::addColumn<bool>("screenCanBeRead");
    QTest::addColumn<bool>("stored");

    QTest::newRow("readable, on") << true << true;
    QTest::newRow("readable, off") << true << false;
    // The row that matters most: a setting stored as on, where the screen cannot be read.
    QTest::newRow("unreadable, stored on") << false << true;
}

void TestOptionDialog::transparencySwitchOnlyWhereScreenIsRead()
{
    QFETCH(bool, screenCanBeRead);
    QFETCH(bool, stored);

    OptionWorld world;
    world.environment.screenCanBeRead = screenCanBeRead;
    world.state.settings.Transparency = stored;
    world.open();
    QCOMPARE(world.check(1)->isVisible(), screenCanBeRead);
    // The switch must be off as well as hidden, since OK stores its state whether or not the user
    // can see it.
    QCOMPARE(world.check(1)->isChecked(), screenCanBeRead && stored);

    world.click(world.ok());
    // For the unreadable row this means that OK turns the stored true into false.
    QCOMPARE(world.state.settings.Transparency, screenCanBeRead && stored);
    QCOMPARE(world.log.contains(u"copy desktop"_s), screenCanBeRead && stored);
}

void TestOptionDialog::valuesTheListsLackAreShownAndKept()
{
    OptionWorld world;
    // The default font is not among the installed ones here, and 14 is not
    // among the listed sizes.
    world.state.settings.FontSize = 14;
    world.state.settings.DayFontName = u"Gone Font"_s;
    world.open();
    const OptionControls &c = world.c();
    QCOMPARE(c.fontName->currentText(), u"ＭＳ 明朝"_s);
    QCOMPARE(c.fontSize->currentText(), u"14"_s);
    // The missing size is appended after the listed ones, so the usual items keep their order.
    QCOMPARE(itemsOf(c.fontSize), QStringList({u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s, u"14"_s}));
    QCOMPARE(world.sample()->font(OptionSample::FontGroup::TitleAndHeader).pointSize(), 14);

    // Through both groups and back nothing takes another value's place.
    world.showFontGroup(2);
    QCOMPARE(c.fontName->currentText(), u"Gone Font"_s);
    QCOMPARE(c.fontSize->currentText(), u"9"_s);
    world.showFontGroup(1);
    QCOMPARE(c.fontName->currentText(), u"ＭＳ 明朝"_s);
    QCOMPARE(c.fontSize->currentText(), u"14"_s);

    world.click(world.ok());
    // A font that is not installed is written back unchanged, so opening the dialog and pressing
    // OK does not lose it.
    QCOMPARE(world.state.settings.FontName, u"ＭＳ 明朝"_s);
    QCOMPARE(world.state.settings.FontSize, 14);
    QCOMPARE(world.state.settings.DayFontName, u"Gone Font"_s);
    QCOMPARE(world.state.settings.DayFontSize, 9);
}

void TestOptionDialog::nothingIsCutOrCovered()
{
    OptionWorld world;
    OptionFrm *form = world.open();
    for (int tab = 0; tab < 3; ++tab) {
        // Widgets on the other tabs are skipped as not visible, so every tab has to be brought up
        // in turn.
        world.showTab(tab);
        // Every control lies inside the one that holds it.
        for (QWidget *widget : form->findChildren<QWidget *>()) {
            // A combo box's popup container is its child in the object tree but opens as a window
            // of its own, so its geometry says nothing about the layout.
            if (!widget->isVisibleTo(form) || !widget->parentWidget() ||
                widget->inherits("QComboBoxPrivateContainer"))
                continue;
            // geometry() is in the parent's coordinates, so the parent's own rectangle is taken
            // from (0, 0).
            const QRect inside(QPoint(), widget->parentWidget()->size());
            QVERIFY2(inside.contains(widget->geometry()),
                     qPrintable(widget->objectName() + u" in "_s + widget->parentWidget()->objectName()));
        }
    }
    // Within a panel no two controls lie over each other, captions included.
    const OptionControls &c = world.c();
    // The casts give the list a single element type, which the loop over a braced list needs.
    for (QWidget *holder : {c.panels[0], c.picture3, static_cast<QWidget *>(c.dateColors),
                            static_cast<QWidget *>(c.background), static_cast<QWidget *>(c.frame)}) {
        // Direct children share one coordinate system. Deeper ones would overlap the parent that
        // holds them and fail the check for no reason.
        const QList<QWidget *> children = holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < children.size(); ++i) {
            // Starting at i + 1 compares each pair once and no widget with itself. Hidden controls
            // take part too, so a switch that is shown only at times must have room of its own.
            for (int j = i + 1; j < children.size(); ++j) {
                QVERIFY2(!children[i]->geometry().intersects(children[j]->geometry()),
                         qPrintable(children[i]->objectName() + u" / "_s + children[j]->objectName() +
                                    u" "_s + children[i]->property("text").toString()));
            }
        }
    }
    // Below the fifth switch the sixth stands at 120, 1800, inside the panel.
    QCOMPARE(c.holidays->pos(), QPoint(Units::toPixels(120), Units::toPixels(1800)));
    QVERIFY(QRect(QPoint(), c.panels[0]->size()).contains(c.holidays->geometry()));
}

void TestOptionDialog::nothingCrossesAFrameLine_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("表示") << 0;
    QTest::newRow("フォント") << 1;
    QTest::newRow("カラー") << 2;
}

void TestOptionDialog::nothingCrossesAFrameLine()
{
    QFETCH(int, tab);

    OptionWorld world;
    OptionFrm *form = world.open();
    world.showTab(tab);
    // Brings widgets with different parents into the form's coordinates, so that their rectangles
    // can be compared.
    const auto place = [form](const QWidget *widget) {
        return QRect(widget->mapTo(form, QPoint(0, 0)), widget->size());
    };
    const auto shown = [form](const QWidget *widget) {
        return widget->isVisibleTo(form) && !widget->inherits("QComboBoxPrivateContainer") &&
               !widget->inherits("QToolButton"); // a tab strip's scroll buttons, hidden
    };
    // A frame's line takes its outermost pixels; what it holds keeps a
    // pixel clear of it.
    const auto clearInside = [](const QRect &line) { return line.adjusted(2, 2, -2, -2); };

    // What a group box holds lies below its title and within its frame.
    for (QGroupBox *box : form->findChildren<QGroupBox *>()) {
        // Group boxes on the other tabs are left to their own data row.
        if (!box->isVisibleTo(form))
            continue;
        for (QWidget *child : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // contentsRect() leaves out the title and the frame, so a child inside it touches
            // neither.
            if (shown(child))
                QVERIFY2(box->contentsRect().contains(child->geometry()),
                         qPrintable(child->objectName() + u" "_s + child->property("text").toString() +
                                    u" crosses the line of "_s + box->title()));
        }
    }

    // What lies on a tab strip's page keeps clear of the page's edges.
    const OptionControls &c = world.c();
    const QRect page = place(form->findChild<QWidget *>(u"TabStrip1Page"_s));
    // The sample's frame stays on the page whichever tab is chosen, so it is checked together with
    // each panel's children.
    QList<QWidget *> onPage{c.sampleFrame};
    onPage << c.panels[std::size_t(tab)]->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const QRect innerPage = place(form->findChild<QWidget *>(u"TabStrip2Page"_s));
    for (QWidget *widget : onPage) {
        // The inner tab strip and its page are left out of this check. The page serves as the
        // boundary for the font controls below.
        if (!shown(widget) || widget == c.tabStrip2 || widget->objectName() == u"TabStrip2Page"_s)
            continue;
        QVERIFY2(clearInside(page).contains(place(widget)), qPrintable(widget->objectName()));
        // The font controls sit one level deeper, on the inner page, and must keep clear of that
        // page's line as well. With a margin of 2, a page covering pixels 0 to 99 leaves 2 to 97
        // for them.
        if (widget == c.picture3) {
            for (QWidget *control : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                QVERIFY2(clearInside(innerPage).contains(place(control)), qPrintable(control->objectName()));
        }
    }
}

void TestOptionDialog::saturdayPickRecoloursItsCells()
{
    OptionWorld world;
    OptionFrm *form = world.open();
    // Turns the apply button off, so that its state after the pick is due to the pick.
    world.applyNow();
    QVERIFY(!world.update()->isEnabled());
    // A copy, so it still holds the old values after the apply and can serve as the base for the
    // expected ones.
    const Settings before = world.state.settings;

    world.showTab(2);
    world.chooser.pick(QColor(10, 200, 30));
    world.click(world.colorButton(1));

    // The chooser must open on the colour the button shows, and be asked once.
    QCOMPARE(world.chooser.started, QList<QColor>{colourOf(before.SaturdayColor)});
    QCOMPARE(world.colorButton(1)->colorValue(), rgb(10, 200, 30));
    for (int cell : SaturdayCells)
        QCOMPARE(world.sampleText(cell), QColor(10, 200, 30));
    for (int cell : SundayCells)
        QCOMPARE(world.sampleText(cell), colourOf(before.SundayColor));
    for (int cell : WeekdayCells)
        QCOMPARE(world.sampleText(cell), colourOf(before.WeekdaysColor));
    QVERIFY(form->sampleColorsChanged());
    QVERIFY(world.update()->isEnabled());
    QCOMPARE(world.state.settings, before); // nothing applied yet

    // Forgets what the first apply logged, so the single draw below belongs to this one.
    world.log.clear();
    world.click(world.update());
    QVERIFY(!world.update()->isEnabled());
    QVERIFY(form->isVisible());
    // Comparing the whole structure shows that the Saturday colour changed and that no other
    // setting did.
    Settings expected = before;
    expected.SaturdayColor = rgb(10, 200, 30);
    QCOMPARE(world.state.settings, expected);
    QCOMPARE(world.log.filter(u"draw "_s), QStringList{u"draw 2024/5/01"_s});
}

void TestOptionDialog::blackOrCancelChangesNoColour_data()
{
    QTest::addColumn<bool>("black");
    QTest::newRow("cancel") << false;
    // Pure black has the value 0 and is treated like a cancelled chooser, so the stored colour
    // stays.
    QTest::newRow("pure black") << true;
}

void TestOptionDialog::blackOrCancelChangesNoColour()
{
    QFETCH(bool, black);

    OptionWorld world;
    // A plain colour makes the form load with the chosen-colour option selected. With the desktop
    // colour, clicking the background button would change the option and with it the sample's
    // background.
    world.state.settings.CalendarBackColor = rgb(9, 9, 9);
    OptionFrm *form = world.open();
    world.showTab(2);
    const OptionControls &c = world.c();
    QList<QAbstractButton *> buttons;
    for (int i = 0; i < 6; ++i)
        buttons << world.colorButton(i);
    buttons << c.backgroundColor << c.frameColor;
    for (QAbstractButton *button : buttons) {
        // The answer is prepared anew before each click, because the click is what makes the
        // dialog ask the chooser.
        if (black)
            world.chooser.pick(QColor(0, 0, 0));
        else
            world.chooser.cancel();
        world.click(button);
    }
    // Six cell colours plus background and frame. The count shows that each button did open the
    // chooser, so the unchanged values below are not the result of clicks that went nowhere.
    QCOMPARE(world.chooser.started.size(), 8);

    const Settings &s = world.state.settings;
    // In the order of the colour buttons, since the loop below compares by index.
    const std::array<qint32, 6> stored{s.WeekdaysColor, s.SaturdayColor, s.SundayColor,
                                       s.YearColor,     s.ShadowColor,   s.CursorColor};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(world.colorButton(i)->colorValue(), stored[std::size_t(i)]);
    QCOMPARE(c.backgroundColor->colorValue(), rgb(9, 9, 9));
    QCOMPARE(c.frameColor->colorValue(), s.BoxColor);
    QCOMPARE(world.sampleText(7), colourOf(s.SaturdayColor));
    QCOMPARE(world.sampleShadow(0), colourOf(s.ShadowColor));
    QCOMPARE(world.sample()->background(), colourOf(rgb(9, 9, 9)));
    QVERIFY(!form->sampleColorsChanged());

    world.click(world.ok());
    // The click on the frame button has switched the frame on, yet without a new colour OK does
    // not draw the month again.
    QVERIFY(world.log.filter(u"draw "_s).isEmpty());
}

void TestOptionDialog::backgroundAndFrameButtonsSelectTheirOption()
{
    OptionWorld world; // the desktop colour and no frame
    world.open();
    world.showTab(2);
    const OptionControls &c = world.c();
    QVERIFY(c.backgroundDesktop->isChecked());
    QVERIFY(c.frameHidden->isChecked());

    // A cancelled chooser leaves the option the button selected.
    world.chooser.cancel();
    world.click(c.backgroundColor);
    QVERIFY(c.backgroundChosen->isChecked());
    world.chooser.cancel();
    world.click(c.frameColor);
    QVERIFY(c.frameShown->isChecked());
    // The frame can be switched from the first tab and from the colour tab. Selecting it here must
    // tick the switch over there too.
    QVERIFY(world.check(2)->isChecked());
    QVERIFY(world.sample()->hasFrame());
    // Selecting an option is not a colour change. The flag rises further down, once the chooser
    // has returned a new colour.
    QVERIFY(!world.form()->sampleColorsChanged());

    world.chooser.pick(QColor(40, 50, 60));
    world.click(c.backgroundColor);
    QCOMPARE(world.sample()->background(), QColor(40, 50, 60));
    world.chooser.pick(QColor(70, 80, 90));
    world.click(c.frameColor);
    QCOMPARE(world.sample()->frameColor(), QColor(70, 80, 90));
    QVERIFY(world.form()->sampleColorsChanged());

    world.click(world.ok());
    QCOMPARE(world.state.settings.CalendarBackColor, rgb(40, 50, 60));
    QCOMPARE(world.state.settings.BoxColor, rgb(70, 80, 90));
    // The frame was switched on by its colour button alone, and OK stores that as well.
    QVERIFY(world.state.settings.CalendarBox);
}

void TestOptionDialog::frameSwitchAndOptionsMirror()
{
    OptionWorld world;
    world.open();
    const OptionControls &c = world.c();
    // From the switch to the options first, then from the options back to the switch, so that both
    // directions are covered.
    world.click(world.check(2));
    QVERIFY(c.frameShown->isChecked());
    QVERIFY(world.sample()->hasFrame());
    QCOMPARE(world.sample()->frameColor(), c.frameColor->faceColor());

    world.showTab(2);
    world.click(c.frameHidden);
    QVERIFY(!world.check(2)->isChecked());
    QVERIFY(!world.sample()->hasFrame());
    world.click(c.frameShown);
    QVERIFY(world.check(2)->isChecked());
    QVERIFY(world.sample()->hasFrame());

    // The background options: the chosen colour or the desktop's.
    world.click(c.backgroundChosen);
    QCOMPARE(world.sample()->background(), c.backgroundColor->faceColor());
    world.click(c.backgroundDesktop);
    // The system's desktop colour is shown as a fixed (0, 128, 128), whatever colour the
    // chosen-colour button holds.
    QCOMPARE(world.sample()->background(), QColor(0, 128, 128));
    QVERIFY(world.sample()->hasFrame());
}

void TestOptionDialog::fontGroupSwitchRestoresStoredValues()
{
    OptionWorld world;
    world.state.settings = customSettings();
    world.open();
    const OptionControls &c = world.c();
    world.showFontGroup(1);
    // From here on, stored values and boxes agree, and the picks that follow are left unapplied on
    // purpose.
    world.applyNow();
    OptionWorld::choose(c.fontName, u"Noto Sans CJK JP"_s);
    OptionWorld::choose(c.fontSize, u"11"_s);
    QVERIFY(world.update()->isEnabled());
    for (int cell = 0; cell <= 7; ++cell)
        QCOMPARE(world.sample()->shadow(cell)->font().family(), u"Noto Sans CJK JP"_s);
    QCOMPARE(world.sample()->text(8)->font().family(), u"DejaVu Sans"_s); // the days keep theirs

    // The boxes now load the stored day fonts, while the title in the sample still shows the pick
    // that was not applied.
    world.showFontGroup(2);
    QCOMPARE(c.fontName->currentText(), u"DejaVu Sans"_s);
    QCOMPARE(c.fontSize->currentText(), u"8"_s);
    QCOMPARE(c.fontItalic->currentText(), u"なし"_s);
    QCOMPARE(c.fontBold->currentText(), u"あり"_s);
    QCOMPARE(world.sample()->text(0)->font().family(), u"Noto Sans CJK JP"_s);

    // Coming back reads the stored values again, so the unapplied family and the size 11 are gone
    // from the boxes and from the sample.
    world.showFontGroup(1);
    QCOMPARE(c.fontName->currentText(), u"DejaVu Serif"_s);
    QCOMPARE(c.fontSize->currentText(), u"10"_s);
    for (int cell = 0; cell <= 7; ++cell) {
        QCOMPARE(world.sample()->text(cell)->font().family(), u"DejaVu Serif"_s);
        QCOMPARE(world.sample()->shadow(cell)->font().pointSize(), 10);
    }
}

void TestOptionDialog::boxesSampleAndApplyAgree_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<bool>("pressDefaults");

    // Both groups store the same values, so that the way back leaves each
    // box where the other group had put it.
    QTest::newRow("name, back from 日") << 1 << u"Combo1"_s << u"DejaVu Serif"_s << false;
    QTest::newRow("size, back from 日") << 1 << u"Combo2"_s << u"11"_s << false;
    QTest::newRow("italic, back from 日") << 1 << u"Combo3"_s << u"あり"_s << false;
    QTest::newRow("bold, back from 年/月/曜日") << 2 << u"Combo4"_s << u"あり"_s << false;
    // The defaults button is pressed after the round trip, when a box may already show the value
    // it is about to be given. The sample has to follow even then.
    QTest::newRow("size, back from 日, then 標準設定") << 1 << u"Combo2"_s << u"11"_s << true;
    QTest::newRow("size in 日, back, then 標準設定") << 2 << u"Combo2"_s << u"11"_s << true;
}

// No fixed result is expected after the round trip. The test reads the boxes and requires the
// sample and the stored settings to match them.
void TestOptionDialog::boxesSampleAndApplyAgree()
{
    QFETCH(int, group);
    QFETCH(QString, box);
    QFETCH(QString, picked);
    QFETCH(bool, pressDefaults);

    OptionWorld world;
    // A reference, so the checks at the end see what OK has stored.
    Settings &s = world.state.settings;
    s.FontName = s.DayFontName = u"DejaVu Sans"_s;
    s.FontSize = s.DayFontSize = 9;
    s.FontItalic = s.DayFontItalic = false;
    s.FontBold = s.DayFontBold = false;
    world.open();
    const OptionControls &c = world.c();
    world.showFontGroup(group);
    OptionWorld::choose(world.form()->findChild<QComboBox *>(box), picked);
    // 3 - group names the other group: 1 becomes 2 and 2 becomes 1.
    world.showFontGroup(3 - group);
    world.showFontGroup(group);
    if (pressDefaults)
        world.click(c.fontDefaults);

    // What the boxes show is what the sample shows.
    const auto fontGroup =
        group == 1 ? OptionSample::FontGroup::TitleAndHeader : OptionSample::FontGroup::Days;
    const QString name = c.fontName->currentText();
    const int size = c.fontSize->currentText().toInt();
    const bool italic = c.fontItalic->currentText() == u"あり"_s;
    const bool bold = c.fontBold->currentText() == u"あり"_s;
    const QFont shown = world.sample()->font(fontGroup);
    QCOMPARE(shown.family(), name);
    QCOMPARE(shown.pointSize(), size);
    QCOMPARE(shown.italic(), italic);
    QCOMPARE(shown.bold(), bold);
    // The cells of the group: 0 to 7 for title and headings, from 8 to the last cell for the days.
    const int first = group == 1 ? 0 : 8;
    const int last = group == 1 ? 7 : OptionSample::CellCount - 1;
    for (int cell = first; cell <= last; ++cell) {
        QCOMPARE(world.sample()->shadow(cell)->font().pointSize(), size);
        QCOMPARE(world.sample()->text(cell)->font().family(), name);
    }

    // And what OK stores.
    world.click(world.ok());
    QCOMPARE(group == 1 ? s.FontName : s.DayFontName, name);
    QCOMPARE(group == 1 ? s.FontSize : s.DayFontSize, size);
    QCOMPARE(group == 1 ? s.FontItalic : s.DayFontItalic, italic);
    QCOMPARE(group == 1 ? s.FontBold : s.DayFontBold, bold);
}

void TestOptionDialog::fontDefaults_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("preferredInstalled");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bold");

    QTest::newRow("年/月/曜日") << 1 << true << u"ＭＳ 明朝"_s << u"なし"_s;
    QTest::newRow("日, preferred font installed") << 2 << true << u"Comic Sans MS"_s << u"あり"_s;
    // Without the preferred font the days fall back to the same family as the title, but keep
    // their own default of bold.
    QTest::newRow("日, not installed") << 2 << false << u"ＭＳ 明朝"_s << u"あり"_s;
}

void TestOptionDialog::fontDefaults()
{
    QFETCH(int, group);
    QFETCH(bool, preferredInstalled);
    QFETCH(QString, name);
    QFETCH(QString, bold);

    OptionWorld world;
    // The stored sizes are 10 and 8, so the 9 expected below can come only from the defaults in
    // either group.
    world.state.settings = customSettings();
    if (preferredInstalled)
        world.environment.fontFamilies << u"Comic Sans MS"_s;
    world.open();
    const OptionControls &c = world.c();
    world.showFontGroup(group);
    // Disables the apply button, so that finding it enabled afterwards proves the defaults count
    // as a change.
    world.applyNow();
    world.click(c.fontDefaults);

    QCOMPARE(c.fontName->currentText(), name);
    QCOMPARE(c.fontSize->currentText(), u"9"_s);
    QCOMPARE(c.fontItalic->currentText(), u"なし"_s);
    QCOMPARE(c.fontBold->currentText(), bold);
    QVERIFY(world.update()->isEnabled());
    const QFont shown = world.sample()->font(group == 1 ? OptionSample::FontGroup::TitleAndHeader
                                                        : OptionSample::FontGroup::Days);
    QCOMPARE(shown.family(), name);
    QCOMPARE(shown.pointSize(), 9);
    QVERIFY(!shown.italic());
    QCOMPARE(shown.bold(), bold == u"あり"_s);
}

void TestOptionDialog::fontNamesAreFamilies_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("family");

    // C059 and Z003 come from two foundries here (the install script).
    QTest::newRow("picked from the list") << u"ＭＳ 明朝"_s << u"C059"_s << u"C059"_s;
    // An empty pick leaves the box as it was loaded, so this row tests the stored name on its own.
    QTest::newRow("stored with its foundry") << u"Z003 [urw]"_s << QString() << u"Z003"_s;
}

void TestOptionDialog::fontNamesAreFamilies()
{
    QFETCH(QString, stored);
    QFETCH(QString, picked);
    QFETCH(QString, family);

    OptionWorld world;
    // The real list of the system replaces the fixed one, so this test needs the fonts of its rows
    // to be installed.
    world.environment.fontFamilies = FontCatalog::installedFamilies();
    world.state.settings.FontName = stored;
    world.open();
    const OptionControls &c = world.c();
    const QStringList names = itemsOf(c.fontName);
    // The stored "Z003 [urw]" must be matched with the listed "Z003". Were it treated as a missing
    // font, it would be added as a further item.
    QCOMPARE(names.count(family), 1);
    for (const QString &name : names)
        QVERIFY2(!name.endsWith(u']'), qPrintable(name));

    world.showFontGroup(1);
    if (!picked.isEmpty())
        OptionWorld::choose(c.fontName, picked);
    QCOMPARE(c.fontName->currentText(), family);
    QCOMPARE(world.sample()->font(OptionSample::FontGroup::TitleAndHeader).family(), family);
    world.click(world.ok());
    // OK writes the plain family, so a foundry in the stored name disappears with the first apply.
    QCOMPARE(world.state.settings.FontName, family);
}

void TestOptionDialog::colourDefaultsSwitchTheFrameOn()
{
    OptionWorld world;
    Settings custom = customSettings();
    // Stored as off, so the frame seen after the click is the work of the defaults button.
    custom.CalendarBox = false;
    world.state.settings = custom;
    OptionFrm *form = world.open();
    world.showTab(2);
    const OptionControls &c = world.c();
    QVERIFY(c.frameHidden->isChecked());
    world.applyNow();
    world.click(c.colorDefaults);

    // The defaults of the settings store, from its table.
    const std::array<qint32, 6> defaults{16777215, 16750080, 255, 16777215, 4605510, 13172580};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(world.colorButton(i)->colorValue(), defaults[std::size_t(i)]);
    // The defaults select the chosen-colour option even though the colour they put on its button
    // is the desktop's.
    QVERIFY(c.backgroundChosen->isChecked());
    QCOMPARE(c.backgroundColor->colorValue(), Desktop);
    QVERIFY(c.frameShown->isChecked());
    QVERIFY(world.check(2)->isChecked());
    QCOMPARE(c.frameColor->colorValue(), WindowBackground);
    QVERIFY(world.sample()->hasFrame());
    QCOMPARE(world.sample()->background(), QColor(0, 128, 128));
    QCOMPARE(world.sampleText(7), QColor(0, 150, 255));
    QCOMPARE(world.sampleText(1), QColor(255, 0, 0));
    QCOMPARE(world.sampleShadow(12), QColor(70, 70, 70));
    QVERIFY(form->sampleColorsChanged());
    QVERIFY(world.update()->isEnabled());

    world.click(world.ok());
    const Settings &s = world.state.settings;
    QCOMPARE(s.WeekdaysColor, 16777215);
    QCOMPARE(s.SaturdayColor, 16750080);
    QCOMPARE(s.SundayColor, 255);
    QCOMPARE(s.YearColor, 16777215);
    QCOMPARE(s.ShadowColor, 4605510);
    QCOMPARE(s.CursorColor, 13172580);
    // The system colour values are stored as they are and not as the colours they stand for on the
    // screen.
    QCOMPARE(s.CalendarBackColor, Desktop);
    QCOMPARE(s.BoxColor, WindowBackground);
    QVERIFY(s.CalendarBox);
}

void TestOptionDialog::iconSwitchMovesTheSampleTitle()
{
    OptionWorld world;
    world.open();
    OptionSample *sample = world.sample();
    QLabel *icon0 = sample->findChild<QLabel *>(u"Image1_0"_s);
    QLabel *icon1 = sample->findChild<QLabel *>(u"Image1_1"_s);
    QVERIFY(icon0->isVisible() && icon1->isVisible());
    // Rounded from units at 15 to a pixel: 150 gives 10 and 50 gives 3. Text and shadow are 16
    // units apart, which comes out as one pixel here.
    QCOMPARE(sample->shadow(0)->pos(), QPoint(10, 3)); // 150, 50 units
    QCOMPARE(sample->text(0)->pos(), QPoint(9, 2));    // 134, 34

    world.click(world.check(3));
    QVERIFY(!icon0->isVisible() && !icon1->isVisible());
    // With the icons gone the title moves right, and its text and shadow must keep their distance
    // of one pixel.
    QCOMPARE(sample->shadow(0)->pos(), QPoint(27, 3)); // 400, 50
    QCOMPARE(sample->text(0)->pos(), QPoint(26, 2));   // 384, 34

    world.click(world.ok());
    QVERIFY(!world.state.settings.MonthIcon);
    QVERIFY(world.log.contains(u"icons hidden"_s));
}

void TestOptionDialog::applyEnabling_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("enables");

    QTest::newRow("transparency switch") << u"check1"_s << true;
    QTest::newRow("frame switch") << u"check2"_s << true;
    QTest::newRow("icon switch") << u"check3"_s << true;
    QTest::newRow("a font box") << u"fontBox"_s << true;
    QTest::newRow("font group that differs") << u"groupDiffers"_s << true;
    // Switching groups refills the boxes, but equal values are no change, so the apply button
    // stays off.
    QTest::newRow("font group that is the same") << u"groupSame"_s << false;
    // Clicking a colour button is enough to enable the apply button, even when the chooser is
    // cancelled and the colour stays the same.
    QTest::newRow("a colour, cancelled") << u"colour"_s << true;
    QTest::newRow("background option") << u"option1"_s << true;
    QTest::newRow("desktop colour option") << u"option2"_s << true;
    QTest::newRow("frame option") << u"option3"_s << true;
    QTest::newRow("font defaults") << u"fontDefaults"_s << true;
    QTest::newRow("colour defaults") << u"colourDefaults"_s << true;
    QTest::newRow("another tab") << u"tab"_s << false;
}

void TestOptionDialog::applyEnabling()
{
    QFETCH(QString, action);
    QFETCH(bool, enables);

    // What brings the dialog where the action changes something, and the
    // action itself.
    struct Step
    {
        std::function<void(OptionWorld &)> prepare;
        std::function<void(OptionWorld &)> act;
    };
    const auto none = [](OptionWorld &) {};
    const QMap<QString, Step> steps{
        {u"check1"_s, {none, [](OptionWorld &w) { w.click(w.check(1)); }}},
        {u"check2"_s, {none, [](OptionWorld &w) { w.click(w.check(2)); }}},
        {u"check3"_s, {none, [](OptionWorld &w) { w.click(w.check(3)); }}},
        {u"fontBox"_s,
         {[](OptionWorld &w) { w.showFontGroup(1); },
          [](OptionWorld &w) { OptionWorld::choose(w.c().fontItalic, u"あり"_s); }}},
        {u"groupDiffers"_s,
         {[](OptionWorld &w) { w.showFontGroup(1); }, [](OptionWorld &w) { w.showFontGroup(2); }}},
        {u"groupSame"_s,
         {[](OptionWorld &w) { w.showFontGroup(1); }, [](OptionWorld &w) { w.showFontGroup(2); }}},
        {u"colour"_s,
         {[](OptionWorld &w) { w.showTab(2); },
          [](OptionWorld &w) {
              w.chooser.cancel();
              w.click(w.colorButton(4));
          }}},
        {u"option1"_s,
         {[](OptionWorld &w) { w.showTab(2); }, [](OptionWorld &w) { w.click(w.c().backgroundChosen); }}},
        {u"option2"_s,
         {[](OptionWorld &w) {
              // The desktop option is the one selected at first, so the other is selected
              // beforehand to make the later click a real change.
              w.showTab(2);
              w.click(w.c().backgroundChosen);
          },
          [](OptionWorld &w) { w.click(w.c().backgroundDesktop); }}},
        {u"option3"_s,
         {[](OptionWorld &w) { w.showTab(2); }, [](OptionWorld &w) { w.click(w.c().frameShown); }}},
        {u"fontDefaults"_s,
         {[](OptionWorld &w) { w.showFontGroup(2); }, [](OptionWorld &w) { w.click(w.c().fontDefaults); }}},
        {u"colourDefaults"_s,
         {[](OptionWorld &w) { w.showTab(2); }, [](OptionWorld &w) { w.click(w.c().colorDefaults); }}},
        {u"tab"_s, {none, [](OptionWorld &w) { w.showTab(2); }}},
    };
    // A row without a step would otherwise yield an empty Step, and calling its empty function
    // throws.
    QVERIFY(steps.contains(action));

    OptionWorld world; // the desktop colour, no frame, the default fonts
    // Set before open(), because the form reads the settings when it loads. By default the groups
    // differ in bold alone, so clearing that for the days makes them equal.
    if (action == u"groupDiffers"_s)
        world.state.settings.DayFontSize = 11;
    else if (action == u"groupSame"_s)
        world.state.settings.DayFontBold = false; // both groups alike
    world.open();
    steps[action].prepare(world);
    world.applyNow();
    QVERIFY(!world.update()->isEnabled());

    steps[action].act(world);
    QCOMPARE(world.update()->isEnabled(), enables);
}

void TestOptionDialog::startupAndBottomSwitchesLeaveApplyAsItWas()
{
    OptionWorld world;
    world.open();
    world.applyNow();
    world.click(world.check(4));
    world.click(world.check(5));
    QVERIFY(!world.update()->isEnabled());

    // OK stores both switches although the apply button was off, so a disabled button does not
    // mean that there is nothing to store.
    world.click(world.ok());
    QVERIFY(!world.state.settings.ShowTitle);
    QVERIFY(world.state.settings.BottomView);
    QVERIFY(!world.form()->isVisible());
}

void TestOptionDialog::cancelKeepsTheDialogAsLeft()
{
    OptionWorld world;
    OptionFrm *form = world.open();
    // Copied while the dialog is open, to show that neither the pick nor the cancel touches the
    // settings.
    const Settings before = world.state.settings;
    world.showTab(2);
    world.chooser.pick(QColor(1, 100, 200));
    world.click(world.colorButton(0));
    world.click(world.cancel());

    QVERIFY(!form->isVisible());
    QVERIFY(!world.state.OptionsOpen);
    // Cancel hands the window order back to the calendar and asks nothing else of it, in
    // particular no drawing.
    QCOMPARE(world.log, QStringList{u"zorder"_s});
    QVERIFY(world.calendar.isEnabled());
    QCOMPARE(world.state.settings, before);

    // Reopened, it is the same dialog with the colour still on its button.
    world.state.settings.WeekdaysColor = rgb(7, 7, 7); // a change made elsewhere is not read again
    // The same pointer as before: cancelling hides the form and does not destroy it, so its tab,
    // colours and changed flag survive.
    QCOMPARE(world.open(), form);
    QVERIFY(world.state.OptionsOpen);
    QVERIFY(!world.calendar.isEnabled());
    QCOMPARE(world.c().tabStrip1->currentIndex(), 2);
    QCOMPARE(world.colorButton(0)->colorValue(), rgb(1, 100, 200));
    QCOMPARE(world.sampleText(2), QColor(1, 100, 200));
    QVERIFY(form->sampleColorsChanged());

    world.log.clear();
    world.click(world.ok());
    // The colour kept on the button wins over the value written to the settings in between, since
    // OK stores what the form shows.
    QCOMPARE(world.state.settings.WeekdaysColor, rgb(1, 100, 200));
    QCOMPARE(world.log.filter(u"draw "_s).size(), 1);
    QCOMPARE(world.log.last(), u"zorder"_s); // handed back after the apply
    QVERIFY(!world.state.OptionsOpen);
}

void TestOptionDialog::closeBoxUnloads()
{
    OptionWorld world;
    OptionFrm *form = world.open();
    world.showTab(2);
    world.chooser.pick(QColor(1, 100, 200));
    world.click(world.colorButton(0));
    // Unlike the cancel button, closing the window discards the form together with the colour that
    // was not applied.
    form->close();

    QVERIFY(!world.state.OptionsOpen);
    QCOMPARE(world.log, QStringList{u"zorder"_s});
    // The form goes away a little later than close() returns. After this wait the old pointer must
    // not be used, which is why form is assigned again below.
    QVERIFY(world.waitUntilUnloaded());
    // Settings() gives the default values, which this world still has because nothing was applied.
    QCOMPARE(world.state.settings.WeekdaysColor, Settings().WeekdaysColor);

    // The next opening reads the settings again.
    world.state.settings.WeekdaysColor = rgb(7, 7, 7);
    form = world.open();
    QCOMPARE(world.c().tabStrip1->currentIndex(), 0);
    QCOMPARE(world.colorButton(0)->colorValue(), rgb(7, 7, 7));
    QVERIFY(!form->sampleColorsChanged());
}

// The tests need widgets, so QTEST_MAIN creates the application object before it runs them. The
// moc file below is needed for the Q_OBJECT class defined in this source file.
QTEST_MAIN(TestOptionDialog)
#include "tst_option_dialog.moc"

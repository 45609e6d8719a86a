// The editor's form as it shows on screen: every tab of the tab strip at
// once, as a screen reader finds them, and every control of the colour and
// alarm rows whole, none covering another.

#include "EditorFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QStyleOptionComboBox>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *accessibleStrip(QWidget *strip)
{
    return QAccessible::queryAccessibleInterface(strip);
}

struct ShownTab
{
    int index; // 0..4
    QString name;
    QRect rect; // global
    bool selected;
};

QList<ShownTab> shownTabs(QWidget *strip)
{
    QList<ShownTab> tabs;
    QAccessibleInterface *list = accessibleStrip(strip);
    for (int i = 0; list && i < list->childCount(); ++i) {
        QAccessibleInterface *tab = list->child(i);
        if (tab && tab->role() == QAccessible::PageTab)
            tabs << ShownTab{i, tab->text(QAccessible::Name), tab->rect(), bool(tab->state().selected)};
    }
    return tabs;
}

// Every tab inside the strip and the form, wide enough for its caption,
// clear of the others and of the text box; at most two rows, the tabs in
// their order along each row and from row to row, and the selected tab in
// the row next to the page. Empty when all holds, else what failed.
QString tabsFailure(const EditorFixture &f, const QStringList &captions)
{
    QWidget *strip = f.control<QWidget>("TabStrip1");
    const QList<ShownTab> tabs = shownTabs(strip);
    if (tabs.size() != captions.size())
        return u"%1 page tabs"_s.arg(tabs.size());
    const QRect stripArea(strip->mapToGlobal(QPoint()), strip->size());
    const QRect formArea(f.form()->mapToGlobal(QPoint()), f.form()->size());
    const int textTop = f.text()->mapToGlobal(QPoint()).y();
    const QFontMetrics metrics(strip->font());
    int frontBottom = 0;
    for (const ShownTab &tab : tabs)
        frontBottom = std::max(frontBottom, tab.rect.bottom());
    QList<int> rowTops;
    for (const ShownTab &tab : tabs) {
        const QString which = u"tab %1: "_s.arg(tab.index + 1);
        if (tab.name != captions.at(tab.index))
            return which + u"named "_s + tab.name;
        if (!stripArea.contains(tab.rect) || !formArea.contains(tab.rect))
            return which + u"outside the strip"_s;
        if (tab.rect.width() < metrics.horizontalAdvance(tab.name) + 4)
            return which + u"narrower than its caption"_s;
        if (tab.rect.bottom() >= textTop)
            return which + u"reaches the text box"_s;
        for (const ShownTab &other : tabs) {
            if (other.index != tab.index && other.rect.intersects(tab.rect))
                return which + u"overlaps tab %1"_s.arg(other.index + 1);
        }
        if (tab.selected && tab.rect.bottom() != frontBottom)
            return which + u"selected but not next to the page"_s;
        if (!rowTops.contains(tab.rect.top()))
            rowTops << tab.rect.top();
    }
    if (rowTops.size() > 2)
        return u"%1 rows"_s.arg(rowTops.size());
    // In order: each row holds consecutive tabs from left to right.
    QList<ShownTab> byPlace = tabs;
    std::sort(byPlace.begin(), byPlace.end(), [](const ShownTab &a, const ShownTab &b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    for (int i = 1; i < byPlace.size(); ++i) {
        if (byPlace.at(i).rect.top() == byPlace.at(i - 1).rect.top() &&
            byPlace.at(i).index != byPlace.at(i - 1).index + 1)
            return u"tab %1 follows tab %2 in its row"_s.arg(byPlace.at(i).index + 1)
                .arg(byPlace.at(i - 1).index + 1);
    }
    return QString();
}

// Columns of an image holding at least one pixel darker than the threshold.
QList<int> inkColumns(const QImage &image, const QRect &area, int threshold = 110)
{
    QList<int> columns;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < threshold) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

QImage grabbed(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestEditorLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void allTabsShowAtOnce_data();
    void allTabsShowAtOnce();
    void pressingATabByAccessibilityKeepsTheText();
    void keysWalkTheTabsInTheirOrder();
    void rowsOfControlsAreWhole_data();
    void rowsOfControlsAreWhole();
    void colonShowsBetweenTheBoxes();
    void colorBoxShowsItsCaption();
};

void TestEditorLayout::initTestCase()
{
    QAccessible::setActive(true);
}

void TestEditorLayout::allTabsShowAtOnce_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("20 December 2028, the longest captions")
        << QDate(2028, 12, 20)
        << QStringList{u"2028年12月20日(水)"_s, u"毎年12月20日"_s, u"毎年12月第3水曜日"_s, u"毎月20日"_s,
                       u"毎月第3水曜日"_s};
    QTest::newRow("1 May 2024, short captions")
        << QDate(2024, 5, 1)
        << QStringList{u"2024年5月1日(水)"_s, u"毎年5月1日"_s, u"毎年5月第1水曜日"_s, u"毎月1日"_s,
                       u"毎月第1水曜日"_s};
}

void TestEditorLayout::allTabsShowAtOnce()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, captions);
    EditorFixture f;
    f.open(date.year(), date.month(), date.day());
    QWidget *strip = f.control<QWidget>("TabStrip1");
    QVERIFY(strip);
    QAccessibleInterface *list = accessibleStrip(strip);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::PageTabList);

    QString failure = tabsFailure(f, captions);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // Each tab chosen with the mouse where it shows: it becomes the selected
    // tab, its row moves next to the page, and everything else holds.
    for (const int tab : {5, 2, 4, 1, 3}) {
        const QRect place = list->child(tab - 1)->rect();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->mapFromGlobal(place.center()));
        QCOMPARE(f.form()->selectedTab(), tab);
        QVERIFY(list->child(tab - 1)->state().selected);
        failure = tabsFailure(f, captions);
        QVERIFY2(failure.isEmpty(), qPrintable(u"after choosing tab %1: "_s.arg(tab) + failure));
    }
}

void TestEditorLayout::pressingATabByAccessibilityKeepsTheText()
{
    // A screen reader's press on a tab is the user's choice: what was typed
    // into the tab left is kept, as a click would keep it.
    EditorFixture f;
    f.open(2024, 5, 12);
    f.type(u"会議"_s);
    QAccessibleInterface *list = accessibleStrip(f.control<QWidget>("TabStrip1"));
    QAccessibleActionInterface *press = list->child(2)->actionInterface();
    QVERIFY(press);
    QVERIFY(press->actionNames().contains(QAccessibleActionInterface::pressAction()));
    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(f.form()->selectedTab(), 3);
    QVERIFY(f.text()->toPlainText().isEmpty());

    f.clickTab(1);
    QCOMPARE(f.text()->toPlainText(), u"会議"_s);
}

void TestEditorLayout::keysWalkTheTabsInTheirOrder()
{
    // From row to row as along one: the order of the tabs, not of the places.
    EditorFixture f;
    f.open(2028, 12, 20);
    QAccessibleInterface *list = accessibleStrip(f.tabs());
    QList<int> walked;
    const auto press = [&](Qt::Key key) {
        f.tabs()->setFocus(); // the tab switch hands the focus to the text box
        QTest::keyClick(f.tabs(), key);
        walked << f.form()->selectedTab();
    };
    for (const Qt::Key key :
         {Qt::Key_End, Qt::Key_Left, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Home,
          Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right})
        press(key);
    QCOMPARE(walked, (QList<int>{5, 4, 3, 2, 1, 1, 1, 2, 3, 4, 5, 5}));

    f.tabs()->setFocus();
    QCOMPARE(list->focusChild(), list->child(4));
    QVERIFY(list->child(4)->state().focused);
    QVERIFY(!list->child(3)->state().selected);
}

void TestEditorLayout::rowsOfControlsAreWhole_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QStringList>("controls");
    QTest::newRow("colour row") << u"Picture2"_s << QStringList{u"Label1"_s, u"ImageCombo1"_s};
    QTest::newRow("alarm row") << u"Picture1"_s
                               << QStringList{u"Label2"_s, u"Combo2"_s, u"Label3"_s, u"Combo3"_s,
                                              u"Command4"_s};
}

void TestEditorLayout::rowsOfControlsAreWhole()
{
    QFETCH(QString, panel);
    QFETCH(QStringList, controls);
    EditorFixture f;
    f.open(2024, 5, 12); // tab 1: the alarm row shows
    QWidget *row = f.control<QWidget>(qPrintable(panel));
    QVERIFY(row && row->isVisible());

    // The two rows, the text box and the buttons beside and below them are
    // clear of each other and inside the form.
    QList<QWidget *> formControls;
    for (const char *name : {"Text1", "Picture1", "Picture2", "Command3", "Command1", "Command2"})
        formControls << f.control<QWidget>(name);
    for (QWidget *other : formControls) {
        QVERIFY2(f.form()->rect().contains(other->geometry()), qPrintable(other->objectName()));
        if (other != row) {
            QVERIFY2(!other->geometry().intersects(row->geometry()),
                     qPrintable(panel + u" and "_s + other->objectName()));
        }
    }

    const QFontMetrics metrics(row->font());
    for (const QString &name : controls) {
        QWidget *control = row->findChild<QWidget *>(name);
        QVERIFY2(control && control->isVisible(), qPrintable(name));
        QVERIFY2(row->rect().contains(control->geometry()), qPrintable(name + u" leaves its row"_s));
        for (const QString &otherName : controls) {
            const QWidget *other = row->findChild<QWidget *>(otherName);
            if (other != control) {
                QVERIFY2(!other->geometry().intersects(control->geometry()),
                         qPrintable(name + u" and "_s + otherName + u" overlap"_s));
            }
        }
        // Each control wide enough for what it shows.
        if (auto *button = qobject_cast<QPushButton *>(control)) {
            const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            QVERIFY2(button->width() >= metrics.horizontalAdvance(button->text()) + 2 * margin,
                     qPrintable(name));
        } else if (auto *box = qobject_cast<QComboBox *>(control); box && box->isEditable()) {
            // The widest value in range, whole in the box.
            box->setEditText(box == f.hour() ? u"23"_s : u"59"_s);
            const QImage shown = grabbed(box->lineEdit());
            const QList<int> ink = inkColumns(shown, shown.rect());
            QVERIFY2(ink.size() > 4 && ink.last() < shown.width() - 1,
                     qPrintable(name + u" cuts its value"_s));
        } else if (auto *label = qobject_cast<QLabel *>(control)) {
            const QList<int> ink = inkColumns(grabbed(label), label->rect());
            QVERIFY2(!ink.isEmpty(), qPrintable(name + u" shows nothing"_s));
            QVERIFY2(ink.first() > 0 || label->width() >= metrics.horizontalAdvance(label->text()),
                     qPrintable(name + u" is cut on the left"_s));
            QVERIFY2(ink.last() < label->width() - 1 ||
                         label->width() >= metrics.horizontalAdvance(label->text()),
                     qPrintable(name + u" is cut on the right"_s));
        }
    }
}

void TestEditorLayout::colonShowsBetweenTheBoxes()
{
    // The colon's dots, as drawn in the alarm row, lie between the hour and
    // minute boxes, neither of which covers them.
    EditorFixture f;
    f.open(2024, 5, 12);
    QWidget *row = f.control<QWidget>("Picture1");
    const QLabel *colon = f.control<QLabel>("Label3");
    const QImage alone = grabbed(const_cast<QLabel *>(colon));
    const QList<int> ink = inkColumns(alone, alone.rect());
    QVERIFY(!ink.isEmpty());
    const int inkLeft = colon->x() + ink.first();
    const int inkRight = colon->x() + ink.last();
    QVERIFY2(inkLeft > f.hour()->geometry().right(), "the hour box covers the colon");
    QVERIFY2(inkRight < f.minute()->geometry().left(), "the minute box covers the colon");

    // And the row shows them there.
    const QImage shown = grabbed(row);
    const QRect between(f.hour()->geometry().right() + 1, colon->y(),
                        f.minute()->geometry().left() - f.hour()->geometry().right() - 1, colon->height());
    QCOMPARE(inkColumns(shown, between).size(), ink.size());
}

void TestEditorLayout::colorBoxShowsItsCaption()
{
    // The closed box shows the chosen item's swatch and, beside it, its
    // caption, for every item.
    EditorFixture f;
    f.open(2024, 5, 12);
    QComboBox *colors = f.colors();
    const QFontMetrics metrics(colors->font());
    QStyleOptionComboBox option;
    option.initFrom(colors);
    option.editable = false;
    option.frame = true;
    const QRect field =
        colors->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, colors);
    for (int i = 0; i < colors->count(); ++i) {
        QVERIFY2(field.width() >=
                     colors->iconSize().width() + 4 + metrics.horizontalAdvance(colors->itemText(i)),
                 qPrintable(colors->itemText(i)));
    }

    f.chooseColor(5); // 赤
    const QImage shown = grabbed(colors);
    int swatchRight = -1;
    for (int x = 0; x < shown.width(); ++x) {
        for (int y = 0; y < shown.height(); ++y) {
            if (shown.pixel(x, y) == qRgb(255, 0, 0))
                swatchRight = x;
        }
    }
    QVERIFY2(swatchRight >= 0, "no swatch");
    const QRect beside(swatchRight + 2, field.top(), field.right() - swatchRight - 1, field.height());
    QVERIFY2(beside.width() > 0, "no room beside the swatch");
    const QList<int> caption = inkColumns(shown, beside);
    QVERIFY2(caption.size() >= metrics.horizontalAdvance(u"赤"_s) / 2, "the caption does not show");
}

QTEST_MAIN(TestEditorLayout)
#include "tst_editor_layout.moc"

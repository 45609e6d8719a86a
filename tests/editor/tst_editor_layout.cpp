// The editor's form as it shows on screen: every tab of the tab strip at
// once, as a screen reader finds them.

#include "EditorFixture.h"

#include <QAccessible>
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

QTEST_MAIN(TestEditorLayout)
#include "tst_editor_layout.moc"

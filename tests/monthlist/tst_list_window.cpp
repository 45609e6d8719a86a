// The month list's window: its controls and their places, resizing and
// scrolling, today's row at the opening, and how it looks.
#include "ListFixture.h"

#include "monthlist/ClippingPanel.h"

#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolTip>
#include <QWheelEvent>

#include <QtTest/qtestspontaneevent.h>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace TestEntries;

namespace {

QRect units(const QWidget *widget)
{
    return ListUnits::unitsOf(widget);
}

// Pixels of an area that differ from the background: the ink of a text.
int inkPixels(const QImage &image, const QRect &area, const QColor &background)
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - background.red()) + qAbs(pixel.green() - background.green()) +
                    qAbs(pixel.blue() - background.blue()) >
                40)
                ++count;
        }
    }
    return count;
}

// The ink of one line in a font, drawn alone with room all round.
int inkOfLine(const QString &line, const QFont &font, const QColor &text, const QColor &background)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(line) + 20, metrics.height() * 3, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(QPoint(10, metrics.height() + metrics.ascent()), line);
    painter.end();
    return inkPixels(image, image.rect(), background);
}

// Asks a cell for its tool tip as resting the pointer on it does; the text
// the tip shows as the user reads it, or empty when none shows.
QString toolTipShownOver(QWidget *cell)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        return u"(an earlier tip is still shown)"_s;
    QHelpEvent ask(QEvent::ToolTip, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(cell, &ask);
    if (!QToolTip::isVisible())
        return QString();
    const QString tip = QToolTip::text();
    // The tip's label reads its text as markup when it looks like markup.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument shown;
    shown.setHtml(tip);
    return shown.toPlainText();
}

// Steps of the scroll bar for a height of ListPic beyond BackPic's, rounded
// half to even.
int scrollSteps(int overhang)
{
    return int(std::nearbyint(overhang / 100.0));
}

// One notch of the mouse wheel (down for a negative delta) over a point of
// a widget, as the window system hands it: unaccepted, it goes on to the
// widget's parents.
void turnWheel(QWidget *widget, const QPoint &at, int delta, Qt::KeyboardModifiers modifiers = {})
{
    QWheelEvent wheel(at, widget->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // notify() keeps the event spontaneous, as sendEvent() would not.
    qApp->notify(widget, &wheel);
}

using ScheduleEntries = QList<ScheduleEntry>;

} // namespace

Q_DECLARE_METATYPE(ScheduleEntries)

class TestListWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowSizePlaceAndIcon();
    void headersAndColumns();
    void rowsMadeOnceFromTheTemplate();
    void panelsScrollBarAndStatusBar();
    void resizeWideNarrowAndDownToNothing();
    void realResizeFollowsTheWindow();
    void scrollingMovesTheRows();
    void scrollValueKeptOrClampedByAFill();
    void wheelOverTheRowsTurnsTheBar_data();
    void wheelOverTheRowsTurnsTheBar();
    void todaysRowHighlightedAndScrolledTo_data();
    void todaysRowHighlightedAndScrolledTo();
    void lineHeightFollowsTheFont_data();
    void lineHeightFollowsTheFont();
    void cutCellsShowTheirWholeTextAsToolTip_data();
    void cutCellsShowTheirWholeTextAsToolTip();
    void linesShowTheirWholeGlyphs_data();
    void linesShowTheirWholeGlyphs();
    void looksRightAtItsOwnSize();
};

void TestListWindow::windowSizePlaceAndIcon()
{
    ListFixture f;
    ListFrm *form = f.open(2024, 5);
    QCOMPARE(form->objectName(), u"ListFrm"_s);
    QCOMPARE(form->size(), QSize(370, 356)); // 5550 x 5340 units
    // Centred in the usable area of the screen (1024 x 768 here).
    QCOMPARE(form->pos(), QPoint((1024 - 370) / 2, (768 - 356) / 2));
    QVERIFY(!form->windowIcon().isNull());
    QVERIFY(form->isVisible());
    QVERIFY(!form->isModal());
    QCOMPARE(form->windowTitle(), u"2024年 5月"_s);
}

void TestListWindow::headersAndColumns()
{
    ListFixture f;
    ListFrm *form = f.open(2024, 5);
    form->arrange(5550, 5000);
    // ListPic is 5550 - 410 = 5140 wide: the schedule columns follow it.
    struct Expected
    {
        const char *name;
        QString caption;
        QRect place;
        double points;
    };
    const Expected headers[] = {
        {"DateLBt", u"日"_s, QRect(20, 360, 255, 225), 9},
        {"DayLBt", u"曜"_s, QRect(260, 360, 255, 225), 9},
        {"ScheduleLBt", u"予    定"_s, QRect(500, 360, 5140 - 1210, 225), 9},
        {"AlarmLBt", u"アラーム"_s, QRect(5140 - 735 - 40, 360, 735, 225), 8.25},
    };
    for (int c = 0; c < 4; ++c) {
        const ListCell *header = form->header(c);
        QCOMPARE(header->objectName(), QLatin1String(headers[c].name));
        QCOMPARE(header->text(), headers[c].caption);
        QCOMPARE(units(header), headers[c].place);
        QCOMPARE(header->font().families().first(), u"ＭＳ ゴシック"_s);
        QCOMPARE(header->font().pointSizeF(), headers[c].points);
        QCOMPARE(header->frameShape(), QFrame::Box);
        QVERIFY(header->alignment() & Qt::AlignHCenter);
        QVERIFY(header->isVisibleTo(form));
    }

    const ListRow &row = f.row(1);
    const int line = f.line();
    QCOMPARE(units(row.date()), QRect(0, -17, 255, line));
    QCOMPARE(units(row.day()), QRect(240, -17, 255, line));
    QCOMPARE(units(row.schedule()), QRect(480, -17, 5140 - 1240, line));
    QCOMPARE(units(row.alarm()), QRect(5140 - 735 - 40, -17, 735, line));
    QVERIFY(row.date()->alignment() & Qt::AlignHCenter);
    QVERIFY(row.day()->alignment() & Qt::AlignHCenter);
    QVERIFY(row.schedule()->alignment() & Qt::AlignLeft);
    QVERIFY(row.alarm()->alignment() & Qt::AlignHCenter);
    for (ListCell *cell : row.cells()) {
        QCOMPARE(cell->font().families().first(), u"ＭＳ ゴシック"_s);
        QCOMPARE(cell->font().pointSizeF(), 9.0);
        QCOMPARE(cell->frameShape(), QFrame::Box);
    }
}

void TestListWindow::rowsMadeOnceFromTheTemplate()
{
    ListFixture f;
    ListFrm *form = f.open(2024, 5);
    // Row 0 is the template, above the visible area and never shown.
    const ListRow &templateRow = f.row(0);
    QCOMPARE(templateRow.date()->text(), u"日"_s);
    QCOMPARE(templateRow.day()->text(), u"曜"_s);
    QCOMPARE(templateRow.schedule()->text(), u"予    定"_s);
    QCOMPARE(templateRow.alarm()->text(), u"ｱﾗｰﾑ"_s);
    QCOMPARE(templateRow.top(), -f.line());
    for (ListCell *cell : templateRow.cells())
        QVERIFY(!cell->isVisibleTo(form));
    QCOMPARE(templateRow.date()->objectName(), u"DateLB_0"_s);

    // 32 cells of each array, no more, each with its index.
    for (const char *name : {"DateLB", "DayLB", "ScheduleLB", "AlarmLB"}) {
        int count = 0;
        for (const ListCell *cell : form->findChildren<ListCell *>()) {
            if (cell->objectName().startsWith(QLatin1String(name) + u'_')) {
                ++count;
                QCOMPARE(cell->objectName(), QLatin1String(name) + u'_' + QString::number(cell->index()));
            }
        }
        QCOMPARE(count, 32);
    }
    // Fills change the rows, never make new ones.
    const ListCell *first = f.row(17).schedule();
    form->showListMonth(u"2024/6/01"_s);
    form->showListMonth(u"2023/2/01"_s);
    QCOMPARE(f.row(17).schedule(), first);
    QCOMPARE(form->findChildren<ListCell *>().size(), 32 * 4 + 4);
}

void TestListWindow::panelsScrollBarAndStatusBar()
{
    ListFixture f;
    ListFrm *form = f.open(2024, 5, QDate(2031, 3, 9));
    form->arrange(5550, 5000);
    QCOMPARE(units(form->toolbar()), QRect(0, 0, 5550, 360));
    QCOMPARE(form->toolbar()->objectName(), u"Toolbar1"_s);
    QCOMPARE(units(form->backPic()), QRect(0, 600, 5140, 5000 - 890));
    QCOMPARE(form->backPic()->objectName(), u"BackPic"_s);
    QVERIFY(form->backPic()->frameShape() != QFrame::NoFrame);
    // ListPic lies inside the border and is cut at it.
    QCOMPARE(form->listPic()->parentWidget(), form->backPic()->viewport());
    QCOMPARE(form->backPic()->viewport()->geometry(), form->backPic()->contentsRect());
    QCOMPARE(form->listPic()->objectName(), u"ListPic"_s);
    QCOMPARE(units(form->listPic()).width(), 5140);
    QCOMPARE(form->listPic()->palette().color(form->listPic()->backgroundRole()),
             form->palette().color(QPalette::Window));
    QVERIFY(form->listPic()->autoFillBackground());

    const QScrollBar *scroll = form->scrollBar();
    QCOMPARE(scroll->objectName(), u"VScroll1"_s);
    QCOMPARE(units(scroll), QRect(5550 - 400, 600, 255, 5000 - 890));
    QCOMPARE(scroll->orientation(), Qt::Vertical);
    QCOMPARE(scroll->minimum(), 0);
    QCOMPARE(scroll->singleStep(), 1);
    QCOMPARE(scroll->pageStep(), 5);

    QCOMPARE(units(form->statusBar()), QRect(0, 5000 - 255, 5550, 255));
    QCOMPARE(form->statusBar()->objectName(), u"StatusBar1"_s);
    QCOMPARE(form->todayPanel()->text(), u"31/03/09"_s);
    QCOMPARE(form->todayPanel()->toolTip(), u"今日"_s);
}

void TestListWindow::resizeWideNarrowAndDownToNothing()
{
    ListFixture f;
    ListFrm *form = f.open(2024, 5);

    // Wide: the alarm column stays 40 from the right edge of the rows.
    form->arrange(9000, 6000);
    QCOMPARE(units(form->backPic()), QRect(0, 600, 8590, 5110));
    QCOMPARE(units(form->listPic()).width(), 8590);
    QCOMPARE(units(form->scrollBar()), QRect(8600, 600, 255, 5110));
    QCOMPARE(units(form->header(2)).width(), 8590 - 1210);
    QCOMPARE(units(form->header(3)).left(), 8590 - 775);
    for (int d = 0; d <= 31; ++d) {
        QCOMPARE(units(f.row(d).schedule()).width(), 8590 - 1240);
        QCOMPARE(units(f.row(d).alarm()).left(), 8590 - 775);
        QCOMPARE(units(f.row(d).alarm()).width(), 735);
    }

    // ListPic 2001 still moves the columns; 2000 and less freezes them.
    form->arrange(2411, 6000);
    QCOMPARE(units(f.row(9).schedule()).width(), 2001 - 1240);
    QCOMPARE(units(f.row(9).alarm()).left(), 2001 - 775);
    for (int width : {2410, 1000}) {
        form->arrange(width, 6000);
        QCOMPARE(units(form->listPic()).width(), width - 410);
        QCOMPARE(units(form->header(2)).width(), 2001 - 1210);
        QCOMPARE(units(form->header(3)).left(), 2001 - 775);
        QCOMPARE(units(f.row(9).schedule()).width(), 2001 - 1240);
        QCOMPARE(units(f.row(9).alarm()).left(), 2001 - 775);
    }

    // Lower than 890, and down to nothing: no size below zero, and the
    // scroll bar then reaches over the whole list.
    for (const QSize &size : {QSize(5550, 500), QSize(300, 200), QSize(0, 0)}) {
        form->arrange(size.width(), size.height());
        for (const QWidget *widget :
             {static_cast<QWidget *>(form->backPic()), form->listPic(),
              static_cast<QWidget *>(form->scrollBar()), static_cast<QWidget *>(form->statusBar()),
              static_cast<QWidget *>(form->toolbar())}) {
            QVERIFY2(units(widget).width() >= 0 && units(widget).height() >= 0,
                     qPrintable(widget->objectName()));
            QVERIFY(widget->width() >= 0 && widget->height() >= 0);
        }
        QVERIFY(units(form->statusBar()).top() >= 0);
        QCOMPARE(units(form->backPic()).height(), 0);
        // The whole of ListPic, 6496 with a 220 line: 65.
        QCOMPARE(form->scrollBar()->maximum(), scrollSteps(f.pitch() * 32));
    }

    // And back to a usable size.
    form->arrange(5550, 3305);
    QCOMPARE(units(form->backPic()), QRect(0, 600, 5140, 2415));
    QCOMPARE(form->scrollBar()->maximum(), scrollSteps(f.pitch() * 32 - 2415)); // 41 with a 220 line
    QCOMPARE(units(f.row(9).schedule()).width(), 5140 - 1240);
}

void TestListWindow::realResizeFollowsTheWindow()
{
    ListFixture f;
    ListFrm *form = f.open(2024, 5);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->resize(600, 500);
    QTRY_COMPARE(form->width(), 600);
    const int menuHeight = form->menuBar()->height();
    QVERIFY(menuHeight > 0);
    QCOMPARE(form->client()->geometry(), QRect(0, menuHeight, 600, 500 - menuHeight));
    const int clientUnits = (500 - menuHeight) * 15;
    QCOMPARE(units(form->backPic()), QRect(0, 600, 9000 - 410, clientUnits - 890));
    QCOMPARE(units(form->scrollBar()).left(), 9000 - 400);
    QCOMPARE(units(form->statusBar()).top(), clientUnits - 255);
    // The scroll bar and the status bar lie inside the window.
    QVERIFY(form->client()->rect().contains(form->scrollBar()->geometry()));
    QVERIFY(form->client()->rect().contains(form->statusBar()->geometry()));

    form->resize(20, 10);
    QCoreApplication::processEvents();
    QVERIFY(form->backPic()->height() >= 0);
    QVERIFY(form->scrollBar()->height() >= 0);
}

void TestListWindow::scrollingMovesTheRows()
{
    ListFixture f;
    ListFrm *form = f.open(2024, 5);
    form->arrange(5550, 3305);
    QCOMPARE(units(form->listPic()).top(), 0);
    form->scrollBar()->setValue(10);
    QCOMPARE(units(form->listPic()).top(), -1000);
    // A step of the bar (an arrow click) and a page.
    form->scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(units(form->listPic()).top(), -1100);
    form->scrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(units(form->listPic()).top(), -1600);
    // Dragging the thumb moves the rows at once.
    QVERIFY(form->scrollBar()->hasTracking());
    form->scrollBar()->setSliderPosition(41);
    QCOMPARE(units(form->listPic()).top(), -4100);
    QCOMPARE(form->listPic()->y(), qRound(-4100 / 15.0));
}

void TestListWindow::scrollValueKeptOrClampedByAFill()
{
    ListFixture f;
    ListFrm *form = f.open(2024, 5);
    form->arrange(5550, 3305);
    form->scrollBar()->setValue(30);
    form->refill();
    QCOMPARE(form->scrollBar()->value(), 30);
    QCOMPARE(units(form->listPic()).top(), -3000);

    // At the end of May, then 28 days: with a 220 line from 41 to 35.
    form->scrollBar()->setValue(form->scrollBar()->maximum());
    form->showListMonth(u"2023/2/01"_s);
    const int february = scrollSteps(f.pitch() * 29 - 2415);
    QVERIFY(february < scrollSteps(f.pitch() * 32 - 2415));
    QCOMPARE(form->scrollBar()->maximum(), february);
    QCOMPARE(form->scrollBar()->value(), february);
    QCOMPARE(units(form->listPic()).top(), -100 * february);

    // A long day raises the maximum again (ten lines, nine more than a
    // row: 55 with a 220 line); the value stays.
    for (int i = 0; i < 10; ++i)
        f.add(oneOff(u"2023/2/14"_s, u"予定"_s + QString::number(i)));
    form->refill();
    QCOMPARE(form->scrollBar()->maximum(), scrollSteps(f.pitch() * 29 + 9 * f.line() - 2415));
    QCOMPARE(form->scrollBar()->value(), february);
}

void TestListWindow::wheelOverTheRowsTurnsTheBar_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("fromTheEnd"); // else from the middle of the range

    QTest::newRow("schedule cell, down") << u"ScheduleLB_12"_s << -120 << 0 << false;
    QTest::newRow("date cell, up") << u"DateLB_12"_s << 120 << 0 << false;
    QTest::newRow("alarm cell, two notches down") << u"AlarmLB_12"_s << -240 << 0 << false;
    QTest::newRow("page with shift, down") << u"DayLB_12"_s << -120 << int(Qt::ShiftModifier) << false;
    QTest::newRow("below the last row, up") << u"ListPic"_s << 120 << 0 << true;
}

void TestListWindow::wheelOverTheRowsTurnsTheBar()
{
    QFETCH(QString, over);
    QFETCH(int, delta);
    QFETCH(int, modifiers);
    QFETCH(bool, fromTheEnd);

    ListFixture f;
    ListFrm *form = f.open(2024, 5);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QScrollBar *bar = form->scrollBar();
    const int start = fromTheEnd ? bar->maximum() : bar->maximum() / 2;

    // What the same wheel does over the bar itself.
    bar->setValue(start);
    turnWheel(bar, bar->rect().center(), delta, Qt::KeyboardModifiers(modifiers));
    const int expected = bar->value();
    QVERIFY(expected != start);

    bar->setValue(start);
    QWidget *target = form->findChild<QWidget *>(over);
    QVERIFY(target);
    // Below the last row: the free row at the bottom of ListPic.
    const QPoint at = over == u"ListPic"_s ? QPoint(40, target->height() - 8) : QPoint(5, 5);
    turnWheel(target, at, delta, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(bar->value(), expected);
    QCOMPARE(units(form->listPic()).top(), -100 * expected);

    // Over the headers and the tool bar the list stays where it is.
    turnWheel(form->header(2), QPoint(5, 5), delta);
    turnWheel(form->toolbar(), QPoint(5, 5), delta);
    QCOMPARE(bar->value(), expected);
}

void TestListWindow::todaysRowHighlightedAndScrolledTo_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("highlighted");

    QTest::newRow("today in the listed month") << QDate(2024, 5, 20) << 20;
    QTest::newRow("last day of the listed month") << QDate(2024, 5, 31) << 31;
    QTest::newRow("today in another month") << QDate(2024, 6, 20) << 0;
    QTest::newRow("same month of another year") << QDate(2023, 5, 20) << 0;
}

void TestListWindow::todaysRowHighlightedAndScrolledTo()
{
    QFETCH(QDate, today);
    QFETCH(int, highlighted);

    ListFixture f;
    ListFrm *form = f.open(2024, 5, today);
    QCOMPARE(f.state.ListSelectedRow, highlighted);
    for (int d = 1; d <= 31; ++d)
        QCOMPARE(form->showsHighlight(d), d == highlighted);
    const int maximum = form->scrollBar()->maximum();
    QVERIFY(maximum > 0);
    // The day's share of the range, rounded half to even.
    const int expected = highlighted == 0 ? 0 : int(std::nearbyint(highlighted * (maximum / 31.0)));
    QCOMPARE(form->scrollBar()->value(), expected);
    if (highlighted == 31)
        QCOMPARE(form->scrollBar()->value(), maximum);
}

void TestListWindow::lineHeightFollowsTheFont_data()
{
    QTest::addColumn<int>("fontPixels"); // ascent and descent
    QTest::addColumn<int>("lineUnits");

    // The part of a line the next row leaves (203 of 220) holds the font
    // and the border line between the rows.
    QTest::newRow("small font") << 9 << 220;
    QTest::newRow("9 points one em high at 96 dpi") << 12 << 220;
    QTest::newRow("a pixel taller") << 13 << 227;
    QTest::newRow("Noto Sans CJK at 9 points") << 17 << 287;
}

void TestListWindow::lineHeightFollowsTheFont()
{
    QFETCH(int, fontPixels);
    QFETCH(int, lineUnits);
    QCOMPARE(ListRow::lineUnitsFor(fontPixels), lineUnits);
}

void TestListWindow::cutCellsShowTheirWholeTextAsToolTip_data()
{
    QTest::addColumn<QStringList>("texts"); // the entries of the 10th
    QTest::addColumn<int>("windowWidth");   // units
    QTest::addColumn<QString>("tip");       // as shown; empty: no tip

    const QString longText = u"取引先との打合せ 第三会議室 資料は前日までに共有フォルダへ"_s;
    QTest::newRow("cut: the whole text") << QStringList{longText} << 5550 << longText;
    QTest::newRow("fits: no tip") << QStringList{u"会議"_s} << 5550 << QString();
    QTest::newRow("fits in a wider window") << QStringList{longText} << 12000 << QString();
    QTest::newRow("cut second line: every line")
        << QStringList{u"会議"_s, longText} << 5550 << u"会議\n"_s + longText;
    QTest::newRow("markup shown as typed")
        << QStringList{u"<b>重要</b> & <i>確認</i> 先方へ連絡 &amp; 見積書の送付と請求書の確認"_s} << 5550
        << u"<b>重要</b> & <i>確認</i> 先方へ連絡 &amp; 見積書の送付と請求書の確認"_s;
    QTest::newRow("blanks kept") << QStringList{u"<p>  二つの空白  と  改行のない長い予定の文章です</p>"_s}
                                 << 5550 << u"<p>  二つの空白  と  改行のない長い予定の文章です</p>"_s;
}

void TestListWindow::cutCellsShowTheirWholeTextAsToolTip()
{
    QFETCH(QStringList, texts);
    QFETCH(int, windowWidth);
    QFETCH(QString, tip);

    ListFixture f;
    for (const QString &text : texts)
        f.add(oneOff(u"2024/5/10"_s, text));
    ListFrm *form = f.open(2024, 5);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->arrange(windowWidth, 5000);
    ListCell *cell = f.row(10).schedule();
    QCOMPARE(cell->isCut(), !tip.isEmpty());
    QCOMPARE(toolTipShownOver(cell), tip);
    // The other cells of the row show all of theirs.
    QCOMPARE(toolTipShownOver(f.row(10).date()), QString());
    QVERIFY(cell->toolTip().isEmpty());
}

void TestListWindow::linesShowTheirWholeGlyphs_data()
{
    QTest::addColumn<ScheduleEntries>("entries");
    QTest::addColumn<int>("day");

    const QString descenders = u"gjpqy_, Typography"_s;
    const QString brackets = u"（丸括弧）「鉤括弧」、。"_s;
    QTest::newRow("descenders, one line") << ScheduleEntries{oneOff(u"2024/5/8"_s, descenders)} << 8;
    QTest::newRow("brackets on a holiday, one line")
        << ScheduleEntries{oneOff(u"2024/5/3"_s, brackets, 12)} << 3;
    QTest::newRow("three lines, descenders last")
        << ScheduleEntries{oneOff(u"2024/5/14"_s, brackets), oneOff(u"2024/5/14"_s, u"会議"_s),
                           oneOff(u"2024/5/14"_s, descenders, 10)}
        << 14;
    QTest::newRow("the month's last row") << ScheduleEntries{oneOff(u"2024/5/31"_s, descenders)} << 31;
    QTest::newRow("a Sunday's mark below its holiday")
        << ScheduleEntries{oneOff(u"2024/5/5"_s, u"こどもの日"_s, 12), oneOff(u"2024/5/6"_s, u"jpy_"_s)} << 6;
}

void TestListWindow::linesShowTheirWholeGlyphs()
{
    QFETCH(ScheduleEntries, entries);
    QFETCH(int, day);

    ListFixture f;
    for (const ScheduleEntry &entry : entries)
        f.add(entry);
    ListFrm *form = f.open(2024, 5);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const QImage shot = form->listPic()->grab().toImage();

    // What of the cell shows: inside its left and right borders, below its
    // upper border and above the next row's upper border (or its own lower
    // one on the last row).
    const ListCell *cell = f.row(day).schedule();
    const QRect place = cell->geometry();
    const int bottom =
        day < form->listedDays() ? f.row(day + 1).schedule()->geometry().top() : place.bottom();
    const QRect shown(place.left() + 1, place.top() + 1, place.width() - 2, bottom - place.top() - 1);
    int whole = 0;
    for (QString line : cell->text().split(u'\r')) {
        if (line.startsWith(u'\n'))
            line.remove(0, 1);
        whole += inkOfLine(line, cell->font(), cell->foreground(), cell->background());
    }
    QVERIFY(whole > 0);
    QCOMPARE(inkPixels(shot, shown, cell->background()), whole);
}

void TestListWindow::looksRightAtItsOwnSize()
{
    ListFixture f;
    f.add(oneOff(u"2024/5/3"_s, u"憲法記念日"_s, 12));
    f.add(oneOff(u"2024/5/5"_s, u"こどもの日"_s, 12));
    f.add(oneOff(u"2024/5/10"_s, u"会議 第二会議室"_s, 9, u"9:30"_s));
    f.add(oneOff(u"2024/5/10"_s, u"歯医者"_s, 10, u"14:0"_s));
    f.add(monthly(u"9999/1/25"_s, u"給料日"_s, 14));
    // Descenders, underscores, commas and brackets, on one line and two.
    f.add(oneOff(u"2024/5/7"_s, u"typography_gjpqy, ok"_s, 0, u"23:59"_s));
    f.add(oneOff(u"2024/5/9"_s, u"（打合せ）「資料」、準備"_s, 9));
    f.add(oneOff(u"2024/5/9"_s, u"jumpy_queue, gap"_s, 13));
    // Cut at the cell's edge, read in full in its tool tip.
    f.add(oneOff(u"2024/5/2"_s, u"取引先との打合せ 第三会議室 資料は前日までに共有フォルダへ"_s));
    ListFrm *form = f.open(2024, 5, QDate(2024, 5, 8));
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->scrollBar()->setValue(0);
    QVERIFY(form->grab().save(QStringLiteral(SCREENSHOT_DIR "/monthlist.png")));
    QVERIFY(!toolTipShownOver(f.row(2).schedule()).isEmpty());
    QWidget *tip = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    QVERIFY(tip);
    QVERIFY(tip->grab().save(QStringLiteral(SCREENSHOT_DIR "/monthlist-tooltip.png")));
    QToolTip::hideText();
    form->scrollBar()->setValue(form->scrollBar()->maximum());
    QVERIFY(form->grab().save(QStringLiteral(SCREENSHOT_DIR "/monthlist-end.png")));
    form->resize(260, 200);
    QCoreApplication::processEvents();
    QVERIFY(form->grab().save(QStringLiteral(SCREENSHOT_DIR "/monthlist-small.png")));

    // Every caption fits its cell at the specified size: the widest digits,
    // weekday and alarm texts, and the headers.
    form->resize(370, 356);
    QCoreApplication::processEvents();
    for (const ListCell *cell : {f.row(28).date(), f.row(28).day(), f.row(10).alarm(), form->header(0),
                                 form->header(1), form->header(2), form->header(3)}) {
        const QFontMetrics metrics(cell->font());
        QVERIFY2(metrics.horizontalAdvance(cell->text()) <= cell->contentsRect().width(),
                 qPrintable(cell->objectName()));
    }
}

QTEST_MAIN(TestListWindow)
#include "tst_list_window.moc"

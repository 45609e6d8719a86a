// What DrawCalendarMonth puts in the grid: day placement, titles, colours
// and tool tips of entries, substitute holidays, keys written back, today's
// mark and the frame, progress, and draws asked for in the middle of a draw.
#include "CalendarTestSupport.h"

#include "app/AppState.h"
#include "platform/Units.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include <functional>
#include <memory>

using namespace CalendarTest;
using namespace Qt::StringLiterals;

namespace {

// Colour settings hold red in the lowest byte, then green, then blue, while QColor takes red
// first. With three equal bytes the two constants agree in either order.
constexpr qint32 Background = 0x101010;
const QColor BackgroundColour(0x10, 0x10, 0x10);

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The tool tip on the screen now, if any.
QLabel *shownToolTip()
{
    // Qt shows a tool tip as a top-level label of its own, known here by the object name Qt gives
    // it. A hidden one may linger after an earlier tip, so only a visible one counts.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"qtooltip_label"_s && w->isVisible())
            return qobject_cast<QLabel *>(w);
    }
    return nullptr;
}

QStringList keysOf(const ScheduleTable &table)
{
    QStringList keys;
    for (int i = 0; i < table.walkEnd(); ++i)
        keys << table.at(i).dateKey;
    return keys;
}

} // namespace

// init() gives every test row a fresh state and calendar, while m_desktop lives on from row to row
// and has its changed fields put back there.
class TestMonthGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void dayPlacement_data();
    void dayPlacement();
    void titles_data();
    void titles();
    void entries_data();
    void entries();
    void toolTipsShowTextsAsTyped_data();
    void toolTipsShowTextsAsTyped();
    void recurringKeysWrittenBack_data();
    void recurringKeysWrittenBack();
    void todayMark_data();
    void todayMark();
    void frameFollowsCalendarBox();
    void progressOfBuildAndFirstDraw();
    void drawAskedForInTheMiddle_data();
    void drawAskedForInTheMiddle();
    void gridIsRewrittenOutOfSight();

private:
    // Replaces the whole table; the first entry given gets index 1. The grid shows the entries
    // after the next DrawCalendarMonth.
    void setEntries(const Entries &entries);
    // Called with a running count at every point where a draw lets pending
    // events run.
    void watchEventPoints(std::function<void(int point)> watch);

    std::unique_ptr<AppState> m_state;
    FakeDesktop m_desktop;
    // Declared last so that it is destroyed before the state and the desktop it was built on;
    // cleanup() keeps the same order.
    std::unique_ptr<CalendarFrm> m_calendar;
};

// The count lives inside the stored lambda, hence mutable. It starts at 0 with each watch that is
// set and runs on through later draws, including those the queue held back. An empty function
// takes the watch away.
void TestMonthGrid::watchEventPoints(std::function<void(int point)> watch)
{
    if (!watch) {
        m_desktop.atEventPoint = nullptr;
        return;
    }
    m_desktop.atEventPoint = [watch, points = 0]() mutable { watch(points++); };
}

void TestMonthGrid::init()
{
    m_state = std::make_unique<AppState>();
    m_state->settings.SundayColor = Sunday;
    m_state->settings.SaturdayColor = Saturday;
    m_state->settings.WeekdaysColor = Weekday;
    m_state->settings.CalendarBackColor = Background;
    m_desktop.readable = false;
    m_desktop.atEventPoint = nullptr;
    m_calendar = makeCalendar(*m_state, m_desktop);
}

void TestMonthGrid::cleanup()
{
    m_calendar.reset();
    m_state.reset();
}

void TestMonthGrid::setEntries(const Entries &entries)
{
    m_state->table.resetToEmpty();
    for (const ScheduleEntry &e : entries)
        m_state->table.append(e);
}

// Cells 1 to 7 are the weekday headers and 8 is the Sunday of the first row, so firstCell is 8
// plus the weekday of the 1st counted from Sunday as 0. 1 February 2024 is a Thursday: 8 + 4 = 12.
void TestMonthGrid::dayPlacement_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<int>("days");

    QTest::newRow("1st is a Sunday") << u"2024/9/01"_s << 8 << 30;
    // The last day falls in cell 14 + 30 = 44, the second cell of the sixth row, which runs from
    // 43 to 49.
    QTest::newRow("1st is a Saturday, 31 days, last in row 6") << u"2025/3/01"_s << 14 << 31;
    QTest::newRow("February of a common year from Sunday: rows 1 to 4") << u"2015/2/01"_s << 8 << 28;
    QTest::newRow("February of a leap year") << u"2024/2/01"_s << 12 << 29;
    QTest::newRow("month with two digits") << u"1999/05/01"_s << 14 << 31;
}

void TestMonthGrid::dayPlacement()
{
    QFETCH(QString, month);
    QFETCH(int, firstCell);
    QFETCH(int, days);

    // A month with more rows first, so that nothing of it may stay behind.
    m_calendar->DrawCalendarMonth(u"2025/3/01"_s);
    m_calendar->DrawCalendarMonth(month);

    QCOMPARE(m_state->DisplayedMonth, month);
    QCOMPARE(m_state->DaysInMonth, days);
    for (int n = 1; n <= 7; ++n) {
        QCOMPARE(textLabel(*m_calendar, n)->text(), headerCaption(n));
        QCOMPARE(textLabel(*m_calendar, n)->palette().color(QPalette::WindowText), columnColour(n));
    }
    for (int n = MonthGrid::FirstDayCell; n < MonthGrid::CellCount; ++n) {
        // With firstCell 8, cell 12 gives day 5. Cells before the 1st give 0 or less and cells
        // after the month more than days; both must be blank in label and shadow.
        const int day = n - firstCell + 1;
        const QString expected = day >= 1 && day <= days ? QString::number(day) : QString();
        QCOMPARE(textLabel(*m_calendar, n)->text(), expected);
        QCOMPARE(shadowLabel(*m_calendar, n)->text(), expected);
        QCOMPARE(textLabel(*m_calendar, n)->palette().color(QPalette::WindowText), columnColour(n));
        QCOMPARE(textLabel(*m_calendar, n)->toolTip(), QString());
    }
}

void TestMonthGrid::titles_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("monthNumber");

    QTest::newRow("May 1999") << u"1999/5/01"_s << u"1999年 5月"_s << 1999 << 5;
    QTest::newRow("December 1999") << u"1999/12/01"_s << u"1999年 12月"_s << 1999 << 12;
    QTest::newRow("two-digit month text") << u"2024/05/01"_s << u"2024年 5月"_s << 2024 << 5;
}

void TestMonthGrid::titles()
{
    QFETCH(QString, month);
    QFETCH(QString, title);
    QFETCH(int, year);
    QFETCH(int, monthNumber);

    m_calendar->DrawCalendarMonth(month);
    const QString caption = textLabel(*m_calendar, 0)->text();
    QCOMPARE(caption, title);
    QCOMPARE(shadowLabel(*m_calendar, 0)->text(), title);
    QCOMPARE(m_calendar->cellCaption(0), title);
    // Read back as the other windows do.
    QCOMPARE(caption.left(4).toInt(), year);
    // The month begins after four digits, the year sign and a blank, and one sign follows it.
    // "1999年 12月" has 9 characters, so 9 - 7 = 2 of them are read from position 6: 12.
    QCOMPARE(caption.mid(6, caption.size() - 7).toInt(), monthNumber);
}

// The last argument of the entry helpers is a palette index, where 0 leaves the colour alone.
// "looks" names only the days that differ from a bare grid, as day, tool tip and palette index; -1
// there stands for the colour of the column. An empty list means that no day shows anything.
void TestMonthGrid::entries_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<int>("firstCell"); // the cell of the 1st
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<DayLooks>("looks");

    // September 2024 begins on a Sunday; the 8th is a Sunday, the 9th a Monday.
    const QString september = u"2024/9/01"_s;
    const int sep = 8;
    // March 2024 begins on a Friday, April 2024 on a Monday, February 2015
    // on a Sunday.
    const int mar = 13;
    const int apr = 9;
    const int feb = 8;
    QTest::newRow("two entries: tips in table order, the later colour")
        << september << sep
        << Entries{oneOff(u"2024/9/4"_s, u"会議"_s, 9), oneOff(u"2024/9/4"_s, u"歯医者"_s, 13)}
        << DayLooks{{4, u"会議 : 歯医者"_s, 13}};
    QTest::newRow("a later colour 0 keeps the earlier colour")
        << september << sep << Entries{oneOff(u"2024/9/4"_s, u"A"_s, 9), oneOff(u"2024/9/4"_s, u"B"_s, 0)}
        << DayLooks{{4, u"A : B"_s, 9}};
    QTest::newRow("colour 0 keeps the weekday colour")
        << september << sep << Entries{oneOff(u"2024/9/7"_s, u"土曜"_s, 0)} << DayLooks{{7, u"土曜"_s, -1}};
    // A yearly entry goes by month and day alone; the 2000 in its key does not matter. 8 September
    // 2024 is a Sunday, so colour 12 there also gives the Monday the text 振替休日 and colour 12.
    QTest::newRow("red yearly on Sunday: the Monday is a substitute holiday")
        << september << sep << Entries{yearly(u"2000/9/8"_s, u"祝日"_s, 12)}
        << DayLooks{{8, u"祝日"_s, 12}, {9, u"振替休日"_s, 12}};
    QTest::newRow("Monday's entry earlier in the table")
        << september << sep
        << Entries{oneOff(u"2024/9/9"_s, u"月曜"_s, 0), yearly(u"2000/9/8"_s, u"祝日"_s, 12)}
        << DayLooks{{8, u"祝日"_s, 12}, {9, u"月曜 : 振替休日"_s, 12}};
    // The substitute mark takes its turn with the Sunday's entry in table order, so an entry of
    // the Monday further down the table comes after it in the tip, and its colour 9 wins.
    QTest::newRow("Monday's entry later in the table recolours it")
        << september << sep
        << Entries{yearly(u"2000/9/8"_s, u"祝日"_s, 12), oneOff(u"2024/9/9"_s, u"月曜"_s, 9)}
        << DayLooks{{8, u"祝日"_s, 12}, {9, u"振替休日 : 月曜"_s, 9}};
    // The mark is added once for each red entry and not merged, so the Monday's tip names it
    // twice.
    QTest::newRow("two red yearly entries on one Sunday")
        << september << sep
        << Entries{yearly(u"2000/9/8"_s, u"祝日"_s, 12), yearly(u"2010/9/8"_s, u"記念日"_s, 12)}
        << DayLooks{{8, u"祝日 : 記念日"_s, 12}, {9, u"振替休日 : 振替休日"_s, 12}};
    QTest::newRow("red monthly entry on Sunday marks the Monday too")
        << september << sep << Entries{monthly(u"2000/1/8"_s, u"毎月"_s, 12)}
        << DayLooks{{8, u"毎月"_s, 12}, {9, u"振替休日"_s, 12}};
    QTest::newRow("red one-off entry on Sunday marks no Monday")
        << september << sep << Entries{oneOff(u"2024/9/8"_s, u"休み"_s, 12)} << DayLooks{{8, u"休み"_s, 12}};
    // 31 March 2024 is a Sunday whose Monday belongs to April. The mark is dropped here, and the
    // next row shows that the April draw does not look back for it either.
    QTest::newRow("red yearly entry on Sunday the 31st marks nothing after it")
        << u"2024/3/01"_s << mar << Entries{yearly(u"2000/3/31"_s, u"月末"_s, 12)}
        << DayLooks{{31, u"月末"_s, 12}};
    QTest::newRow("the month after a Sunday the 31st: its 1st is not marked")
        << u"2024/4/01"_s << apr << Entries{yearly(u"2000/3/31"_s, u"月末"_s, 12)} << DayLooks{};
    QTest::newRow("yearly entry keyed 9999 shows every year")
        << september << sep << Entries{yearly(u"9999/9/16"_s, u"敬老の日"_s, 12)}
        << DayLooks{{16, u"敬老の日"_s, 12}};
    // The two numbers of nthWeekday are the n-th and the weekday counted from Sunday as 1, and the
    // flag makes it monthly instead of yearly. 2 and 3 mean the second Tuesday, 10 September 2024;
    // the 11 in the key plays no part.
    QTest::newRow("monthly entries by day and by n-th weekday")
        << september << sep
        << Entries{monthly(u"2000/1/15"_s, u"給料日"_s, 9),
                   nthWeekday(u"2000/1/11"_s, 2, 3, true, u"定例"_s, 0)}
        << DayLooks{{15, u"給料日"_s, 9}, {10, u"定例"_s, -1}};
    QTest::newRow("one-off entries of other years and months are not shown")
        << september << sep
        << Entries{oneOff(u"2023/9/4"_s, u"去年"_s, 9), oneOff(u"2024/8/4"_s, u"先月"_s, 9)} << DayLooks{};
    QTest::newRow("monthly 31st in a 30-day month shows on no day")
        << september << sep
        << Entries{monthly(u"2000/1/31"_s, u"末日"_s, 9), oneOff(u"2024/9/30"_s, u"後"_s, 0)}
        << DayLooks{{30, u"後"_s, -1}};
    QTest::newRow("monthly 29th in a common February shows on no day")
        << u"2015/2/01"_s << feb << Entries{monthly(u"2000/1/29"_s, u"末日"_s, 9)} << DayLooks{};
    // An empty key marks a free slot, which is passed over. Index 99 has no palette colour, so the
    // day keeps the colour of its column while the text still shows.
    QTest::newRow("free slots and a colour outside the palette")
        << september << sep
        << Entries{oneOff(QString(), u"空き"_s, 9), oneOff(u"2024/9/5"_s, u"範囲外"_s, 99)}
        << DayLooks{{5, u"範囲外"_s, -1}};
}

void TestMonthGrid::entries()
{
    QFETCH(QString, month);
    QFETCH(int, firstCell);
    QFETCH(Entries, entries);
    QFETCH(DayLooks, looks);

    setEntries(entries);
    // Drawn twice: a second draw must not add to the first one's tool tips.
    m_calendar->DrawCalendarMonth(month);
    m_calendar->DrawCalendarMonth(month);

    // Every day cell is checked, not only those named in looks, so a mark on a wrong day fails
    // too. Blank cells get day numbers that no row names and must be bare.
    for (int n = MonthGrid::FirstDayCell; n < MonthGrid::CellCount; ++n) {
        const int day = n - firstCell + 1;
        QString tip;
        QColor colour = columnColour(n);
        for (const DayLook &look : looks) {
            if (look.day == day) {
                tip = look.tip;
                if (look.colour >= 0)
                    colour = PaletteColours[look.colour];
            }
        }
        const QLabel *label = textLabel(*m_calendar, n);
        QVERIFY2(label->toolTip() == tip, qPrintable(u"day %1: '%2'"_s.arg(day).arg(label->toolTip())));
        QVERIFY2(
            label->palette().color(QPalette::WindowText) == colour,
            qPrintable(u"day %1: %2"_s.arg(day).arg(label->palette().color(QPalette::WindowText).name())));
    }
}

void TestMonthGrid::toolTipsShowTextsAsTyped_data()
{
    QTest::addColumn<QStringList>("texts"); // the entries of one day, in table order
    QTest::addColumn<QStringList>("lines"); // what its tool tip shows

    QTest::newRow("bold tags") << QStringList{u"<b>重要</b>な会議"_s} << QStringList{u"<b>重要</b>な会議"_s};
    QTest::newRow("a colour") << QStringList{u"<font color=red>赤</font>字"_s}
                              << QStringList{u"<font color=red>赤</font>字"_s};
    QTest::newRow("ampersands and an entity")
        << QStringList{u"A&B &amp; <i>C</i>"_s} << QStringList{u"A&B &amp; <i>C</i>"_s};
    QTest::newRow("two entries, one marked up")
        << QStringList{u"会議"_s, u"<u>締切</u>"_s} << QStringList{u"会議 : <u>締切</u>"_s};
    // The pair of carriage return and line feed counts as one line break, and the two blanks that
    // begin the second line must survive, although rich text would collapse them by default.
    QTest::newRow("a line break and blanks kept")
        << QStringList{u"<b>一行目</b>\r\n  二行目"_s} << QStringList{u"<b>一行目</b>"_s, u"  二行目"_s};
    // Qt wraps rich text in tool tips unless told otherwise, so text that looks like markup is the
    // case where a long line could break.
    QTest::newRow("a long marked-up line stays one line")
        << QStringList{u"<b>"_s + QString(200, u'長') + u"</b>"_s}
        << QStringList{u"<b>"_s + QString(200, u'長') + u"</b>"_s};
    QTest::newRow("plain text as it was") << QStringList{u"歯医者 10時"_s} << QStringList{u"歯医者 10時"_s};
}

void TestMonthGrid::toolTipsShowTextsAsTyped()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, lines);

    Entries entries;
    for (const QString &text : texts)
        entries << oneOff(u"2024/9/5"_s, text, 9);
    setEntries(entries);
    m_calendar->DrawCalendarMonth(u"2024/9/01"_s);
    m_calendar->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_calendar.get()));

    // September 2024 begins on a Sunday: the 5th is cell 12. The label
    // keeps the text as it is, for screen readers.
    QLabel *day = textLabel(*m_calendar, 12);
    QCOMPARE(day->toolTip(), texts.join(u" : "_s));
    // Sending the help event directly asks for the tip at once, without moving a pointer and
    // waiting for Qt's hover delay.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), day->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(day, &help);
    QLabel *tip = nullptr;
    QTRY_VERIFY((tip = shownToolTip()) != nullptr);

    // What Qt makes of the tool tip's text: rich text or plain.
    QTextDocument shown;
    shown.setDefaultFont(tip->font());
    // A label in its default text format makes the same test, so the document reads the text as
    // the label does.
    if (Qt::mightBeRichText(tip->text()))
        shown.setHtml(tip->text());
    else
        shown.setPlainText(tip->text());
    // Laid out as wide as the label shows it, no line of its own may wrap.
    shown.setTextWidth(tip->contentsRect().width());
    // Asking for the size makes the document lay itself out; before that the line counts below
    // could be 0.
    QVERIFY(!shown.size().isEmpty()); // laid out
    QStringList shownLines;
    int laidOutLines = 0;
    // A bold, italic, underlined or coloured fragment means that a typed tag was taken as markup.
    // The lines of every block are summed, so that a wrapped line raises the total above the
    // expected number.
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
        laidOutLines += block.layout()->lineCount();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QVERIFY2(format.fontWeight() <= QFont::Normal && !format.fontItalic() &&
                         !format.fontUnderline() && !format.hasProperty(QTextFormat::ForegroundBrush),
                     qPrintable(it.fragment().text()));
        }
    }
    // A break inside a block and the end of a block are both brought to one line feed, so it does
    // not matter which of them the tip uses.
    shownLines = shown.toPlainText().split(QChar::LineSeparator).join(u'\n').split(u'\n');
    QCOMPARE(shownLines, lines);
    QCOMPARE(laidOutLines, lines.size());
    // The next row could otherwise find this tip still on the screen.
    QToolTip::hideText();
}

// A draw gives a recurring entry the date it has in the shown month or year as its new key,
// written without leading zeros. One-off entries keep their key character for character.
void TestMonthGrid::recurringKeysWrittenBack_data()
{
    QTest::addColumn<ScheduleEntry>("entry");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("key");

    QTest::newRow("yearly, in the shown month")
        << yearly(u"9999/5/3"_s, u"a"_s) << u"2024/5/01"_s << u"2024/5/3"_s;
    QTest::newRow("yearly, other month: the shown year")
        << yearly(u"1999/5/3"_s, u"a"_s) << u"2024/6/01"_s << u"2024/5/3"_s;
    QTest::newRow("monthly by day") << monthly(u"2000/1/15"_s, u"a"_s) << u"2024/05/01"_s << u"2024/5/15"_s;
    // 1 May 2024 is a Wednesday, so the Sundays are the 5th and the 12th, and the second one is
    // the 12th.
    QTest::newRow("yearly second Sunday of May")
        << nthWeekday(u"2000/5/14"_s, 2, 1, false, u"a"_s) << u"2024/5/01"_s << u"2024/5/12"_s;
    QTest::newRow("monthly second Tuesday")
        << nthWeekday(u"2000/1/11"_s, 2, 3, true, u"a"_s) << u"2024/5/01"_s << u"2024/5/14"_s;
    QTest::newRow("one-off of another month is left alone")
        << oneOff(u"2024/06/03"_s, u"a"_s) << u"2024/5/01"_s << u"2024/06/03"_s;
    QTest::newRow("one-off keeps its zeros")
        << oneOff(u"1999/07/04"_s, u"a"_s) << u"1999/7/01"_s << u"1999/07/04"_s;
}

void TestMonthGrid::recurringKeysWrittenBack()
{
    QFETCH(ScheduleEntry, entry);
    QFETCH(QString, month);
    QFETCH(QString, key);

    setEntries({entry});
    m_calendar->DrawCalendarMonth(month);
    QCOMPARE(m_state->table.at(1).dateKey, key);
}

void TestMonthGrid::todayMark_data()
{
    QTest::addColumn<QStringList>("months"); // drawn in this order
    QTest::addColumn<bool>("marked");

    // Today is 20 May 2024.
    QTest::newRow("today's month") << QStringList{u"2024/5/01"_s} << true;
    QTest::newRow("today's month with two digits") << QStringList{u"2024/05/01"_s} << true;
    QTest::newRow("another month") << QStringList{u"2024/6/01"_s} << false;
    QTest::newRow("the same month of another year") << QStringList{u"2023/5/01"_s} << false;
    QTest::newRow("paged away: the mark goes") << QStringList{u"2024/5/01"_s, u"2024/6/01"_s} << false;
    QTest::newRow("paged back: the mark comes again") << QStringList{u"2024/6/01"_s, u"2024/5/01"_s} << true;
}

void TestMonthGrid::todayMark()
{
    QFETCH(QStringList, months);
    QFETCH(bool, marked);

    const QColor cursor(10, 220, 30);
    m_state->settings.CursorColor = 10 + 256 * 220 + 65536 * 30;
    for (const QString &month : months)
        m_calendar->DrawCalendarMonth(month);

    // 20 May 2024 is in cell 30 (row 4, Monday): its shadow is at (330, 1200).
    const QImage image = m_calendar->picture()->image().toImage();
    // The disc's centre lies 50 and 100 units from the shadow's corner; at 15 units to a pixel
    // that is about pixel (25, 87).
    const QPoint centre(Units::toPixels(330 + 50), Units::toPixels(1200 + 100));
    const QColor background = BackgroundColour;
    // The rings make a filled disc: every pixel out to the last ring.
    for (int dx = -5; dx <= 5; ++dx)
        QCOMPARE(image.pixelColor(centre + QPoint(dx, 0)), marked ? cursor : background);
    QCOMPARE(image.pixelColor(centre + QPoint(9, 0)), background);
}

void TestMonthGrid::frameFollowsCalendarBox()
{
    const QColor box(250, 240, 10);
    m_state->settings.BoxColor = 250 + 256 * 240 + 65536 * 10;
    const QColor background = BackgroundColour;
    // On the line under the title, on the left and right edges, inside.
    const QList<QPoint> onFrame = {{55, 20}, {0, 60}, {110, 60}, {55, 117}};
    const QPoint inside(55, 10);

    m_state->settings.CalendarBox = true;
    m_calendar->DrawCalendarMonth(u"2024/6/01"_s);
    QImage image = m_calendar->picture()->image().toImage();
    for (const QPoint &p : onFrame)
        QCOMPARE(image.pixelColor(p), box);
    QCOMPARE(image.pixelColor(inside), background);

    m_state->settings.CalendarBox = false;
    m_calendar->DrawCalendarMonth(u"2024/6/01"_s);
    image = m_calendar->picture()->image().toImage();
    for (const QPoint &p : onFrame)
        QCOMPARE(image.pixelColor(p), background);
}

// Building reports from 25 to 50 and the first draw from 50 to 100, and the values must not fall
// on the way. The callback is a constructor argument, so the test builds its own calendar instead
// of using m_calendar.
void TestMonthGrid::progressOfBuildAndFirstDraw()
{
    QList<int> values;
    setEntries({oneOff(u"2024/5/3"_s, u"a"_s), oneOff(u"2024/5/4"_s, u"b"_s), oneOff(u"2024/6/4"_s, u"c"_s)});
    CalendarFrm calendar(*m_state, m_desktop, [&values](int percent) { values << percent; });
    QVERIFY(!values.isEmpty());
    QCOMPARE(values.first(), 25);
    QCOMPARE(values.last(), 50);
    const qsizetype built = values.size();

    calendar.DrawCalendarMonth(u"2024/5/01"_s);
    QCOMPARE(values.at(built), 50);
    QVERIFY(values.contains(55));
    QCOMPARE(values.last(), 100);
    for (qsizetype i = 1; i < values.size(); ++i)
        QVERIFY2(values[i] >= values[i - 1], qPrintable(u"%1 after %2"_s.arg(values[i]).arg(values[i - 1])));
}

void TestMonthGrid::drawAskedForInTheMiddle_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("finalMonth");

    // Event points of a May draw with five entries placed: 0 after the
    // title, 1 to 5 after each entry, 6 after today's mark.
    QTest::newRow("another month, after the title") << 0 << u"draw June"_s << u"2024/6/01"_s;
    QTest::newRow("another month, after the first entry") << 1 << u"draw June"_s << u"2024/6/01"_s;
    QTest::newRow("another month, among the entries") << 3 << u"draw June"_s << u"2024/6/01"_s;
    QTest::newRow("another month, after today's mark") << 6 << u"draw June"_s << u"2024/6/01"_s;
    QTest::newRow("the same month again") << 2 << u"draw May"_s << u"2024/5/01"_s;
    // Adding 500 entries can move the table's storage, so a draw that kept a pointer or reference
    // to an entry across an event point would read freed memory.
    QTest::newRow("the table grows (and moves) and the month is drawn again")
        << 2 << u"grow and draw May"_s << u"2024/5/01"_s;
    QTest::newRow("entries are freed and the month is drawn again")
        << 2 << u"free and draw May"_s << u"2024/5/01"_s;
    QTest::newRow("two requests: the last one wins") << 1 << u"draw June then July"_s << u"2024/7/01"_s;
}

// Requests made in the middle of the May draw wait and run when it ends, within the same outer
// call. The action also changes shared state under the running draw: the table in some rows, and
// in all of them the month handed to SetDaysInMonth, a February.
void TestMonthGrid::drawAskedForInTheMiddle()
{
    QFETCH(int, point);
    QFETCH(QString, action);
    QFETCH(QString, finalMonth);

    setEntries({yearly(u"2000/5/5"_s, u"こどもの日"_s, 12), monthly(u"2000/1/15"_s, u"給料日"_s, 9),
                oneOff(u"2024/5/20"_s, u"会議"_s, 13),
                nthWeekday(u"2000/5/14"_s, 2, 1, false, u"母の日"_s, 12),
                oneOff(u"2024/5/20"_s, u"歯医者"_s, 0), oneOff(u"2024/6/2"_s, u"六月"_s, 9)});

    // The point numbers run on through the queued draw instead of restarting, so the chosen one
    // comes up once. acted shows at the end that it was reached at all.
    bool acted = false;
    watchEventPoints([&](int p) {
        if (p != point || acted)
            return;
        acted = true;
        ScheduleTable &table = m_state->table;
        if (action == u"draw June"_s) {
            m_calendar->DrawCalendarMonth(u"2024/6/01"_s);
        } else if (action == u"draw May"_s) {
            m_calendar->DrawCalendarMonth(u"2024/5/01"_s);
        } else if (action == u"grow and draw May"_s) {
            // The entries go round all 31 days and 16 colour indexes: i = 33 gives the 3rd with
            // colour 33 % 16 = 1.
            for (int i = 0; i < 500; ++i)
                table.append(oneOff(u"2024/5/%1"_s.arg(i % 31 + 1), u"追加%1"_s.arg(i), i % 16));
            m_calendar->DrawCalendarMonth(u"2024/5/01"_s);
        } else if (action == u"free and draw May"_s) {
            table.remove(1);
            table.remove(3);
            m_calendar->DrawCalendarMonth(u"2024/5/01"_s);
        } else if (action == u"draw June then July"_s) {
            m_calendar->DrawCalendarMonth(u"2024/6/01"_s);
            m_calendar->DrawCalendarMonth(u"2024/7/01"_s);
        }
        // A month list elsewhere may set its own month in the middle.
        m_state->SetDaysInMonth(u"2024/2/01"_s);
    });
    m_calendar->DrawCalendarMonth(u"2024/5/01"_s);
    QVERIFY(acted);
    // The watcher refers to locals of this test, and the reference calendar below draws on the
    // same desktop.
    watchEventPoints(nullptr);

    QCOMPARE(m_state->DisplayedMonth, finalMonth);

    // The grid must look as a single draw of the final month on the final
    // table would make it.
    AppState reference;
    reference.settings = m_state->settings;
    // The table is taken over after the draws, with its keys already rewritten; a further draw of
    // the same month must leave them as they are.
    reference.table = m_state->table;
    auto fresh = makeCalendar(reference, m_desktop);
    fresh->DrawCalendarMonth(finalMonth);
    QCOMPARE(gridLook(*m_calendar), gridLook(*fresh));
    QCOMPARE(keysOf(m_state->table), keysOf(reference.table));
    QCOMPARE(m_calendar->picture()->image().toImage(), fresh->picture()->image().toImage());
}

// The number of paints is read at every event point of a draw: none may come while the grid is
// half written, and at least one must come after the draw has ended.
void TestMonthGrid::gridIsRewrittenOutOfSight()
{
    setEntries({oneOff(u"2024/5/3"_s, u"a"_s, 9), oneOff(u"2024/5/4"_s, u"b"_s, 12)});
    m_calendar->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_calendar.get()));
    m_calendar->DrawCalendarMonth(u"2024/6/01"_s);
    // Paints still due from the June draw are handled now, before the counter is installed.
    QApplication::processEvents();

    PaintCounter counter;
    m_calendar->picture()->installEventFilter(&counter);
    for (int n = 0; n < MonthGrid::CellCount; ++n) {
        textLabel(*m_calendar, n)->installEventFilter(&counter);
        shadowLabel(*m_calendar, n)->installEventFilter(&counter);
    }
    QList<int> paintsAtPoints;
    watchEventPoints([&](int) { paintsAtPoints << counter.paints; });
    m_calendar->DrawCalendarMonth(u"2024/5/01"_s);
    watchEventPoints(nullptr);

    QVERIFY(paintsAtPoints.size() >= 3);
    for (int paints : paintsAtPoints)
        QCOMPARE(paints, 0);
    // This also proves that the counter sees paints, so that the zeros above mean something.
    QTRY_VERIFY(counter.paints > 0);
}

QTEST_MAIN(TestMonthGrid)
#include "tst_month_grid.moc"

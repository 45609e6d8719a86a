/*
 * Builds the month list window, fills its day rows from the schedule table and keeps layout,
 * scrolling and highlight in step. A fill goes from ListMonth through MonthMarks to prepareDay and
 * placeMarks for each day, then layoutRows stacks the rows and updateScrollRange fits the scroll
 * bar to their height. Positions are kept in units and turned into pixels when placed. The
 * highlighted row and its saved colours live in AppState, not in the window; because a fill
 * repaints the tints, reselectRow has to follow it when a highlight is to survive.
 */
#include "monthlist/ListFrm.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "monthlist/ClippingPanel.h"
#include "monthlist/ListCell.h"
#include "monthlist/ListMenus.h"
#include "monthlist/ListPictures.h"
#include "monthlist/ListUnits.h"
#include "platform/SystemColors.h"
#include "platform/Units.h"
#include "platform/WaitCursor.h"
#include "schedule/DateRules.h"
#include "schedule/ListRowLook.h"
#include "schedule/MonthMarks.h"
#include "schedule/MonthTitle.h"
#include "schedule/Palette.h"
#include "schedule/Rounding.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int ToolbarHeight = 360;
constexpr int StatusBarHeight = 255;
// The headers start at 360 and are 225 high, so they end at 585 and leave 15 units above the list.
constexpr int ListTop = 600;
constexpr int ListDesignHeight = 2415;
// One step of the scroll bar's value moves the rows by this many units.
constexpr int ScrollStepUnits = 100;
// Margins of the resize: BackPic is 410 narrower than the window, the
// scroll bar 400 left of its right edge, and both 890 lower than the
// client area (tool bar, headers, status bar).
constexpr int BackPicWidthMargin = 410;
// The bar starts 10 units right of BackPic's edge: in a window 5550 wide, BackPic ends at 5140 and
// the bar covers 5150 to 5405.
constexpr int ScrollLeftMargin = 400;
// Made up of the 600 above the list, the 255 of the status bar and 35 units left free between
// them.
constexpr int ListHeightMargin = 890;
// Below this width of ListPic the columns keep their last widths.
constexpr int FrozenColumnsWidth = 2000;
constexpr int AlarmRightMargin = 40;

// The tints also serve as keys: SelectListRow compares a row's saved background with them to
// choose its mark colour. They must therefore stay different from each other and survive the
// conversion to the saved colour number and back.
const QColor SundayTint(255, 235, 235);
const QColor WeekdayTint(255, 255, 235);
const QColor SaturdayTint(235, 235, 255);

QColor paletteColor(int colorNumber)
{
    return SystemColors::toQColor(Palette::value(colorNumber));
}

// "ＭＳ ゴシック" where it exists; else a Japanese font whose half-width
// digits are half as wide as a kanji, as they are in that font, so that
// "31" fits its 255-unit cell.
QFont gothicFont(double points)
{
    QFont font;
    font.setFamilies(
        {u"ＭＳ ゴシック"_s, u"MS Gothic"_s, u"Noto Sans Mono CJK JP"_s, u"VL Gothic"_s, u"IPAGothic"_s});
    // Used by Qt's font matching when none of the named families is installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(points);
    return font;
}

} // namespace

// The order matters: the rows need the panel that buildControls makes and the line height measured
// from their font, arrange needs the rows, and the first fill needs the arranged sizes.
ListFrm::ListFrm(AppState &state, CalendarControl &calendar, const QDate &today, QWidget *parent)
    : QWidget(parent, Qt::Window), m_state(state), m_calendar(calendar)
{
    setObjectName(u"ListFrm"_s);
    setWindowIcon(ListPictures::windowIcon());
    buildControls(today);

    // The load: no row highlighted, the rows made, the list filled.
    m_state.ListSelectedRow = 0;
    // Placeholders: with no row selected, SelectListRow restores nothing and so does not read them
    // before it has stored real colours.
    m_state.ListSavedBackColor = 0;
    m_state.ListSavedForeColor = 0;

    const QFont font = gothicFont(9);
    m_lineUnits = ListRow::lineUnitsFor(QFontMetrics(font).height());
    // Row 0 is a hidden template that the day rows are made from and laid out after; it keeps the
    // array index equal to the day number.
    m_rows[0] = ListRow(0, m_listPic, font, m_lineUnits);
    m_rows[0].setVisible(false);
    for (int d = 1; d <= RowCount; ++d) {
        m_rows[std::size_t(d)] = ListRow(d, m_listPic, font, m_lineUnits, &m_rows[0]);
        // Clicks on the cells reach the window through eventFilter, which reads the row from the
        // cell's index.
        for (ListCell *cell : m_rows[std::size_t(d)].cells())
            cell->installEventFilter(this);
        m_rows[std::size_t(d)].setVisible(true);
    }

    // Laid out for its own size before the first fill, so that the scroll
    // range the opener reads is that of the window as it will be shown.
    resize(Units::toPixels(WindowWidthUnits), Units::toPixels(WindowHeightUnits));
    // The menu bar has no final geometry yet, so its size hint stands in for its height;
    // resizeEvent lays the window out again with the real one.
    arrange(Units::toUnits(width()), Units::toUnits(std::max(0, height() - m_menuBar->sizeHint().height())));
    FillMonthList();
}

ListFrm::~ListFrm() = default;

// The object names given here and in ListMenus are what action() and menu() search for. The menus
// come first because the Edit menu is fetched by name straight after.
void ListFrm::buildControls(const QDate &today)
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(u"MenuBar"_s);
    ListMenus::buildMenus(m_menuBar);
    m_editMenu = menu(u"MNU_E"_s);
    // The shortcuts work wherever the focus is in the window.
    for (QAction *item : m_menuBar->findChildren<QAction *>())
        if (!item->shortcut().isEmpty())
            addAction(item);

    // Holds everything below the menu bar, so that positions inside it do not depend on the menu
    // bar's height.
    m_client = new QWidget(this);
    m_client->setObjectName(u"Client"_s);

    m_toolbar = new QToolBar(m_client);
    m_toolbar->setObjectName(u"Toolbar1"_s);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    ListMenus::buildToolbar(m_toolbar);
    ListUnits::place(m_toolbar, 0, 0, WindowWidthUnits, ToolbarHeight);

    struct Header
    {
        const char *name;
        QRect units;
        Qt::Alignment alignment;
        const char16_t *caption;
        double points;
    };
    // Neighbouring headers overlap by 15 units so that their border lines coincide: the first ends
    // at 20 + 255 = 275 and the second starts at 260. arrange addresses the last two by their
    // positions 2 and 3.
    const std::array<Header, 4> headers{{
        {"DateLBt", QRect(20, 360, 255, 225), Qt::AlignHCenter, u"日", 9},
        {"DayLBt", QRect(260, 360, 255, 225), Qt::AlignHCenter, u"曜", 9},
        {"ScheduleLBt", QRect(500, 360, 2415, 225), Qt::AlignHCenter, u"予    定", 9},
        {"AlarmLBt", QRect(2900, 360, 735, 225), Qt::AlignHCenter, u"アラーム", 8.25},
    }};
    for (std::size_t c = 0; c < headers.size(); ++c) {
        const Header &h = headers[c];
        auto *cell = new ListCell(QLatin1String(h.name), -1, h.alignment, m_client);
        cell->setFont(gothicFont(h.points));
        cell->setAutoFillBackground(false);
        cell->setCaption(QString::fromUtf16(h.caption));
        ListUnits::place(cell, h.units);
        m_headers[c] = cell;
    }

    m_backPic = new ClippingPanel(m_client);
    m_backPic->setObjectName(u"BackPic"_s);
    ListUnits::place(m_backPic, 0, ListTop, 4455, ListDesignHeight);

    // As a child of the viewport the rows panel is clipped to it, so scrolling is no more than
    // moving the panel up.
    m_listPic = new QWidget(m_backPic->viewport());
    m_listPic->setObjectName(u"ListPic"_s);
    // The area below the last row has the window's colour.
    m_listPic->setAutoFillBackground(true);
    m_listPic->setBackgroundRole(QPalette::Window);
    ListUnits::place(m_listPic, 0, 0, 3735, 1815);

    m_scroll = new QScrollBar(Qt::Vertical, m_client);
    m_scroll->setObjectName(u"VScroll1"_s);
    // Nothing to scroll until updateScrollRange has compared the heights.
    m_scroll->setRange(0, 0);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(5);
    ListUnits::place(m_scroll, 4800, ListTop, 255, ListDesignHeight);
    // Dragging the thumb moves the rows at once: the value follows it.
    m_scroll->setTracking(true);
    connect(m_scroll, &QScrollBar::valueChanged, this, &ListFrm::scrollRows);

    m_statusBar = new QStatusBar(m_client);
    m_statusBar->setObjectName(u"StatusBar1"_s);
    m_statusBar->setSizeGripEnabled(false);
    m_todayPanel = new QLabel(m_statusBar);
    m_todayPanel->setObjectName(u"Panel1"_s);
    m_todayPanel->setToolTip(u"今日"_s);
    m_statusBar->addWidget(m_todayPanel, 1);
    setToday(today);
}

QAction *ListFrm::action(const QString &name) const
{
    // Searches the whole tree below the window, so menu items and tool buttons are found alike;
    // null when the name is unknown.
    return findChild<QAction *>(name);
}

QMenu *ListFrm::menu(const QString &name) const
{
    return findChild<QMenu *>(name);
}

void ListFrm::setToday(const QDate &today)
{
    const QString text = today.toString(u"yy/MM/dd"_s);
    // An unchanged date leaves the label alone, so repeated calls cause no repaint.
    if (m_todayPanel->text() != text)
        m_todayPanel->setText(text);
}

void ListFrm::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

int ListFrm::captionYear() const
{
    // The title is the source here, so whatever is passed to setCaption must keep the MonthTitle
    // form.
    return MonthTitle::year(windowTitle());
}

int ListFrm::captionMonth() const
{
    return MonthTitle::month(windowTitle());
}

// --- Filling ---------------------------------------------------------------

void ListFrm::FillMonthList()
{
    m_state.ListOpen = true;
    m_calendar.disableCalendar();

    ListRow &templateRow = m_rows[0];
    // Puts the template just above the panel, its lower edge at 0; layoutRows starts the first day
    // from that edge.
    templateRow.setTop(-templateRow.height());

    const DateRules::KeyParts month = DateRules::readParts(m_state.ListMonth);
    const NationalHolidayMarks holidays =
        m_state.settings.NationalHolidays ? NationalHolidayMarks::Shown : NationalHolidayMarks::Hidden;
    const MonthMarks marks = month.ok ? MonthMarks::build(m_state.table, month.year, month.month,
                                                          SubstitutePolicy::MonthList, holidays)
                                      : MonthMarks();
    // The rows are those of ListMonth itself, whatever month the calendar
    // last gave DaysInMonth.
    const int days = marks.daysInMonth();
    for (int d = 1; d <= days; ++d) {
        ListRow &row = m_rows[std::size_t(d)];
        // Weekdays run from 1 (Sunday) to 7 (Saturday). In a month starting on a Wednesday (4),
        // day 1 gives (4 + 1 - 2) % 7 + 1 = 4 and day 5 gives 7 % 7 + 1 = 1, a Sunday.
        prepareDay(row, d, (marks.firstWeekday() + d - 2) % 7 + 1);
        placeMarks(row, marks.day(d));
    }
    // Set before any reselection, since SelectListRow accepts rows up to this number only.
    m_listedDays = days;
    // The layout sets ListPic's height, which the scroll range is computed from, so it has to come
    // first.
    layoutRows(days);
    updateScrollRange();
}

// Rows are reused from month to month, so the old captions are cleared and the weekday's tint and
// mark colour set before placeMarks adds the day's own entries.
void ListFrm::prepareDay(ListRow &row, int day, int weekday)
{
    row.date()->setCaption(QString::number(day));
    row.day()->setCaption(DateRules::weekdayCharacter(weekday));
    row.schedule()->setCaption(QString());
    row.alarm()->setCaption(QString());
    if (weekday == 1) {
        row.setMarkColor(paletteColor(Palette::HolidayColorNumber));
        row.setBackground(SundayTint);
    } else if (weekday == 7) {
        row.setMarkColor(paletteColor(9));
        row.setBackground(SaturdayTint);
    } else {
        row.setMarkColor(paletteColor(0));
        row.setBackground(WeekdayTint);
    }
}

void ListFrm::placeMarks(ListRow &row, const DayMarks &marks)
{
    // A day without marks keeps what prepareDay gave it.
    if (marks.isEmpty())
        return;
    // The separator decides the row's height: two entries joined as "A\r\nB" hold one carriage
    // return, so lineCount gives 2 and layoutRows makes the row two lines high.
    row.schedule()->setCaption(marks.joinedText(u"\r\n"));
    row.alarm()->setCaption(marks.alarm);
    const ListRowLook::Look look = ListRowLook::of(marks);
    // A holiday overrides the weekday's look, so one that falls on a Saturday gets the Sunday
    // tint.
    if (look.holiday) {
        row.setMarkColor(paletteColor(Palette::HolidayColorNumber));
        row.setBackground(SundayTint);
    }
    // Comes after setMarkColor, which also colours the alarm cell and would otherwise replace the
    // entry's colour there.
    row.schedule()->setForeground(paletteColor(look.textColorNumber));
    row.alarm()->setForeground(paletteColor(look.textColorNumber));
}

void ListFrm::layoutRows(int days)
{
    const ListRow &templateRow = m_rows[0];
    // Each row starts RowOverlapUnits above the end of the one before, so that their border lines
    // fall together; the first therefore starts that much above the panel's top.
    int top = templateRow.top() + templateRow.height() - ListRow::RowOverlapUnits;
    int extra = 0;
    for (int d = 1; d <= days; ++d) {
        ListRow &row = m_rows[std::size_t(d)];
        const int lines = row.schedule()->lineCount();
        row.setTop(top);
        // With a line of 220 units, a day with three entries is 660 high and adds 2 to extra.
        row.setHeight(lines * m_lineUnits);
        row.setVisible(true);
        extra += lines - 1;
        top += row.height() - ListRow::RowOverlapUnits;
    }
    // Rows after the month's last day are not part of the list.
    for (int d = days + 1; d <= RowCount; ++d) {
        m_rows[std::size_t(d)].setTop(0);
        m_rows[std::size_t(d)].setVisible(false);
    }
    QRect pic = ListUnits::unitsOf(m_listPic);
    // Counts one row more than the month has days, so a 30-day month gets 31 row steps. The extra
    // lines are added on top: two of them at 220 units make the panel 440 higher.
    pic.setHeight((templateRow.height() - ListRow::RowOverlapUnits) * (days + 1) + extra * m_lineUnits);
    ListUnits::place(m_listPic, pic);
}

void ListFrm::updateScrollRange()
{
    const int listHeight = ListUnits::unitsOf(m_listPic).height();
    const int backHeight = ListUnits::unitsOf(m_backPic).height();
    // The range is the hidden part of the list in steps of 100 units: a list 2530 units higher
    // than BackPic gives 25.3, rounded to 25. A list that fits gives 0.
    const int maximum = listHeight > backHeight
                            ? int(Rounding::halfToEven(double(listHeight - backHeight) / ScrollStepUnits))
                            : 0;
    // A value beyond the new maximum becomes the maximum, and the rows follow.
    m_scroll->setMaximum(maximum);
    // setMaximum signals a value change only when it has to lower the value, so the panel is
    // placed here explicitly for the other cases.
    scrollRows(m_scroll->value());
}

void ListFrm::scrollRows(int value)
{
    QRect pic = ListUnits::unitsOf(m_listPic);
    // Value 3 puts the panel's top at -300; its size and left edge stay as they were.
    pic.moveTop(-ScrollStepUnits * value);
    ListUnits::place(m_listPic, pic);
}

// The highlight is not restored here; callers that want to keep it call reselectRow afterwards.
void ListFrm::refill()
{
    m_listPic->hide();
    FillMonthList();
    m_listPic->show();
}

void ListFrm::showListMonth(const QString &monthText)
{
    WaitCursor wait;
    // Stored first because the refill reads the month from the state, not from an argument.
    m_state.ListMonth = monthText;
    m_state.SetDaysInMonth(m_state.ListMonth);
    refill();
    reselectRow();
    const DateRules::KeyParts month = DateRules::readParts(m_state.ListMonth);
    // The commands read year and month back from the caption, so it has to follow each change of
    // the listed month.
    setCaption(MonthTitle::text(month.year, month.month));
}

// --- Selection -------------------------------------------------------------

QColor ListFrm::highlight() const
{
    return palette().color(QPalette::Highlight);
}

QColor ListFrm::highlightedText() const
{
    return palette().color(QPalette::HighlightedText);
}

bool ListFrm::showsHighlight(int row) const
{
    // The range is tested first because the array access after it is unchecked.
    return row >= 1 && row <= m_listedDays &&
           m_rows[std::size_t(row)].schedule()->background() == highlight();
}

// Paints the chosen row, gives the previous one its colours back, then remembers the new row.
// Going from 5 to 12, row 12's colours are read before it is painted, row 5 is restored from the
// saved pair, and only then does row 12's pair replace it. A row already highlighted is refused,
// since its highlight colours would otherwise be saved as its tint.
void ListFrm::SelectListRow(int row)
{
    if (row < 1 || row > m_listedDays || showsHighlight(row))
        return;
    ListRow &chosen = m_rows[std::size_t(row)];
    const QColor back = chosen.schedule()->background();
    const QColor fore = chosen.schedule()->foreground();
    chosen.setBackground(highlight());
    for (ListCell *cell : chosen.cells())
        cell->setForeground(highlightedText());

    const int previous = m_state.ListSelectedRow;
    if (previous >= 1 && previous <= RowCount) {
        ListRow &old = m_rows[std::size_t(previous)];
        const QColor savedBack = SystemColors::toQColor(m_state.ListSavedBackColor);
        old.setBackground(savedBack);
        // Date, weekday and alarm take the colour of the tint, not the one
        // they had: an alarm in an entry's colour turns black, blue or red.
        if (savedBack == SaturdayTint)
            old.setMarkColor(paletteColor(9));
        else if (savedBack == SundayTint)
            old.setMarkColor(paletteColor(Palette::HolidayColorNumber));
        else
            old.setMarkColor(paletteColor(0));
        // The entry text gets back the exact colour it had, as it may be an entry's own and cannot
        // be derived from the tint.
        old.schedule()->setForeground(SystemColors::toQColor(m_state.ListSavedForeColor));
    }
    m_state.ListSavedBackColor = SystemColors::fromQColor(back);
    m_state.ListSavedForeColor = SystemColors::fromQColor(fore);
    m_state.ListSelectedRow = row;
}

void ListFrm::reselectRow()
{
    const int row = m_state.ListSelectedRow;
    // Cleared first so that SelectListRow sees no previous row. Otherwise it would take the same
    // row as the previous one and paint the saved tint over the new highlight. If the month lacks
    // the day, the call returns early and the 0 remains.
    m_state.ListSelectedRow = 0;
    SelectListRow(row);
}

// --- Window ----------------------------------------------------------------

void ListFrm::arrange(int outerWidthUnits, int clientHeightUnits)
{
    // Panels are placed first, then the columns that depend on the panel's resulting width, and
    // last the scroll range, which depends on its height.
    const int w = outerWidthUnits;
    const int h = clientHeightUnits;
    ListUnits::place(m_toolbar, 0, 0, w, ToolbarHeight);
    ListUnits::place(m_statusBar, 0, std::max(0, h - StatusBarHeight), w, StatusBarHeight);

    // Too low a window (minimised, or under 890 units of client area) gives
    // the panel and the scroll bar no height rather than a negative one.
    ListUnits::place(m_backPic, 0, ListTop, w - BackPicWidthMargin, h - ListHeightMargin);
    QRect pic = ListUnits::unitsOf(m_listPic);
    // Only the width follows BackPic; the height belongs to layoutRows.
    pic.setWidth(ListUnits::unitsOf(m_backPic).width());
    ListUnits::place(m_listPic, pic);
    ListUnits::place(m_scroll, w - ScrollLeftMargin, ListTop, 255, h - ListHeightMargin);

    const int p = pic.width();
    if (p > FrozenColumnsWidth) {
        QRect schedule = ListUnits::unitsOf(m_headers[2]);
        // In a window 5550 wide, p is about 5140: the schedule header becomes 3930 wide and ends
        // at 4430, while the alarm header starts at 5140 - 735 - 40 = 4365. The alarm header was
        // created later and so lies on top of the 65 units they share.
        schedule.setWidth(p - 1210);
        ListUnits::place(m_headers[2], schedule);
        QRect alarm = ListUnits::unitsOf(m_headers[3]);
        alarm.moveLeft(p - alarm.width() - AlarmRightMargin);
        ListUnits::place(m_headers[3], alarm);
        // Includes the hidden template row, so its columns keep the same widths as the day rows.
        for (ListRow &row : m_rows) {
            row.setScheduleWidth(p - 1240);
            row.setAlarmLeft(p - ListUnits::unitsOf(row.alarm()).width() - AlarmRightMargin);
        }
    }
    updateScrollRange();
}

void ListFrm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A narrow window can wrap the menu bar onto more lines, so its height is asked for the
    // current width, with the size hint as fallback. Capping it at the window's height keeps the
    // client area from getting a negative one.
    const int barHeight =
        std::min(height(), m_menuBar->heightForWidth(width()) > 0 ? m_menuBar->heightForWidth(width())
                                                                  : m_menuBar->sizeHint().height());
    m_menuBar->setGeometry(0, 0, width(), barHeight);
    m_client->setGeometry(0, barHeight, width(), height() - barHeight);
    arrange(Units::toUnits(width()), Units::toUnits(m_client->height()));
}

void ListFrm::wheelEvent(QWheelEvent *event)
{
    // The cells and panels leave the wheel to their window: over the rows
    // it turns the scroll bar, exactly as over the bar itself.
    const QPoint overPanel = m_backPic->mapFrom(this, event->position().toPoint());
    if (!m_backPic->rect().contains(overPanel)) {
        // Left unaccepted so that Qt can treat it as a wheel event this window has no use for.
        event->ignore();
        return;
    }
    // The position is translated into the scroll bar's coordinates and the rest copied. sendEvent
    // delivers at once, so an event on the stack is enough, and the bar's acceptance is then
    // passed back to the original event.
    QWheelEvent forwarded(m_scroll->mapFrom(this, event->position()), event->globalPosition(),
                          event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                          event->phase(), event->inverted(), event->source(), event->pointingDevice());
    QCoreApplication::sendEvent(m_scroll, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}

void ListFrm::popupEditMenu(const QPoint &globalPos)
{
    m_editMenu->exec(globalPos);
}

// Turns mouse events on row cells into selection, the Edit menu and the double click signal.
// Returning true keeps the event from the cell; what is not handled goes to the base class.
bool ListFrm::eventFilter(QObject *watched, QEvent *event)
{
    const auto *cell = qobject_cast<ListCell *>(watched);
    if (!cell)
        return QWidget::eventFilter(watched, event);
    const int row = cell->index();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Any button highlights the row on the press. A right click has thus set ListSelectedRow
        // before its release opens the menu, and the menu's commands act on the row under the
        // pointer.
        SelectListRow(row);
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton)
            popupEditMenu(mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // The press that began the double click has highlighted the row.
        SelectListRow(row);
        Q_EMIT rowDoubleClicked(row);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void ListFrm::closeEvent(QCloseEvent *event)
{
    // Cleared before the calendar is updated, so that the calendar finds the list already marked
    // closed.
    m_state.ListOpen = false;
    m_calendar.UpdateCalendarZOrder();
    event->accept();
    // Emitted last, because the owner may destroy the window in response.
    Q_EMIT unloaded();
}

#include "calendar/CalendarFrm.h"

#include "app/AppState.h"
#include "calendar/CalendarPainter.h"
#include "calendar/MonthGrid.h"
#include "platform/DesktopWindowing.h"
#include "platform/SystemColors.h"
#include "platform/Units.h"
#include "schedule/DateRules.h"
#include "schedule/MonthMarks.h"
#include "schedule/MonthTitle.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int WindowWidthUnits = 1665;
constexpr int WindowHeightUnits = 1770;
// How long after a show the window manager has surely placed the window.
constexpr int PlaceCheckDelayMs = 300;
// How many times, that far apart, a shown window is looked at until the
// window manager has put it on the screen.
constexpr int RedrawChecks = 10;
// How long a compositing manager's coming or going waits for a draw or a
// drag under way to end.
constexpr int CompositorRetryMs = 100;
// How many placed entries a draw goes between looking at the clock.
constexpr int ClockCheckEntries = 32;

} // namespace

CalendarFrm::CalendarFrm(AppState &state, DesktopWindowing &desktop, const ProgressFn &progress,
                         QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_state(state), m_desktop(desktop),
      m_snapshot(desktop), m_progress(progress),
      m_queue([this](const QString &month) { drawMonthNow(month); }, [this] { refreshNow(); })
{
    setObjectName(QStringLiteral("CalendarFrm"));
    setWindowTitle(QStringLiteral("Kumomado"));
    // Shown again after every desktop copy: never take the focus from the
    // user's window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The calendar lies on the desktop and is seldom the active window; its
    // days must show their entries all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFixedSize(Units::toPixels(WindowWidthUnits), Units::toPixels(WindowHeightUnits));
    // Made with per-pixel alpha under a compositing manager, before the
    // native window exists (see matchWindowToCompositor).
    m_translucent = wantsTranslucentWindow();
    if (m_translucent)
        setAttribute(Qt::WA_TranslucentBackground);

    m_picture = new StoredImagePanel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setGeometry(rect());
    // Every move over the background counts (it sends the window to the
    // bottom again), with a button down or not.
    m_picture->setMouseTracking(true);

    m_grid = std::make_unique<MonthGrid>(m_picture, m_state.settings, m_desktop,
                                         [this](int percent) { reportProgress(percent); });
    m_painter = std::make_unique<CalendarPainter>(*m_picture, *m_grid, m_state.settings);

    m_picture->clearTo(SystemColors::toQColor(m_state.settings.CalendarBackColor));
    placeBySettings();
    applyWindowHints();
    // Clicks on the transparent pixels are the calendar's all the same.
    m_desktop.takeInputEverywhere(this);
    m_desktop.watchCompositor(this, [this] { compositorChanged(); });

    connect(m_picture, &StoredImagePanel::exposedWhileLive, this, &CalendarFrm::windowUncovered);
}

CalendarFrm::~CalendarFrm() = default;

void CalendarFrm::placeBySettings()
{
    // The settings keep the stored place, so that the calendar goes back there
    // once the screen it was on is there again.
    const QPoint stored(Units::toPixels(m_state.settings.Left), Units::toPixels(m_state.settings.Top));
    placeAt(m_desktop.placeOnScreens(QRect(stored, size())));
}

void CalendarFrm::placeAt(const QPoint &place)
{
    m_placed = place;
    m_sincePlaced.restart();
    move(place);
}

void CalendarFrm::backToPlace()
{
    // Qt's idea of the place can fall behind the window system's after the
    // window was mapped again (at times it takes the corner of the screen),
    // and the window would be mapped there the next time: it goes back to
    // where the program put it, which is where it was seen and copied.
    if (pos() != m_placed)
        move(m_placed);
}

void CalendarFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_sincePlaced.restart();
    // Looked at once the window manager has taken the window in.
    QTimer::singleShot(PlaceCheckDelayMs, this, [this] {
        mendPlace();
        redrawOnceOnScreen(RedrawChecks);
    });
}

void CalendarFrm::redrawOnceOnScreen(int checksLeft)
{
    if (!isVisible() || m_snapshotting)
        return;
    // What was drawn before the window manager showed the window's frame
    // never reached the screen, and on a busy machine the exposure that
    // should have it drawn again does not always come: once the window is
    // on the screen, it is drawn again from what it holds.
    if (!m_desktop.isOnScreen(this)) {
        if (checksLeft > 1)
            QTimer::singleShot(PlaceCheckDelayMs, this,
                               [this, checksLeft] { redrawOnceOnScreen(checksLeft - 1); });
        return;
    }
    update();
}

void CalendarFrm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Right after the program showed or moved the window, moves are the
    // window manager placing it or late reports of the program's own: the
    // look after a show sees to them.
    if (m_placeCheckPending || m_dragger.isDragging() || m_sincePlaced.elapsed() < m_mapSettleMs)
        return;
    m_placeCheckPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placeCheckPending = false;
            adoptPlace();
        },
        Qt::QueuedConnection);
}

void CalendarFrm::mendPlace()
{
    if (!isVisible() || m_snapshotting || m_dragger.isDragging())
        return;
    // Mapped again, the window can be placed by the window manager on its
    // own (the corner of the screen), or Qt's idea of the place can fall
    // behind the window system's, and the window would be mapped there the
    // next time: it goes where the program put it.
    const QPoint seen = m_desktop.windowPlace(this).topLeft();
    if (seen == m_placed && pos() == m_placed)
        return;
    if (seen != m_placed && pos() == m_placed)
        move(m_placed + QPoint(0, 1)); // Qt sends nothing for a move to where it thinks it is
    move(m_placed);
}

void CalendarFrm::adoptPlace()
{
    if (!isVisible() || m_snapshotting || m_dragger.isDragging())
        return;
    // Moved through the window manager (the user's own move with it): that
    // is where the user sees it, and where the next copy is taken.
    const QPoint seen = m_desktop.windowPlace(this).topLeft();
    if (seen == pos())
        m_placed = seen;
}

void CalendarFrm::placeTitle()
{
    const bool icons = m_state.settings.MonthIcon;
    m_grid->placeTitle(icons);
    for (const QString &name : {u"Image1"_s, u"Image2"_s}) {
        if (auto *picture = m_picture->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly))
            picture->setVisible(icons);
    }
}

void CalendarFrm::applyWindowHints()
{
    // The window manager forgets a withdrawn window's states, so they are
    // set again before every mapping.
    m_desktop.setSkipTaskbar(this);
    if (m_keptBelow)
        m_desktop.setKeepBelow(this, true);
}

void CalendarFrm::reportProgress(int percent)
{
    if (!m_progress || percent == m_lastProgress)
        return;
    m_lastProgress = percent;
    m_progress(percent);
}

void CalendarFrm::letEventsRun()
{
    m_desktop.letEventsRun();
    m_sinceEvents.restart();
}

// ---- drawing ---------------------------------------------------------------

void CalendarFrm::DrawCalendarMonth(const QString &monthText)
{
    // Asked for from an event handled in the middle of a draw or a desktop
    // copy, the month is the shown one at once and is drawn after.
    if (m_queue.isBusy())
        m_state.DisplayedMonth = monthText;
    m_queue.requestDraw(monthText);
}

void CalendarFrm::drawMonthNow(const QString &monthText)
{
    const DateRules::KeyParts parts = DateRules::readParts(monthText);
    const QDate first =
        parts.ok && parts.year >= 1 && parts.year <= 9999 ? QDate(parts.year, parts.month, 1) : QDate();
    if (!first.isValid())
        return; // no month to show: the grid stays as it is

    StoredImagePanel::HoldScope hold(m_picture);
    m_state.DisplayedMonth = monthText;
    m_state.SetDaysInMonth(monthText);
    // Handlers that run in the middle may set DaysInMonth for a month of
    // their own; the draw keeps the one it began with.
    const int daysInMonth = m_state.DaysInMonth;

    // The grid is rewritten out of sight: the user sees one change, not 49.
    m_picture->setUpdatesEnabled(false);
    m_lastProgress = -1;

    drawBackground();
    m_painter->drawFrame();
    m_painter->writeDayNumbers(DateRules::weekdayNumber(first), daysInMonth,
                               [this](int percent) { reportProgress(percent); });

    m_grid->cell(MonthGrid::TitleCell).setCaption(MonthTitle::text(parts.year, parts.month));
    letEventsRun();

    placeEntries(parts.year, parts.month);

    DrawTodayCursor(monthText);
    m_picture->setUpdatesEnabled(true);
    m_picture->update();
}

void CalendarFrm::drawBackground()
{
    const QColor background = SystemColors::toQColor(m_state.settings.CalendarBackColor);
    if (!m_state.settings.Transparency) {
        m_picture->clearTo(background);
        return;
    }
    if (seesThrough()) {
        m_picture->clearToTransparent();
        return;
    }
    m_snapshotting = true;
    const QPixmap copy = m_snapshot.takeUnder(this, m_placed, [this](const QPixmap &) {
        applyWindowHints();
        backToPlace();
    });
    m_snapshotting = false;
    if (copy.isNull())
        m_picture->clearTo(background);
    else
        m_picture->setImage(copy);
}

void CalendarFrm::placeEntries(int year, int month)
{
    MonthMarks::Hooks hooks;
    hooks.visiting = [this](int index, int count) { reportProgress(int(qint64(45) * index / count) + 55); };
    // Letting events run after every entry would cost more than the draw
    // itself with 100,000 entries: it runs once the interval has passed,
    // which keeps the window and the splash repainting.
    hooks.placed = [this, placed = 0]() mutable {
        // The clock is read every few entries: reading it costs more than
        // placing one. Without an interval there is nothing to read.
        const bool due = m_entryEventIntervalMs <= 0 || (++placed % ClockCheckEntries == 0 &&
                                                         m_sinceEvents.elapsed() >= m_entryEventIntervalMs);
        if (due)
            letEventsRun();
    };
    m_sinceEvents.restart();
    const NationalHolidayMarks holidays =
        m_state.settings.NationalHolidays ? NationalHolidayMarks::Shown : NationalHolidayMarks::Hidden;
    m_painter->paintMarks(
        MonthMarks::build(m_state.table, year, month, SubstitutePolicy::Calendar, holidays, hooks));
    reportProgress(100);
}

void CalendarFrm::DrawTodayCursor(const QString &monthText)
{
    const DateRules::KeyParts parts = DateRules::readParts(monthText);
    if (!m_today.isValid() || !parts.ok || parts.year != m_today.year() || parts.month != m_today.month())
        return;
    StoredImagePanel::HoldScope hold(m_picture);
    const QDate first(m_today.year(), m_today.month(), 1);
    m_painter->drawTodayMark(MonthGrid::cellOfDay(DateRules::weekdayNumber(first), m_today.day()));
    letEventsRun();
}

void CalendarFrm::drawFrame()
{
    m_painter->drawFrame();
}

// ---- the desktop copy ------------------------------------------------------

void CalendarFrm::RefreshDesktopSnapshot()
{
    if (!m_state.settings.Transparency)
        return;
    m_queue.requestRefresh();
}

bool CalendarFrm::seesThrough()
{
    return m_state.settings.Transparency && m_translucent && m_desktop.compositorRuns(this);
}

bool CalendarFrm::wantsTranslucentWindow()
{
    return m_desktop.offersTranslucentWindows() && m_desktop.compositorRuns(this);
}

void CalendarFrm::compositorChanged()
{
    // A compositing manager came or went: the window is made again to suit
    // it, and the background changes over from the copy to the live
    // desktop or back.
    if (m_queue.isBusy() || m_dragger.isPressed()) {
        QTimer::singleShot(CompositorRetryMs, this, [this] { compositorChanged(); });
        return;
    }
    matchWindowToCompositor();
    if (m_state.settings.Transparency && m_picture->isSeeThrough() != seesThrough())
        RefreshDesktopSnapshot();
}

void CalendarFrm::matchWindowToCompositor()
{
    // Under a compositing manager the window carries per-pixel alpha, so
    // that the desktop can show through it. Without one it must not: the X
    // server would then composite it on its own, and the window would no
    // longer learn that it was covered and uncovered, which its desktop
    // copy is taken on. The choice is made with the native window, so the
    // window is made again.
    const bool wanted = wantsTranslucentWindow();
    if (wanted == m_translucent)
        return;
    const bool wasVisible = isVisible();
    {
        StoredImagePanel::HoldScope hold(m_picture);
        m_snapshotting = true;
        if (wasVisible)
            hide();
        destroy();
        m_translucent = wanted;
        setAttribute(Qt::WA_TranslucentBackground, wanted);
        create();
        applyWindowHints();
        m_desktop.takeInputEverywhere(this);
        backToPlace();
        if (wasVisible)
            show();
        m_snapshotting = false;
    }
    if (wasVisible)
        UpdateCalendarZOrder();
}

void CalendarFrm::windowUncovered(const QRegion &uncovered)
{
    // The compositing manager shows the desktop as it is now: there is
    // nothing to copy. Gone since, it left the window to a copy.
    if (m_picture->isSeeThrough() && seesThrough())
        return;
    // Where only the program's own tool tips and menus lay, the desktop
    // under the window is still the one copied: the repaint from the stored
    // image is all, without hiding the window for a new copy.
    // The place as the window system has it: Qt's own may lag behind right
    // after the window was mapped again.
    const QPoint origin = m_desktop.windowPlace(this).topLeft();
    const bool ownOnly = m_shortLived.covered(uncovered.translated(origin));
    m_shortLived.restart();
    if (!ownOnly)
        RefreshDesktopSnapshot();
}

void CalendarFrm::refreshNow()
{
    StoredImagePanel::HoldScope hold(m_picture);
    if (seesThrough()) {
        // The desktop shows through the window as it is: no hiding, no
        // copy; the marks drawn on the background are drawn again.
        m_picture->clearToTransparent();
        DrawTodayCursor(m_state.DisplayedMonth);
        m_painter->drawFrame();
        return;
    }
    m_snapshotting = true;
    // The copy goes onto the panel before the window is mapped again, so
    // that its first paint already shows the desktop of the new place.
    const QPixmap copy = m_snapshot.takeUnder(this, m_placed, [this](const QPixmap &taken) {
        applyWindowHints();
        backToPlace();
        if (!taken.isNull())
            m_picture->setImage(taken);
    });
    m_snapshotting = false;
    m_shortLived.restart();
    // Also when the window was not shown and nothing ran before a show.
    if (!copy.isNull())
        m_picture->setImage(copy);
    letEventsRun();
    DrawTodayCursor(m_state.DisplayedMonth);
    m_painter->drawFrame();
}

// ---- dragging and window order ---------------------------------------------

void CalendarFrm::pressForDrag(const QPoint &globalPos, const QPoint &windowCorner)
{
    m_dragger.press(globalPos, windowCorner);
}

void CalendarFrm::DragCalendarWindow(Qt::MouseButtons buttons, const QPoint &globalPos)
{
    if (!(buttons & Qt::LeftButton)) {
        UpdateCalendarZOrder();
        return;
    }
    if (!m_dragger.isPressed())
        m_dragger.press(globalPos, pos());
    const bool starting = !m_dragger.isDragging();
    // Marked as dragging before events run, so that a release handled
    // there ends this drag.
    const QPoint target = m_dragger.follow(globalPos);
    if (starting) {
        // Moving exposes the window over and over: no desktop copy until
        // it has come to rest.
        m_dragHold.emplace(m_picture);
    }
    placeAt(target);
    if (starting)
        letEventsRun();
}

bool CalendarFrm::endDrag()
{
    if (!m_dragger.finish())
        return false;
    m_dragHold.reset();
    RefreshDesktopSnapshot();
    m_state.settings.Left = Units::toUnits(x());
    m_state.settings.Top = Units::toUnits(y());
    UpdateCalendarZOrder();
    return true;
}

void CalendarFrm::UpdateCalendarZOrder()
{
    if (m_state.anyDialogOpen()) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    setKeptBelow(m_state.settings.BottomView);
    if (!m_state.settings.BottomView)
        return;
    if (!isVisible() && !m_snapshotting) {
        applyWindowHints();
        show();
    }
    m_desktop.lowerToBottom(this);
    letEventsRun();
}

void CalendarFrm::setKeptBelow(bool below)
{
    if (below == m_keptBelow)
        return;
    m_keptBelow = below;
    // Only the window manager's state: changing Qt's stays-on-bottom flag
    // would have Qt make a new native window at the next show.
    m_desktop.setKeepBelow(this, below);
}

QString CalendarFrm::cellCaption(int cell) const
{
    if (cell < 0 || cell >= MonthGrid::CellCount)
        return {};
    return m_grid->cell(cell).caption();
}

void CalendarFrm::disableCalendar()
{
    setEnabled(false);
}

void CalendarFrm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange || isEnabled() || !m_dragger.isPressed())
        return;
    // A dialog opened while the button was down: the release will not come
    // here, so the drag ends now, where the window is.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_dragger.isDragging())
                endDrag();
            else
                m_dragger.finish();
        },
        Qt::QueuedConnection);
}

void CalendarFrm::closeEvent(QCloseEvent *event)
{
    Q_EMIT queryUnload();
    event->accept();
}

#pragma once

#include "app/CalendarControl.h"
#include "calendar/DesktopSnapshot.h"
#include "calendar/DrawQueue.h"
#include "calendar/ShortLivedWindowWatch.h"
#include "calendar/StoredImagePanel.h"
#include "platform/WindowDragger.h"

#include <QDate>
#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

struct AppState;
class CalendarPainter;
class DesktopWindowing;
class MonthGrid;

// The calendar on the desktop: a borderless window of fixed size without a
// task-bar button, placed at the settings Left and Top, showing one month on
// the panel Picture1. It can look transparent (its background a copy of the
// desktop under it), is moved by dragging it, and can be kept below all
// other windows.
//
// Draws and desktop copies let pending window events run; what is asked for
// in the middle of one waits in a DrawQueue until it has ended.
class CalendarFrm : public QWidget, public CalendarControl
{
    Q_OBJECT

public:
    using ProgressFn = std::function<void(int percent)>;

    // Builds the grid, reporting progress 25 to 50. Everything of the
    // desktop (the copy under the window, hints, fonts, letting events run)
    // goes through desktop, which must outlive the window.
    CalendarFrm(AppState &state, DesktopWindowing &desktop, const ProgressFn &progress = {},
                QWidget *parent = nullptr);
    ~CalendarFrm() override;

    // Places the window at the settings Left and Top (units).
    void placeBySettings();
    // Places the title by MonthIcon: left 150 beside the month pictures, or
    // left 400 with the pictures hidden.
    void placeTitle();

    // Progress of the draws (50 to 100); empty once no one shows it.
    void setProgressCallback(const ProgressFn &progress) { m_progress = progress; }

    StoredImagePanel *picture() const { return m_picture; }
    MonthGrid &grid() const { return *m_grid; }

    // Fills the grid for the month of monthText ("Y/M/01" or "Y/MM/01"): day
    // numbers, colours by weekday and by entries, tool tips, substitute
    // holidays, the frame and today's mark. Recurring keys are rewritten to
    // their dates in that month.
    void DrawCalendarMonth(const QString &monthText) override;
    // Draws today's mark when monthText is today's month.
    void DrawTodayCursor(const QString &monthText);
    // The date the mark belongs on, handed by the owner (at start-up and by
    // the timer); nothing is marked before the first one.
    void setToday(const QDate &today) { m_today = today; }
    QDate today() const { return m_today; }
    // With Transparency: takes a fresh copy of the desktop under the window,
    // then draws today's mark and the frame again. Without: nothing.
    void RefreshDesktopSnapshot();
    // Dragging, driven by CalendarMouse. A left press at globalPos with the
    // window's corner at windowCorner may begin a drag.
    void pressForDrag(const QPoint &globalPos, const QPoint &windowCorner);
    // A mouse move over the background, the header or an empty cell: with
    // the left button down the window follows the pointer; the rest of the
    // drag (new desktop copy, Left and Top, window order) runs at the release.
    void DragCalendarWindow(Qt::MouseButtons buttons, const QPoint &globalPos);
    bool isDragging() const { return m_dragger.isDragging(); }
    // The left release: ends a drag that ran since the press (new desktop
    // copy, Left and Top, window order) and tells whether one ran.
    bool endDrag();
    // Lets pending window events run once.
    void letEventsRun();
    void UpdateCalendarZOrder() override;
    void disableCalendar() override;
    QWidget *calendarWindow() override { return this; }
    // The caption of a cell's text label (0 the title, 8 to 49 the days).
    QString cellCaption(int cell) const;

    // The frame and the line under the title in BoxColor, with CalendarBox on.
    void drawFrame();
    // The panel's mode outside drawing operations (start-up ends it live;
    // a message over the calendar holds it and puts the mode back after).
    void setPanelLive(bool live) { m_picture->setLive(live); }
    bool isPanelLive() const { return m_picture->liveMode(); }
    // Holds the panel (true) until the matching release (false), whatever
    // its mode; for a message shown over the calendar.
    void holdPanel(bool held) { held ? m_picture->hold() : m_picture->release(); }

    // How often a draw of many entries lets pending events run between them;
    // 0: after every placed entry.
    void setEntryEventInterval(int ms) { m_entryEventIntervalMs = ms; }
    // How long after the program showed or moved the window a move it did
    // not make is taken for the window manager's placing rather than the
    // user's; after that a move is where the window is kept.
    void setMapSettleTime(int ms) { m_mapSettleMs = ms; }

Q_SIGNALS:
    // The window is about to close for whatever reason (the system closing it,
    // a log-off): everything must be saved now.
    void queryUnload();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void drawMonthNow(const QString &monthText);
    void drawBackground();
    void placeEntries(int year, int month);
    void refreshNow();
    void windowUncovered(const QRegion &uncovered);
    // With Transparency, whether the desktop shows through the window's
    // transparent pixels now, instead of through a copy.
    bool seesThrough();
    bool wantsTranslucentWindow();
    void compositorChanged();
    void matchWindowToCompositor();
    void setKeptBelow(bool below);
    // Moves the window and remembers the place as the program's own.
    void placeAt(const QPoint &place);
    void backToPlace();
    void mendPlace();
    void redrawOnceOnScreen(int checksLeft);
    void adoptPlace();
    void applyWindowHints();
    void reportProgress(int percent);

    AppState &m_state;
    DesktopWindowing &m_desktop;
    DesktopSnapshot m_snapshot;
    ShortLivedWindowWatch m_shortLived;
    ProgressFn m_progress;
    StoredImagePanel *m_picture;
    std::unique_ptr<MonthGrid> m_grid;
    std::unique_ptr<CalendarPainter> m_painter;
    DrawQueue m_queue;
    QDate m_today;
    QPoint m_placed;             // where the program last put the window
    QElapsedTimer m_sincePlaced; // since the program last showed or moved the window
    // Moves the window manager makes in placing the window, or late reports
    // of the program's own, come within this time.
    int m_mapSettleMs = 1500;
    bool m_placeCheckPending = false;

    bool m_translucent = false;  // made with per-pixel alpha
    bool m_snapshotting = false; // hidden for the desktop copy
    bool m_keptBelow = false;
    int m_lastProgress = -1;
    int m_entryEventIntervalMs = 10;
    QElapsedTimer m_sinceEvents;

    WindowDragger m_dragger;
    std::optional<StoredImagePanel::HoldScope> m_dragHold;
};

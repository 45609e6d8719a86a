#include "calendar/CalendarMouse.h"

#include "app/AppState.h"
#include "app/WindowOpeners.h"
#include "calendar/CalendarCommands.h"
#include "calendar/CalendarFrm.h"
#include "calendar/MonthGrid.h"
#include "platform/DesktopWindowing.h"
#include "platform/PagingArrow.h"
#include "platform/Units.h"
#include "platform/WaitCursor.h"
#include "schedule/DateRules.h"
#include "schedule/MonthCells.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int PictureLeftUnits[2] = {1200, 1440};
constexpr int PictureTopUnits = 40;
constexpr int PictureSizeUnits = 150;
constexpr int PressOffsetUnits = 16;

} // namespace

CalendarMouse::CalendarMouse(AppState &state, CalendarFrm &calendar, CalendarCommands &commands,
                             DesktopWindowing &desktop, QObject *parent)
    : QObject(parent), m_state(state), m_calendar(calendar), m_commands(commands), m_desktop(desktop)
{
    const int size = Units::toPixels(PictureSizeUnits);
    for (int which = 0; which < 2; ++which) {
        QLabel *picture = new QLabel(calendar.picture());
        picture->setObjectName(which == 0 ? QStringLiteral("Image1") : QStringLiteral("Image2"));
        picture->setToolTip(which == 0 ? QStringLiteral("前月") : QStringLiteral("次月"));
        picture->setAccessibleName(picture->toolTip());
        picture->setPixmap(PagingArrow::pixmap(which == 1, size));
        picture->setScaledContents(true);
        picture->resize(size, size);
        picture->installEventFilter(this);
        m_pictures[which] = picture;
        placePicture(which, false);
        picture->setVisible(state.settings.MonthIcon);
    }

    calendar.picture()->installEventFilter(this);
    for (int n = 0; n < MonthGrid::CellCount; ++n) {
        calendar.grid().cell(n).text()->installEventFilter(this);
        calendar.grid().cell(n).shadow()->installEventFilter(this);
    }
}

void CalendarMouse::holdPanel()
{
    if (!m_pressHold)
        m_pressHold.emplace(m_calendar.picture());
}

void CalendarMouse::releasePanel()
{
    m_pressHold.reset();
}

void CalendarMouse::restCell(int cell)
{
    if (cell < 0 || cell >= MonthGrid::CellCount)
        return;
    // Placing the shadow again puts the text label back 16 units left of
    // and above it: its rest place.
    GridCell &c = m_calendar.grid().cell(cell);
    const QPoint shadow = c.shadowUnits();
    c.placeShadowAt(shadow.x(), shadow.y());
}

void CalendarMouse::pressCell(int cell)
{
    GridCell &c = m_calendar.grid().cell(cell);
    if (c.text()->x() > c.shadow()->x())
        restCell(cell);
    const int step = Units::toPixels(PressOffsetUnits);
    c.text()->move(c.text()->pos() + QPoint(step, step));
}

void CalendarMouse::cellPressed(int cell, Qt::MouseButton button)
{
    holdPanel();
    restCell(m_state.SelectedCell);
    if (cell >= 1 && cell <= 7)
        return;
    m_state.SelectedCell = cell;

    const int day = MonthCells::dayInCell(m_state.DisplayedMonth, cell);
    const bool dayOrTitle = cell == MonthCells::TitleCell || day > 0;
    if (dayOrTitle) {
        pressCell(cell);
        m_desktop.letEventsRun();
    }

    const Qt::MouseButtons held = m_desktop.pointerButtons();
    if (button == Qt::LeftButton && (held == Qt::NoButton || held == Qt::LeftButton)) {
        if (!dayOrTitle)
            return;
        WaitCursor wait;
        const WindowOpeners &openers = m_commands.openers();
        if (cell == MonthCells::TitleCell) {
            if (openers.openMonthList)
                openers.openMonthList();
        } else if (openers.openScheduleEditor) {
            const DateRules::KeyParts shown = DateRules::readParts(m_state.DisplayedMonth);
            openers.openScheduleEditor(shown.year, shown.month, day);
        }
        // The window the press opened disables the calendar, which then
        // gets no release: end the pressed look here.
        if (!m_calendar.isEnabled()) {
            restCell(cell);
            releasePanel();
        }
    } else if (button == Qt::RightButton) {
        m_commands.setDayCommandsEnabled(dayOrTitle);
        m_commands.PopupMenuShow();
        // The release went to the menu.
        restCell(cell);
        releasePanel();
    }
}

void CalendarMouse::cellReleased(int cell, Qt::MouseButton)
{
    if (cell == MonthGrid::TitleCell || cell >= MonthGrid::FirstDayCell)
        restCell(cell);
    releasePanel();
}

void CalendarMouse::shadowReleased(int, Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        m_commands.PopupMenuShow();
}

void CalendarMouse::backgroundReleased(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    m_commands.setDayCommandsEnabled(false);
    m_calendar.show();
    m_commands.PopupMenuShow();
}

void CalendarMouse::backgroundClicked()
{
    // A click makes the transparent calendar the active window, as long as
    // it is not kept at the bottom. The window manager activates a clicked
    // window itself; activating it explicitly does the same where a window
    // manager does not.
    if (m_state.settings.Transparency && !m_state.settings.BottomView && m_calendar.isEnabled())
        m_calendar.activateWindow();
}

void CalendarMouse::placePicture(int which, bool pressed)
{
    const int offset = pressed ? PressOffsetUnits : 0;
    m_pictures[which]->move(Units::toPixels(PictureLeftUnits[which] + offset),
                            Units::toPixels(PictureTopUnits + offset));
}

bool CalendarMouse::routeGridMouse(QObject *watched, QMouseEvent *event)
{
    const bool background = watched == m_calendar.picture();
    int n = -1;
    bool isShadow = false;
    if (!background) {
        const QVariant index = watched->property("index");
        n = index.isValid() ? index.toInt() : -1;
        if (n < 0 || n >= MonthGrid::CellCount)
            return false;
        GridCell &cell = m_calendar.grid().cell(n);
        isShadow = watched == cell.shadow();
        if (!isShadow && watched != cell.text())
            return false;
    }
    // The press, moves and release of a label stay with it: passed on, they
    // would reach the background and drag from a day number.
    event->accept();
    if (!m_calendar.isEnabled())
        return true;

    const QPoint global = event->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton) {
            // The window's place as the X server saw it at the press: right
            // after a desktop copy the window was mapped again, and Qt's
            // idea of its position can lag behind the window manager's.
            const auto *widget = static_cast<QWidget *>(watched);
            m_calendar.pressForDrag(global, global - widget->mapTo(&m_calendar, event->position().toPoint()));
            m_pressedBackground = background;
        }
        if (!background && !isShadow)
            cellPressed(n, event->button());
        return true;
    case QEvent::MouseButtonRelease: {
        // The drag ends before the release is handled.
        const bool dragged = event->button() == Qt::LeftButton && m_calendar.endDrag();
        if (background) {
            backgroundReleased(event->button());
            if (event->button() == Qt::LeftButton && m_pressedBackground && !dragged)
                backgroundClicked();
        } else if (isShadow) {
            shadowReleased(n, event->button());
        } else {
            cellReleased(n, event->button());
        }
        return true;
    }
    case QEvent::MouseMove:
        break;
    default:
        return true;
    }

    if (background) {
        m_calendar.DragCalendarWindow(event->buttons(), global);
        m_calendar.letEventsRun();
        return true;
    }
    if (event->buttons() != Qt::LeftButton)
        return true;
    // The title and the day numbers take a press for themselves; the header
    // and empty cells move the window like the background.
    if (isShadow || (n != MonthCells::TitleCell && MonthCells::dayInCell(m_state.DisplayedMonth, n) == 0))
        m_calendar.DragCalendarWindow(event->buttons(), global);
    return true;
}

bool CalendarMouse::eventFilter(QObject *watched, QEvent *event)
{
    const int which = watched == m_pictures[0] ? 0 : watched == m_pictures[1] ? 1 : -1;
    if (which < 0) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return routeGridMouse(watched, static_cast<QMouseEvent *>(event));
        default:
            return false;
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        holdPanel();
        placePicture(which, true);
        m_picturePressed[which] = true;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        placePicture(which, false);
        releasePanel();
        const bool clicked = m_picturePressed[which] && mouse->button() == Qt::LeftButton &&
                             m_pictures[which]->rect().contains(mouse->position().toPoint());
        m_picturePressed[which] = false;
        if (clicked) {
            if (which == 0)
                m_commands.previousMonth();
            else
                m_commands.nextMonth();
        }
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

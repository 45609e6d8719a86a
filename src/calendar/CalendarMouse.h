#pragma once

#include "calendar/StoredImagePanel.h"

#include <QObject>

#include <optional>

struct AppState;
class CalendarCommands;
class CalendarFrm;
class DesktopWindowing;
class QLabel;
class QMouseEvent;

// The calendar's mouse: every press, move and release on its panel and its
// cells comes here. Moves over the background, the header and empty cells
// drag the window (through the calendar); a day or the title takes the
// pressed look, a left press opens the editor or the month list, a right
// press the popup menu; and the two paging pictures page.
class CalendarMouse : public QObject
{
    Q_OBJECT

public:
    // Creates the paging pictures Image1 ("前月") and Image2 ("次月") on the
    // calendar's panel.
    CalendarMouse(AppState &state, CalendarFrm &calendar, CalendarCommands &commands,
                  DesktopWindowing &desktop, QObject *parent = nullptr);

    QLabel *previousPicture() const { return m_pictures[0]; }
    QLabel *nextPicture() const { return m_pictures[1]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool routeGridMouse(QObject *watched, QMouseEvent *event);
    void cellPressed(int cell, Qt::MouseButton button);
    void cellReleased(int cell, Qt::MouseButton button);
    void shadowReleased(int cell, Qt::MouseButton button);
    void backgroundReleased(Qt::MouseButton button);
    void backgroundClicked();

    void restCell(int cell);
    void pressCell(int cell);
    void holdPanel();
    void releasePanel();
    void placePicture(int which, bool pressed);

    AppState &m_state;
    CalendarFrm &m_calendar;
    CalendarCommands &m_commands;
    DesktopWindowing &m_desktop;
    QLabel *m_pictures[2];
    bool m_picturePressed[2] = {false, false};
    bool m_pressedBackground = false;
    // A press holds the panel until its release, however many presses come.
    std::optional<StoredImagePanel::HoldScope> m_pressHold;
};

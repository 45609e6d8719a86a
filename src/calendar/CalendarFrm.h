#pragma once

#include <QWidget>

struct AppState;
class StoredImagePanel;

// The calendar on the desktop: a borderless window of fixed size without a
// task-bar button, placed at the settings Left and Top.
class CalendarFrm : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarFrm(AppState &state, QWidget *parent = nullptr);

    // Places the window at the settings Left and Top (units).
    void placeBySettings();
    // Moves the window's top left corner to the screen's, as a first start does.
    void moveToTopLeft();

    StoredImagePanel *picture() const { return m_picture; }

Q_SIGNALS:
    // The window is about to close for whatever reason (the system closing it,
    // a log-off): everything must be saved now.
    void queryUnload();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    AppState &m_state;
    StoredImagePanel *m_picture;
};

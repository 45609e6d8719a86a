#pragma once

#include <QObject>
#include <QPoint>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The never-seen owner of the popup menu `MNU` and of the tray icon. The
// icon exists from start-up to exit, with the tool tip "Kumomado"; a
// right-button release on it is reported, everything else on it is ignored.
class CalendarMenuFrm : public QObject
{
    Q_OBJECT

public:
    explicit CalendarMenuFrm(QObject *parent = nullptr);
    ~CalendarMenuFrm() override;

    // Adds the tray icon (the window's load).
    void show();
    // Removes the tray icon; safe to call more than once.
    void removeTrayIcon();

    QMenu *menu() const { return m_menu; }
    // An item by its name: "MNU_E", "MNU_D", "MNU_M", "MNU_B", "MNU_N",
    // "MNU_J", "MNU_O", "MNU_T", "MNU_A", "MNU_X".
    QAction *action(const char *name) const;
    QSystemTrayIcon *trayIcon() const { return m_tray; }

    // Shows the menu at a point of the screen and returns when it has closed;
    // a chosen command has run by then. The check of MNU_T is taken from
    // bottomView as the menu opens.
    void popupAt(const QPoint &globalPos, bool bottomView);

Q_SIGNALS:
    // A right-button release on the tray icon.
    void trayMenuRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addItem(const char *name, const QString &caption);

    QMenu *m_menu;
    QSystemTrayIcon *m_tray;
};

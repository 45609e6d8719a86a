#pragma once

#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The never-seen owner of the popup menu and of the tray icon. The icon
// exists from start-up to exit, with the tool tip "Kumomado".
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
    QAction *action(const char *name) const;
    QSystemTrayIcon *trayIcon() const { return m_tray; }

Q_SIGNALS:
    // "Kumomadoの終了(&X)" was chosen.
    void exitRequested();

private:
    QMenu *m_menu;
    QSystemTrayIcon *m_tray;
};

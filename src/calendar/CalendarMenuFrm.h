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
    // The items, top to bottom.
    QAction *editItem() const { return m_edit; }           // MNU_E
    QAction *deleteItem() const { return m_delete; }       // MNU_D
    QAction *listItem() const { return m_list; }           // MNU_M
    QAction *previousItem() const { return m_previous; }   // MNU_B
    QAction *nextItem() const { return m_next; }           // MNU_N
    QAction *jumpItem() const { return m_jump; }           // MNU_J
    QAction *optionsItem() const { return m_options; }     // MNU_O
    QAction *bottomItem() const { return m_bottom; }       // MNU_T, checkable
    QAction *syncNowItem() const { return m_syncNow; }     // MNU_S
    QAction *syncSetupItem() const { return m_syncSetup; } // MNU_Y
    QAction *aboutItem() const { return m_about; }         // MNU_A
    QAction *exitItem() const { return m_exit; }           // MNU_X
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
    QAction *m_edit;
    QAction *m_delete;
    QAction *m_list;
    QAction *m_previous;
    QAction *m_next;
    QAction *m_jump;
    QAction *m_options;
    QAction *m_bottom;
    QAction *m_syncNow;
    QAction *m_syncSetup;
    QAction *m_about;
    QAction *m_exit;
    QSystemTrayIcon *m_tray;
};

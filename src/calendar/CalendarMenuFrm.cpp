#include "calendar/CalendarMenuFrm.h"

#include "calendar/ProgramIcon.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

CalendarMenuFrm::CalendarMenuFrm(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("CalendarMenuFrm"));
    m_menu = new QMenu(QStringLiteral("Popup"));
    m_menu->setObjectName(QStringLiteral("MNU"));

    QAction *exit = m_menu->addAction(QStringLiteral("Kumomadoの終了(&X)"));
    exit->setObjectName(QStringLiteral("MNU_X"));
    connect(exit, &QAction::triggered, this, &CalendarMenuFrm::exitRequested);

    m_tray = new QSystemTrayIcon(ProgramIcon::icon(), this);
    m_tray->setObjectName(QStringLiteral("TrayIcon"));
    m_tray->setToolTip(QStringLiteral("Kumomado"));
}

CalendarMenuFrm::~CalendarMenuFrm()
{
    removeTrayIcon();
    delete m_menu;
}

void CalendarMenuFrm::show()
{
    m_tray->show();
}

void CalendarMenuFrm::removeTrayIcon()
{
    m_tray->hide();
}

QAction *CalendarMenuFrm::action(const char *name) const
{
    return m_menu->findChild<QAction *>(QLatin1String(name));
}

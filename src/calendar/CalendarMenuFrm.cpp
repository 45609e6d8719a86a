/*
 * Builds the popup menu and the tray icon, and turns a right-button release on the icon into
 * trayMenuRequested. The signal comes by two routes: from an event filter on the whole application
 * where the icon is Qt's own widget, and from the icon's activated signal elsewhere. Nothing here
 * opens the menu by itself or acts on a chosen item; popupAt has to be called to show it.
 */
#include "calendar/CalendarMenuFrm.h"

#include "platform/ProgramIcon.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>

namespace {

// Qt's own tray widget on X11 (an XEmbed client). Its press handler reports
// a right press; the menu must open on the release, so its mouse events are
// taken here before it sees them.
bool isTrayWidget(const QObject *object)
{
    // The class name must match exactly, so a subclass would not count. A null object gives false.
    return object && object->isWidgetType() &&
           qstrcmp(object->metaObject()->className(), "QSystemTrayIconSys") == 0;
}

} // namespace

CalendarMenuFrm::CalendarMenuFrm(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("CalendarMenuFrm"));
    // Made without a parent, since a QMenu takes only a widget as one; the destructor deletes it.
    m_menu = new QMenu(QStringLiteral("Popup"));
    m_menu->setObjectName(QStringLiteral("MNU"));

    m_edit = addItem("MNU_E", QStringLiteral("##日の予定編集(&E)"));
    m_delete = addItem("MNU_D", QStringLiteral("##日の予定削除(&D)"));
    m_menu->addSeparator()->setObjectName(QStringLiteral("MNU_SP1"));
    m_list = addItem("MNU_M", QStringLiteral("####年##月の一覧(&M)"));
    m_menu->addSeparator()->setObjectName(QStringLiteral("MNU_SP2"));
    m_previous = addItem("MNU_B", QStringLiteral("前月(&B)"));
    m_next = addItem("MNU_N", QStringLiteral("次月(&N)"));
    m_jump = addItem("MNU_J", QStringLiteral("ジャンプ指定(&J)"));
    m_menu->addSeparator()->setObjectName(QStringLiteral("MNU_SP3"));
    m_options = addItem("MNU_O", QStringLiteral("オプション設定(&O)"));
    m_bottom = addItem("MNU_T", QStringLiteral("常に最下位に表示(&T)"));
    m_bottom->setCheckable(true);
    m_menu->addSeparator()->setObjectName(QStringLiteral("MNU_SP4"));
    m_syncNow = addItem("MNU_S", QStringLiteral("今すぐ同期(&S)"));
    m_syncSetup = addItem("MNU_Y", QStringLiteral("同期の設定(&Y)..."));
    m_menu->addSeparator()->setObjectName(QStringLiteral("MNU_SP6"));
    m_about = addItem("MNU_A", QStringLiteral("バージョン情報(&A)"));
    m_menu->addSeparator()->setObjectName(QStringLiteral("MNU_SP5"));
    m_exit = addItem("MNU_X", QStringLiteral("Kumomadoの終了(&X)"));

    // The default item is shown in bold.
    m_menu->setDefaultAction(m_options);
    // font() returns a copy, so the bold one has to be set on the item again.
    QFont bold = m_options->font();
    bold.setBold(true);
    m_options->setFont(bold);

    m_tray = new QSystemTrayIcon(ProgramIcon::icon(), this);
    m_tray->setObjectName(QStringLiteral("TrayIcon"));
    m_tray->setToolTip(QStringLiteral("Kumomado"));
    // Trays that speak another protocol only report a context request.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Context)
            Q_EMIT trayMenuRequested();
    });
    qApp->installEventFilter(this);
}

CalendarMenuFrm::~CalendarMenuFrm()
{
    qApp->removeEventFilter(this);
    removeTrayIcon();
    delete m_menu;
}

QAction *CalendarMenuFrm::addItem(const char *name, const QString &caption)
{
    // The menu owns the item, which is deleted along with it.
    QAction *item = m_menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

void CalendarMenuFrm::show()
{
    m_tray->show();
}

void CalendarMenuFrm::removeTrayIcon()
{
    m_tray->hide();
}

void CalendarMenuFrm::popupAt(const QPoint &globalPos, bool bottomView)
{
    // setChecked sends toggled but not triggered, so bringing the tick up to date does not pass
    // for a user's choice.
    m_bottom->setChecked(bottomView);
    // Blocks in an event loop of its own until the menu has closed.
    m_menu->exec(globalPos);
}

bool CalendarMenuFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the application's main thread passes through here, so the cheap test of the
    // type comes before the one on the class name.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    if (!isTrayWidget(watched))
        return false;
    // Only the three mouse types get this far, which makes the cast valid.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton)
        Q_EMIT trayMenuRequested();
    // Presses, double clicks and other buttons on the icon do nothing.
    return true;
}

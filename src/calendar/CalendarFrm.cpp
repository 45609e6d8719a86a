#include "calendar/CalendarFrm.h"

#include "calendar/AppState.h"
#include "calendar/StoredImagePanel.h"
#include "platform/SystemColors.h"
#include "platform/Units.h"
#include "platform/X11Window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr int WindowWidthUnits = 1665;
constexpr int WindowHeightUnits = 1770;
} // namespace

CalendarFrm::CalendarFrm(AppState &state, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_state(state)
{
    setObjectName(QStringLiteral("CalendarFrm"));
    setWindowTitle(QStringLiteral("Kumomado"));
    setFixedSize(Units::toPixels(WindowWidthUnits), Units::toPixels(WindowHeightUnits));

    m_picture = new StoredImagePanel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setGeometry(rect());
    m_picture->clearTo(SystemColors::toQColor(m_state.settings.CalendarBackColor));

    placeBySettings();
    X11Window::setSkipTaskbar(this);
}

void CalendarFrm::placeBySettings()
{
    move(Units::toPixels(m_state.settings.Left), Units::toPixels(m_state.settings.Top));
}

void CalendarFrm::moveToTopLeft()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    move(screen ? screen->geometry().topLeft() : QPoint(0, 0));
}

void CalendarFrm::closeEvent(QCloseEvent *event)
{
    Q_EMIT queryUnload();
    event->accept();
}

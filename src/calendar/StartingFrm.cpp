#include "calendar/StartingFrm.h"

#include "calendar/StoredImagePanel.h"
#include "platform/DesktopWindowing.h"
#include "platform/SystemColors.h"
#include "platform/Units.h"

#include <QLabel>
#include <QProgressBar>

namespace {

QRect unitsRect(int left, int top, int width, int height)
{
    return QRect(Units::toPixels(left), Units::toPixels(top), Units::toPixels(width),
                 Units::toPixels(height));
}

// Times New Roman, or where it is missing a serif of its kind that is
// installed. The one found is named alone: a missing name sends the font
// matching through every installed font, which costs the splash more than
// all the rest of it (and, in a Japanese locale, ends at a large Japanese
// face without an italic of its own).
const QStringList TitleFamilies = {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                                   QStringLiteral("DejaVu Serif")};

QString titleFamily(const DesktopWindowing &desktop)
{
    for (const QString &family : TitleFamilies) {
        if (desktop.hasFontFamily(family))
            return family;
    }
    return TitleFamilies.front();
}

// The bar repaints at most this often: letting events run for every step
// of a quick start would cost more than the steps themselves.
constexpr int RepaintIntervalMs = 16;

// Left alone by the window manager: a splash that lives for a moment, takes
// no focus and has no frame gains nothing from being managed, and managing
// it would hold up the mapping of the calendar that follows. It stands over
// every other window then, so start-up messages put it aside while open.
constexpr Qt::WindowFlags SplashFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint;

} // namespace

StartingFrm::StartingFrm(DesktopWindowing &desktop, QWidget *parent)
    : QWidget(parent, SplashFlags), m_desktop(desktop)
{
    setObjectName(QStringLiteral("StartingFrm"));
    setWindowTitle(QStringLiteral("Kumomado"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(Units::toPixels(1815), Units::toPixels(615));
    // Per-pixel alpha under a compositing manager, chosen before the native
    // window exists; drawn opaque unless the desktop is to show through.
    // Without a compositor the X server would composite such a window on
    // its own, to no gain.
    m_translucent = m_desktop.offersTranslucentWindows() && m_desktop.compositorRuns(nullptr);
    if (m_translucent)
        setAttribute(Qt::WA_TranslucentBackground);
    if (const QRect area = m_desktop.primaryGeometry(); !area.isNull())
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);

    m_picture = new StoredImagePanel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setGeometry(rect());
    m_picture->clearTo(SystemColors::toQColor(SystemColors::Desktop));

    m_progress = new QProgressBar(m_picture);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(unitsRect(120, 360, 1455, 150));

    QFont font(titleFamily(m_desktop), 12);
    font.setBold(true);
    font.setItalic(true);
    const QPoint places[2] = {QPoint(150, 30), QPoint(160, 60)};
    const QColor colours[2] = {QColor(192, 255, 255), QColor(0, 0, 0)};
    for (int i = 0; i < 2; ++i) {
        m_labels[i] = new QLabel(QStringLiteral("Kumomado"), m_picture);
        m_labels[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        m_labels[i]->setFont(font);
        m_labels[i]->setAttribute(Qt::WA_TranslucentBackground);
        QPalette palette = m_labels[i]->palette();
        palette.setColor(QPalette::WindowText, colours[i]);
        m_labels[i]->setPalette(palette);
        m_labels[i]->adjustSize();
        m_labels[i]->move(Units::toPixels(places[i].x()), Units::toPixels(places[i].y()));
    }
    // The black label lies over the light one, which shows as its glow.
    m_labels[1]->raise();
    m_progress->raise();

    m_desktop.setSkipTaskbar(this);
}

bool StartingFrm::showDesktopThrough()
{
    if (!m_translucent || !m_desktop.compositorRuns(this))
        return false;
    m_picture->clearToTransparent();
    return true;
}

void StartingFrm::setProgress(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    // The bar paints itself at once on a change it can show, events or not.
    if (m_sinceShown.isValid() && m_sinceShown.elapsed() < RepaintIntervalMs)
        return;
    m_progress->setValue(value);
    m_desktop.letEventsRun();
    m_sinceShown.start();
}

int StartingFrm::progress() const
{
    return m_value;
}

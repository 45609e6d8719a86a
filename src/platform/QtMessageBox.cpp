#include "platform/QtMessageBox.h"

#include "platform/X11Window.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>

namespace {

// Room the window manager takes beside the title text in the title bar: its
// icon, the close, minimise and maximise buttons and the margins.
constexpr int TitleBarAllowance = 160;
// How long the window manager may take to tell the frame it will give.
constexpr int FrameAnswerMs = 100;

// A message box as the system's are: wide enough that its whole title shows
// (an alarm's title ends in its date and time, which matter most), and
// centred on a screen rather than over its parent (a window at the screen's
// corner would have it there too).
class ProgramMessageBox : public QMessageBox
{
public:
    ProgramMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
                      QWidget *parent, const QRect &screenArea)
        : QMessageBox(icon, title, text, buttons, parent), m_screenArea(screenArea)
    {}

protected:
    void showEvent(QShowEvent *event) override
    {
        // The box sizes itself to its layout here and again at each of the
        // layout's requests, taking the title in a font of its own guess:
        // a width it was given would not last. A strut as wide as the title
        // needs, in the layout, is kept to every time.
        if (!m_titleFitted) {
            m_titleFitted = true;
            if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
                QFont titleFont = font();
                titleFont.setBold(true);
                int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + TitleBarAllowance;
                // Never wider than the screen: there a title is cut in any case.
                if (m_screenArea.isValid())
                    titleWidth = qMin(titleWidth, m_screenArea.width());
                const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
                grid->addItem(
                    new QSpacerItem(titleWidth - margins, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                    grid->rowCount() - 1, 0, 1, grid->columnCount());
            }
        }
        // The box takes its final size here; the window is mapped after.
        QMessageBox::showEvent(event);
        if (m_screenArea.isValid()) {
            // The frame is the window manager's; asked of it, the box is
            // centred with its frame from the first showing.
            const QMargins frame = X11Window::frameExtents(this, FrameAnswerMs).value_or(QMargins());
            QRect place(QPoint(), size().grownBy(frame));
            place.moveCenter(m_screenArea.center());
            move(place.topLeft() + QPoint(frame.left(), frame.top()));
        }
    }

private:
    QRect m_screenArea;
    bool m_titleFitted = false;
};

QMessageBox::Icon toQtIcon(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Icon::Information:
        return QMessageBox::Information;
    case MessageBox::Icon::Warning:
        return QMessageBox::Warning;
    case MessageBox::Icon::Question:
        return QMessageBox::Question;
    case MessageBox::Icon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageBox::Answer QtMessageBox::show(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                      Buttons buttons)
{
    // Texts use CR LF between lines; Qt wants plain line feeds.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ProgramMessageBox box(toQtIcon(icon), title, shown,
                          buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                          parent, screenArea());
    box.setTextFormat(Qt::PlainText);
    if (buttons == Buttons::YesNo)
        box.setDefaultButton(QMessageBox::Yes);
    ++m_open;
    const int result = box.exec();
    --m_open;
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

QRect QtMessageBox::screenArea() const
{
    // By where the window stands, shown or hidden for a desktop copy.
    const QScreen *screen =
        m_screenWindow ? QGuiApplication::screenAt(m_screenWindow->frameGeometry().center()) : nullptr;
    if (!screen && m_screenWindow)
        screen = m_screenWindow->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

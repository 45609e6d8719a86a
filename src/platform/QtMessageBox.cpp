#include "platform/QtMessageBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

namespace {

// Room the window manager takes beside the title text in the title bar: its
// icon, the close, minimise and maximise buttons and the margins.
constexpr int TitleBarAllowance = 160;

// A message box as the system's are: centred on the screen when it has no
// parent (the window manager would put it in a corner), and wide enough
// that its whole title shows: an alarm's title ends in its date and time,
// which matter most.
class ProgramMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        // The box takes its final size here; the window is mapped after.
        QMessageBox::showEvent(event);
        QFont titleFont = font();
        titleFont.setBold(true);
        const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + TitleBarAllowance;
        if (width() < titleWidth)
            setFixedSize(titleWidth, height());
        if (!parentWidget()) {
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                move(screen->availableGeometry().center() - rect().center());
        }
    }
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
                          parent);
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

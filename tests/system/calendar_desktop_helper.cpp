// A small X client for the calendar's system tests: it reads the screen,
// and it puts known pixels under the calendar and windows over it.
//
//   calendar_desktop_helper grab X Y W H FILE.png
//       saves what the screen shows in the rectangle and exits.
//   calendar_desktop_helper pattern X Y W H
//       shows a borderless window whose every pixel is a function of its
//       screen position (desktopPatternColor), prints "ready <window id>" and then
//       follows commands on standard input, one a line, answering "ok":
//         shift            draw the pattern again with other colours
//         cover X Y W H    show a plain window over that rectangle
//         uncover          take that window away
//         movecover X Y    move that window
//         lowercover       lower that window, as the user does through a
//                          task bar
//         coverid          answer that window's id instead of "ok"
//         raise            raise the pattern window
//         quit
#include "DesktopPattern.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

class PatternWindow : public QWidget
{
public:
    PatternWindow() : QWidget(nullptr, Qt::FramelessWindowHint) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void shift()
    {
        m_shift += 101;
        m_image = QImage();
        repaint();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // Made once per pattern: a window that went away over this one must
        // be painted over at once, as most programs' windows are, or the
        // calendar's copy could catch this one half repainted.
        if (m_image.size() != size() || m_imageAt != pos()) {
            m_image = QImage(size(), QImage::Format_RGB32);
            m_imageAt = pos();
            for (int y = 0; y < height(); ++y)
                for (int x = 0; x < width(); ++x)
                    m_image.setPixelColor(x, y,
                                          desktopPatternColor(x + m_imageAt.x(), y + m_imageAt.y(), m_shift));
        }
        QPainter painter(this);
        for (const QRect &part : event->region())
            painter.drawImage(part, m_image, part);
    }

private:
    int m_shift = 0;
    QImage m_image;
    QPoint m_imageAt;
};

void say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool waitExposed(QWidget *w)
{
    for (int i = 0; i < 200 && !(w->windowHandle() && w->windowHandle()->isExposed()); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        usleep(10000);
    }
    QApplication::processEvents();
    return w->windowHandle() && w->windowHandle()->isExposed();
}

// Lowered as a task bar lowers a window: the toolkit's own lower() does not
// move the window under this window manager.
void lowerAsPager(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const char name[] = "_NET_RESTACK_WINDOW";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!atom)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom->atom;
    event.data.data32[0] = 2; // from a pager
    event.data.data32[1] = XCB_WINDOW_NONE;
    event.data.data32[2] = XCB_STACK_MODE_BELOW;
    std::free(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

QRect rectFrom(const QStringList &args, int first)
{
    return QRect(args.value(first).toInt(), args.value(first + 1).toInt(), args.value(first + 2).toInt(),
                 args.value(first + 3).toInt());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);

    if (mode == QLatin1String("grab")) {
        const QRect area = rectFrom(args, 2);
        const QPixmap shot =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        return shot.save(args.value(6), "PNG") ? 0 : 1;
    }
    if (mode != QLatin1String("pattern"))
        return 2;

    PatternWindow pattern;
    pattern.setGeometry(rectFrom(args, 2));
    pattern.show();
    waitExposed(&pattern);
    QWidget cover(nullptr, Qt::FramelessWindowHint);
    QPalette palette = cover.palette();
    palette.setColor(QPalette::Window, QColor(20, 200, 40));
    cover.setPalette(palette);
    cover.setAutoFillBackground(true);
    say("ready " + QByteArray::number(qulonglong(pattern.winId())));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer - 1);
        if (n <= 0) {
            app.quit();
            return;
        }
        buffer[n] = 0;
        for (const QString &line : QString::fromLatin1(buffer).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString command = words.value(0);
            if (command == QLatin1String("shift")) {
                pattern.shift();
            } else if (command == QLatin1String("cover")) {
                cover.setGeometry(rectFrom(words, 1));
                cover.show();
                waitExposed(&cover);
            } else if (command == QLatin1String("uncover")) {
                cover.hide();
            } else if (command == QLatin1String("movecover")) {
                cover.move(words.value(1).toInt(), words.value(2).toInt());
            } else if (command == QLatin1String("lowercover")) {
                lowerAsPager(&cover);
            } else if (command == QLatin1String("coverid")) {
                say(QByteArray::number(qulonglong(cover.winId())));
                continue;
            } else if (command == QLatin1String("raise")) {
                pattern.raise();
            } else if (command == QLatin1String("quit")) {
                app.quit();
                return;
            }
            QApplication::processEvents();
            say("ok");
        }
    });
    return app.exec();
}

/*
 * Carries a signal from its handler to the event loop over a socket pair: the handler writes the
 * number into one end, and a notifier on the other has it read and emitted. The pair is global
 * because a handler receives no object.
 */
#include "app/ExitSignalWatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
constexpr int WatchedSignals[] = {SIGTERM, SIGHUP, SIGINT};

void onSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

} // namespace

void ExitSignalWatcher::catchSignalsNow()
{
    if (g_pipe[0] >= 0)
        return;
    // Without a pair no handler is installed, and the signals keep their previous effect.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : WatchedSignals)
        ::sigaction(number, &action, nullptr);
}

ExitSignalWatcher::ExitSignalWatcher(QObject *parent) : QObject(parent)
{
    catchSignalsNow();
    if (g_pipe[1] < 0)
        return;
    // A signal already waiting in the pipe makes it readable at once.
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ExitSignalWatcher::readSignal);
}

ExitSignalWatcher::~ExitSignalWatcher()
{
    // Handlers go first, so that none writes to a closed descriptor.
    for (int number : WatchedSignals)
        ::signal(number, SIG_DFL);
    for (int &fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void ExitSignalWatcher::readSignal()
{
    // One byte a time; the notifier fires again while more wait.
    unsigned char byte = 0;
    if (::read(g_pipe[1], &byte, 1) == 1)
        Q_EMIT exitRequested(byte);
}

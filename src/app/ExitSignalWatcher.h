#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT into a Qt signal on the user-interface
// thread, so that ending the program from outside saves like any other exit.
// The handler only writes a byte into a pipe: nothing else is safe there.
class ExitSignalWatcher : public QObject
{
    Q_OBJECT

public:
    // Catches the three signals from now on; those that come before a
    // watcher exists wait in the pipe for it. Called first thing in main, so
    // that a signal during the toolkit's own start is not the end of the
    // process without a save.
    static void catchSignalsNow();

    explicit ExitSignalWatcher(QObject *parent = nullptr);
    ~ExitSignalWatcher() override;

Q_SIGNALS:
    void exitRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

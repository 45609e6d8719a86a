#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

// The program's commands, worked through on Cal.ini without a window (and
// without a display): an iCalendar export and import, setting the sync up
// and one sync (SyncCommands), the help and the version. With no argument
// the program is the calendar.
//
// While the calendar runs it holds the table in memory and writes Cal.ini
// when it ends, over anything written meanwhile: so a command refuses to run
// then, by the same lock that refuses a second calendar.
class Clock;

class CommandLine
{
public:
    enum ExitCode {
        Success = 0,
        Failure = 1,         // a file could not be read or written, is no iCalendar file, or the sync failed
        CalendarRunning = 2, // refused: the calendar is running
        UsageError = 64,     // arguments that name no command
    };

    // What the commands work on; tests hand their own.
    struct Environment
    {
        const Clock &clock;   // the time of an export (DTSTAMP)
        QString schedulePath; // empty: the user's Cal.ini
        QString lockPath;     // empty: the lock in the user's runtime folder
    };

    // Whether the program was started as a command: its first argument is
    // a long option ("--export-ics", "--help", "--version", or a mistyped
    // one, which is told) or "-h". The toolkit's own options have one dash
    // ("-platform", and "-session ..." with which a restored desktop session
    // starts the program): with those the calendar starts.
    static bool isCommand(int argc, char **argv);

    // Runs the command of arguments (without the program name). Results go
    // to out (an export to "-"; what was done), messages and the list of what
    // an import could not take over to err. Returns the exit status.
    static int run(const QStringList &arguments, const Environment &environment, QIODevice &out,
                   QIODevice &err);

    // run() for the process: QCoreApplication's arguments, standard output
    // and standard error. Needs a QCoreApplication.
    static int runForProcess();
};

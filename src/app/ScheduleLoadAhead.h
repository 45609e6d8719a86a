#pragma once

#include "schedule/ScheduleFile.h"
#include "schedule/ScheduleTable.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Reads Cal.ini on a thread of its own from the program's first line, so
// that reading a large table overlaps the connection to the display and the
// building of the windows instead of following them. The start-up takes the
// table when it comes to loading it, and only then: what the reading has to
// tell the user (the dropped fifth-week entries) is told by the start-up at
// that point, in the order it was found. Reading never writes anything, so
// a copy that is refused as the second one has lost nothing by it. The file
// is read before this copy holds the one-copy lock, so another copy may
// have saved it since (one that was ending as this one started): a file
// that is no longer the one read is read again when taken. The reading
// thread makes no object of the toolkit (only the system's own calls read
// the file): it may run before the application object exists, and the
// toolkit would take a thread that made one first for its main thread.
class ScheduleLoadAhead
{
public:
    struct Outcome
    {
        ScheduleTable table;
        ScheduleFile::LoadResult result;
        QStringList fifthWeekMessages;
    };

    // whenRead, when given, runs on the reading thread once the reading has
    // ended and before the thread does (a test holds the thread there).
    explicit ScheduleLoadAhead(QString path, std::function<void()> whenRead = {});
    // Waits for the reading when it was never taken.
    ~ScheduleLoadAhead();

    ScheduleLoadAhead(const ScheduleLoadAhead &) = delete;
    ScheduleLoadAhead &operator=(const ScheduleLoadAhead &) = delete;

    const QString &path() const { return m_path; }
    // False once take() has handed the outcome over.
    bool canTake() const { return !m_taken; }
    // True once the reading on its own thread has ended.
    bool isRead();

    // Waits for the reading to end, handing its progress (0 to below 25, as
    // the file layer counts it) to progress on this thread about once a
    // frame meanwhile, and hands over what it read. Once only.
    Outcome take(const std::function<void(int percent)> &progress = {});

    // What tells one state of the file from another: missing, or its
    // device, inode, size and time of change.
    struct FileStamp
    {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 changedSeconds = 0;
        qint64 changedNanoseconds = 0;

        friend bool operator==(const FileStamp &, const FileStamp &) = default;
    };
    static FileStamp stampOf(const QString &path);

private:
    // Progress goes to progress when given (reading on the taker's own
    // thread), else to m_progress for the waiting taker.
    void read(const std::function<void(int percent)> &progress);

    const QString m_path;
    Outcome m_outcome;
    FileStamp m_readStamp;
    std::atomic<int> m_progress{0};
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    bool m_taken = false;
    std::thread m_thread;
};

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
// a copy that is refused as the second one has lost nothing by it.
class ScheduleLoadAhead
{
public:
    struct Outcome
    {
        ScheduleTable table;
        ScheduleFile::LoadResult result;
        QStringList fifthWeekMessages;
    };

    explicit ScheduleLoadAhead(QString path);
    // Waits for the reading when it was never taken.
    ~ScheduleLoadAhead();

    ScheduleLoadAhead(const ScheduleLoadAhead &) = delete;
    ScheduleLoadAhead &operator=(const ScheduleLoadAhead &) = delete;

    const QString &path() const { return m_path; }
    // False once take() has handed the outcome over.
    bool canTake() const { return !m_taken; }

    // Waits for the reading to end, handing its progress (0 to below 25, as
    // the file layer counts it) to progress on this thread about once a
    // frame meanwhile, and hands over what it read. Once only.
    Outcome take(const std::function<void(int percent)> &progress = {});

private:
    void read();

    const QString m_path;
    Outcome m_outcome;
    std::atomic<int> m_progress{0};
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    bool m_taken = false;
    std::thread m_thread;
};

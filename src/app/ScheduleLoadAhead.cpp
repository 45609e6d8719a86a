#include "app/ScheduleLoadAhead.h"

#include <QFile>

#include <sys/stat.h>

#include <chrono>
#include <system_error>

namespace {

// How often the waiting start-up hands the progress on: once a frame.
constexpr std::chrono::milliseconds ProgressInterval(16);

} // namespace

ScheduleLoadAhead::ScheduleLoadAhead(QString path, std::function<void()> whenRead) : m_path(std::move(path))
{
    try {
        m_thread = std::thread([this, whenRead = std::move(whenRead)] {
            read({});
            if (whenRead)
                whenRead();
        });
    } catch (const std::system_error &) {
        // No thread to be had: take() reads on the start-up's own thread.
    }
}

ScheduleLoadAhead::~ScheduleLoadAhead()
{
    if (m_thread.joinable())
        m_thread.join();
}

ScheduleLoadAhead::FileStamp ScheduleLoadAhead::stampOf(const QString &path)
{
    struct stat st = {};
    // Links followed, as the reading follows them.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true,
            quint64(st.st_dev),
            quint64(st.st_ino),
            qint64(st.st_size),
            st.st_mtim.tv_sec,
            st.st_mtim.tv_nsec};
}

bool ScheduleLoadAhead::isRead()
{
    const std::lock_guard lock(m_mutex);
    return m_done;
}

void ScheduleLoadAhead::read(const std::function<void(int percent)> &progress)
{
    // Before the reading: a file replaced while it is read differs from
    // this afterwards whichever state the reading saw.
    m_readStamp = stampOf(m_path);
    ScheduleFile::LoadCallbacks callbacks;
    if (progress)
        callbacks.progress = progress;
    else
        callbacks.progress = [this](int percent) { m_progress.store(percent, std::memory_order_relaxed); };
    callbacks.fifthWeekDropped = [this](const QString &message) {
        m_outcome.fifthWeekMessages.append(message);
    };
    m_outcome.result = ScheduleFile::LoadScheduleFile(m_outcome.table, m_path, callbacks);

    const std::lock_guard lock(m_mutex);
    m_done = true;
    m_finished.notify_all();
}

ScheduleLoadAhead::Outcome ScheduleLoadAhead::take(const std::function<void(int percent)> &progress)
{
    m_taken = true;
    if (!m_thread.joinable()) {
        read(progress);
    } else {
        int shown = -1;
        std::unique_lock lock(m_mutex);
        while (!m_finished.wait_for(lock, ProgressInterval, [this] { return m_done; })) {
            const int percent = m_progress.load(std::memory_order_relaxed);
            if (progress && percent != shown) {
                shown = percent;
                // Not held while the splash repaints: the reader needs it
                // to say it has finished.
                lock.unlock();
                progress(percent);
                lock.lock();
            }
        }
        lock.unlock();
        m_thread.join();
    }
    if (stampOf(m_path) != m_readStamp) {
        m_outcome = Outcome();
        read(progress);
    }
    return std::move(m_outcome);
}

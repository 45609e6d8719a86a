#pragma once

#include "schedule/ScheduleTable.h"

#include <QDateTime>
#include <QString>

#include <functional>

// Reading and writing Cal.ini. The core never shows anything itself: the
// caller is told of progress and of fifth-week drops through callbacks, and
// of failures through the result.
namespace ScheduleFile {

// $XDG_DATA_HOME/Sorano/Kumomado/Cal.ini (default ~/.local/share/...).
QString defaultPath();

// How the save treats the file already there.
enum class SaveMode {
    Replace,           // the usual case
    KeepExistingAside, // the file could not be read at start: keep it whole
};

// The largest file read: far above any real table (100,000 entries are about
// 5 MB), and small enough that a runaway file cannot exhaust memory.
inline constexpr qint64 MaxFileBytes = qint64(64) * 1024 * 1024;

struct LoadResult
{
    bool fileMissing = false; // the not-found case: the table is empty
    bool readFailed = false;  // it exists but could not be read
    QString error;            // a readable reason when readFailed
    int recordsRead = 0;      // records found in the file (N)
    int recordsKept = 0;      // records loaded into the table (K)

    // A file that could not be read must survive the save at exit: the
    // table was started empty and would otherwise replace it.
    SaveMode saveMode() const { return readFailed ? SaveMode::KeepExistingAside : SaveMode::Replace; }
};

struct LoadCallbacks
{
    // progress 0 to below 25, once per record, before it is read
    std::function<void(int percent)> progress;
    // called once for each dropped fifth-week entry with the message text
    std::function<void(const QString &message)> fifthWeekDropped;
};

// Fills the table from the file. UTF-8, or Shift_JIS (windows-31j) when the
// file is not valid UTF-8; a file valid in neither is decided line by line.
// Damaged records never stop the load. A missing file or one that cannot be
// read leaves the table empty (free slots 0 and 1). Only a regular file
// (links followed) of at most MaxFileBytes is read: a device, a pipe or a
// folder there counts as unreadable and is never opened, so reading can
// neither block nor run away.
LoadResult LoadScheduleFile(ScheduleTable &table, const QString &path, const LoadCallbacks &callbacks = {});

// Parses file contents already in memory (used by LoadScheduleFile).
LoadResult loadFromBytes(ScheduleTable &table, const QByteArray &bytes, const LoadCallbacks &callbacks = {});

struct SaveResult
{
    bool ok = false;
    QString error;
    QString keptAside; // where the unreadable file went, with KeepExistingAside
};

// Where KeepExistingAside puts the file found at path when it was found
// unreadable at when: beside it, named by the date and time
// ("Cal.ini.unreadable-20240512-090000"), with "-2", "-3", ... after that
// when the name is taken. A file kept aside earlier is never the answer.
QString keptAsidePath(const QString &path, const QDateTime &when);

// The file half of SaveAll: writes every used slot in table order, atomically
// (the previous file stays whole if anything fails). The table is left as it
// is. With KeepExistingAside the file there is first renamed to aside (empty:
// keptAsidePath for now), or to the next free name after it should that be
// taken meanwhile, never over anything there; the entry itself is moved when
// it is a link. If that fails nothing is written.
SaveResult saveScheduleFile(const ScheduleTable &table, const QString &path,
                            SaveMode mode = SaveMode::Replace, const QString &aside = {});

// The file contents the save would write (UTF-8, CR LF record ends), made in
// one buffer reserved once.
QByteArray toBytes(const ScheduleTable &table);

} // namespace ScheduleFile

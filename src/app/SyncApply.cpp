#include "app/SyncApply.h"

#include "schedule/KeyForms.h"

#include <QList>

namespace SyncApply {

namespace {

bool recurring(const ScheduleEntry &entry)
{
    return entry.everyYear || entry.everyMonth || entry.weekNumber != 0;
}

} // namespace

ScheduleTable copyForRun(const ScheduleTable &live)
{
    QVector<ScheduleEntry> slots = live.allSlots();
    // Made here on the main thread: the run's thread then shares nothing
    // with the live table, not even the key texts made on first need.
    slots.detach();
    for (ScheduleEntry &entry : slots) {
        if (!entry.isFree() && !entry.keptAsRead && recurring(entry))
            entry.dateKey = KeyForms::fromStored(KeyForms::toStored(entry), entry.text).entry.dateKey;
    }
    ScheduleTable copy;
    copy.replaceAll(std::move(slots), live.ScheduleCount());
    return copy;
}

bool sameStored(const ScheduleEntry &a, const ScheduleEntry &b)
{
    return a.text == b.text && a.colorNumber == b.colorNumber && a.alarm == b.alarm &&
           a.everyYear == b.everyYear && a.everyMonth == b.everyMonth && a.weekNumber == b.weekNumber &&
           a.weekdayNumber == b.weekdayNumber && a.keptAsRead == b.keptAsRead &&
           KeyForms::toStored(a) == KeyForms::toStored(b);
}

Applied apply(const ScheduleTable &before, const ScheduleTable &after, ScheduleTable &live)
{
    Applied applied;
    const int beforeEnd = before.walkEnd();
    const int afterEnd = after.walkEnd();
    const int liveEnd = live.walkEnd();
    QList<ScheduleEntry> added;
    for (int i = 0; i < afterEnd; ++i) {
        const bool wasUsed = i < beforeEnd && !before.at(i).isFree();
        const bool isUsed = !after.at(i).isFree();
        if (isUsed && (!wasUsed || !sameStored(before.at(i), after.at(i))))
            added.append(after.at(i));
        if (!wasUsed || (isUsed && sameStored(before.at(i), after.at(i))))
            continue;
        // The run took this entry out (or changed it, which is the same):
        // the live slot goes with it unless the user changed or removed it
        // meanwhile.
        if (i >= liveEnd || live.at(i).isFree())
            continue;
        if (sameStored(live.at(i), before.at(i))) {
            live.remove(i);
            ++applied.removed;
        } else {
            ++applied.keptEdited;
        }
    }
    for (const ScheduleEntry &entry : std::as_const(added))
        live.append(entry);
    applied.added = int(added.size());
    return applied;
}

} // namespace SyncApply

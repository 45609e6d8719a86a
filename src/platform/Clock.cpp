/*
 * Reads the system's local date and time afresh on each call.
 */
#include "platform/Clock.h"

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

#pragma once

#include <QDateTime>

// Nothing reads the clock directly: windows are handed a Clock so that tests
// can set the time and move it on.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override;
};

#pragma once

#include "platform/DesktopWindowing.h"

#include <QStringList>

#include <functional>

// The plain desktop, with a usable area a test can set, that records each
// time window events are let run (held-back input included).
class RecordingDesktop : public DesktopWindowing
{
public:
    explicit RecordingDesktop(QStringList &log) : m_log(log) {}

    QRect availableGeometry() const override
    {
        return m_area.isNull() ? DesktopWindowing::availableGeometry() : m_area;
    }
    void setAvailableGeometry(const QRect &area) { m_area = area; }

    void letWindowEventsRun() override
    {
        m_log << QStringLiteral("window events");
        if (m_whileRunning)
            m_whileRunning();
        DesktopWindowing::letWindowEventsRun();
    }
    // Runs where the events would, to see the state they find.
    void setWhileRunning(std::function<void()> hook) { m_whileRunning = std::move(hook); }

private:
    QStringList &m_log;
    QRect m_area;
    std::function<void()> m_whileRunning;
};

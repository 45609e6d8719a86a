/*
 * The outermost request does its own work and then whatever was stored meanwhile, so it returns
 * only when nothing is left; nested requests return at once.
 */
#include "calendar/DrawQueue.h"

#include <QScopeGuard>

DrawQueue::DrawQueue(DrawFn draw, RefreshFn refresh) : m_draw(std::move(draw)), m_refresh(std::move(refresh))
{}

void DrawQueue::requestDraw(const QString &month)
{
    if (isBusy()) {
        m_pendingMonth = month;
        return;
    }
    drawNow(month);
    runPending();
}

void DrawQueue::requestRefresh()
{
    if (isBusy()) {
        m_pendingRefresh = true;
        return;
    }
    refreshNow();
    runPending();
}

void DrawQueue::drawNow(const QString &month)
{
    ++m_busy;
    // Lowers the count even if the callback throws; otherwise the queue would stay busy and only
    // store later requests.
    const auto done = qScopeGuard([this] { --m_busy; });
    m_draw(month);
}

void DrawQueue::refreshNow()
{
    ++m_busy;
    const auto done = qScopeGuard([this] { --m_busy; });
    m_refresh();
}

void DrawQueue::runPending()
{
    while (!isBusy()) {
        if (m_pendingMonth) {
            // Taken out before the draw, so a month requested during it is not wiped.
            const QString month = *m_pendingMonth;
            m_pendingMonth.reset();
            m_pendingRefresh = false;
            drawNow(month);
        } else if (m_pendingRefresh) {
            m_pendingRefresh = false;
            refreshNow();
        } else {
            break;
        }
    }
}

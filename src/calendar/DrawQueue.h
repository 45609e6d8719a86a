#pragma once

#include <QString>

#include <functional>
#include <optional>

// The calendar's draws and desktop copies, one at a time. Both let pending
// window events run, so a timer tick or a click may ask for another draw in
// the middle of one. Such a request is not run inside the running one: it is
// remembered and run when that has ended, so that every draw finishes on a
// consistent grid and table.
//
// Rules for what is remembered:
// - Of the months asked for meanwhile, only the latest is drawn.
// - A refresh asked for meanwhile runs after, unless a month draw follows
//   (a draw takes its own copy of the desktop).
// - Requests made during the remembered work are remembered in turn.
class DrawQueue
{
public:
    using DrawFn = std::function<void(const QString &month)>;
    using RefreshFn = std::function<void()>;

    DrawQueue(DrawFn draw, RefreshFn refresh);

    // Draws the month now, or after the running work when busy.
    void requestDraw(const QString &month);
    // Refreshes now, or after the running work when busy.
    void requestRefresh();

    bool isBusy() const { return m_busy > 0; }

private:
    void drawNow(const QString &month);
    void refreshNow();
    void runPending();

    DrawFn m_draw;
    RefreshFn m_refresh;
    int m_busy = 0;
    std::optional<QString> m_pendingMonth;
    bool m_pendingRefresh = false;
};

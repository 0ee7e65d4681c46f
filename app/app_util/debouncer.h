#pragma once

// Runs an action once after a quiet period: every run() cancels the pending
// action, if any, and schedules the new one `delay` milliseconds later. A
// cancelled action never runs, and nothing runs after the debouncer is gone.
// UI thread only; the timer fires on the thread that owns the debouncer.

#include <QTimer>

#include <functional>

namespace orvane {

class Debouncer
{
public:
    explicit Debouncer(int delayMs);
    ~Debouncer();
    Debouncer(const Debouncer &) = delete;
    Debouncer &operator=(const Debouncer &) = delete;

    void run(std::function<void()> action);
    // Drops the pending action without running it.
    void cancel();

    bool isPending() const { return m_timer.isActive(); }
    int delayMs() const { return m_timer.interval(); }

private:
    void fire();

    QTimer m_timer;
    std::function<void()> m_action;
};

} // namespace orvane

#pragma once

// When a debounced request may go: each schedule replaces the pending one,
// which then never fires. The application's clock is a timer; tests drive a
// clock of their own.

#include <functional>
#include <memory>

namespace orvane::comments {

class DebounceClock
{
public:
    virtual ~DebounceClock() = default;
    // Runs `fire` after `delayMs` unless another schedule or cancel comes first.
    virtual void schedule(int delayMs, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
};

// A single-shot timer on the UI thread.
std::unique_ptr<DebounceClock> makeTimerDebounceClock();

} // namespace orvane::comments

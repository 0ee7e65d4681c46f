#include "app/app_util/debounce_clock.h"

#include "app/app_util/debouncer.h"

namespace orvane::comments {

namespace {

class TimerDebounceClock : public DebounceClock
{
public:
    void schedule(int delayMs, std::function<void()> fire) override
    {
        if (!m_debouncer || m_debouncer->delayMs() != delayMs)
            m_debouncer = std::make_unique<Debouncer>(delayMs);
        m_debouncer->run(std::move(fire));
    }
    void cancel() override
    {
        if (m_debouncer)
            m_debouncer->cancel();
    }

private:
    std::unique_ptr<Debouncer> m_debouncer;
};

} // namespace

std::unique_ptr<DebounceClock> makeTimerDebounceClock()
{
    return std::make_unique<TimerDebounceClock>();
}

} // namespace orvane::comments

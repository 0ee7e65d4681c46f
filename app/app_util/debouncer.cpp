#include "app/app_util/debouncer.h"

namespace orvane {

Debouncer::Debouncer(int delayMs)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { fire(); });
}

Debouncer::~Debouncer()
{
    m_timer.stop();
}

void Debouncer::run(std::function<void()> action)
{
    m_timer.stop();
    m_action = std::move(action);
    m_timer.start();
}

void Debouncer::cancel()
{
    m_timer.stop();
    m_action = nullptr;
}

void Debouncer::fire()
{
    // The action may run the debouncer again; take it out first.
    auto action = std::move(m_action);
    m_action = nullptr;
    if (action)
        action();
}

} // namespace orvane

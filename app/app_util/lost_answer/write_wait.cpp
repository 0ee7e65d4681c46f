#include "app/app_util/lost_answer/write_wait.h"

namespace orvane::lost_answer::detail {

QCoro::Task<> awaitWrite(std::shared_ptr<orvane::detail::RaceNotifier> race)
{
    if (race->finished)
        co_return;
    co_await qCoro(race.get(), &orvane::detail::RaceNotifier::done);
}

} // namespace orvane::lost_answer::detail

#include "moc_write_wait.cpp"

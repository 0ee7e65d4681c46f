#include "app/core/coro.h"

Q_LOGGING_CATEGORY(lcCoro, "orvane.coro")

namespace orvane {

namespace detail {

QCoro::Task<> runLogged(QCoro::Task<> task, QString what)
{
    try {
        co_await task;
    } catch (const std::exception &e) {
        qCWarning(lcCoro).noquote() << "task" << what << "ended with an exception:" << e.what();
    } catch (...) {
        qCWarning(lcCoro).noquote() << "task" << what << "ended with an unknown exception";
    }
}

QCoro::Task<> awaitRace(std::shared_ptr<RaceNotifier> race, std::chrono::milliseconds timeout)
{
    if (race->finished)
        co_return;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, race.get(), &RaceNotifier::finish);
    timer.start(timeout);
    co_await qCoro(race.get(), &RaceNotifier::done);
}

namespace {
struct VoidRace : RaceNotifier {
    bool inTime = false;
};

QCoro::Task<> feedVoidRace(QCoro::Task<> task, std::shared_ptr<VoidRace> race)
{
    try {
        co_await task;
        if (!race->finished) {
            race->inTime = true;
            race->finish();
        }
    } catch (...) {
        if (!race->finished) {
            race->error = std::current_exception();
            race->finish();
        }
    }
}
} // namespace

} // namespace detail

QCoro::Task<bool> withTimeout(QCoro::Task<> task, std::chrono::milliseconds timeout)
{
    auto race = std::make_shared<detail::VoidRace>();
    detail::feedVoidRace(std::move(task), race);
    co_await detail::awaitRace(race, timeout);
    if (race->error)
        std::rethrow_exception(race->error);
    co_return race->inTime;
}

} // namespace orvane

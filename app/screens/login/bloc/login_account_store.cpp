#include "app/screens/login/bloc/login_account_store.h"

#include "app/core/coro.h"

#include <chrono>
#include <memory>

namespace orvane::login {

namespace {

// How long storing the account may take before the sign-in counts as failed.
constexpr std::chrono::seconds kStoreTimeout{30};

} // namespace

QCoro::Task<std::optional<User>> storeAccount(QPointer<AppBloc> appBloc, NewAccountValues values)
{
    auto race = std::make_shared<detail::TimeoutRace<User>>();
    if (!appBloc)
        co_return std::nullopt;
    std::weak_ptr<detail::TimeoutRace<User>> weak = race;
    AddUserToDatabase event{std::move(values), [weak](const User &stored) {
                                if (auto r = weak.lock(); r && !r->finished) {
                                    r->result = stored;
                                    r->finish();
                                }
                            }};
    appBloc->add(std::move(event));
    co_await detail::awaitRace(race, kStoreTimeout);
    co_return std::move(race->result);
}

} // namespace orvane::login

#include "app/screens/tempo_time_sheets_screen/timesheets/tempo_user_key.h"

#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/core/json/json.h"
#include "app/network/extensions/users/users_api_calls.h"

#include <QCoro/QCoroSignal>
#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTempoUserKey, "orvane.tempo.timesheets")

namespace orvane::tempo {

TempoUserKey *TempoUserKey::instance()
{
    static TempoUserKey *keeper = new TempoUserKey;
    return keeper;
}

bool TempoUserKey::needed()
{
    const auto &user = AppBlocValues::currentUser();
    return user && !user->isCloud && user->key.value_or(QString()).isEmpty();
}

bool TempoUserKey::running() { return instance()->m_running; }

QCoro::Task<> TempoUserKey::ensure()
{
    if (!needed())
        co_return;
    TempoUserKey *keeper = instance();
    if (keeper->m_running) {
        co_await qCoro(keeper, &TempoUserKey::finished);
        co_return;
    }
    keeper->m_running = true;
    try {
        co_await fetch();
    } catch (const std::exception &e) {
        qCWarning(lcTempoUserKey) << "the user key could not be fetched:" << e.what();
    }
    keeper->m_running = false;
    Q_EMIT keeper->finished();
}

QCoro::Task<> TempoUserKey::fetch()
{
    std::optional<QString> label = u"TempoTimeSheetScreenBloc"_s;
    const auto response = co_await network::UsersApiCalls::getCurrentUserData(std::move(label));
    if (!response || response->statusCode != 200)
        co_return;
    const auto parsed = json::JsonValue::parse(response->body);
    if (parsed.isLeft() || !parsed.rightValue().node().isObject())
        co_return;
    std::optional<QString> key;
    try {
        key = parsed.rightValue().node().optText("key");
    } catch (const json::JsonError &) {
        co_return;
    }
    const auto &user = AppBlocValues::currentUser();
    if (!key || key->isEmpty() || !user)
        co_return;
    User::Changes changes;
    changes.key = *key;
    AppBloc::updateUserInfo(user->copyWith(changes));
}

} // namespace orvane::tempo

#include "moc_tempo_user_key.cpp"

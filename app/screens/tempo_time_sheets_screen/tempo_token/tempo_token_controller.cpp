#include "app/screens/tempo_time_sheets_screen/tempo_token/tempo_token_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/tempo/tempo_api_calls.h"

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace orvane::tempo {

namespace {

constexpr std::chrono::milliseconds kCheckTimeout{60000};

QString tempoTokenText(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

} // namespace

void TempoTokenController::setToken(const QString &token)
{
    if (token == m_token)
        return;
    m_token = token;
    Q_EMIT changed();
}

QString TempoTokenController::generateTokenUrl() const
{
    QString site;
    if (const auto &user = AppBlocValues::currentUser()) {
        if (user->cloudCustomDomainUrl && !user->cloudCustomDomainUrl->isEmpty())
            site = *user->cloudCustomDomainUrl;
        else
            site = user->baseUrl.value_or(QString());
    }
    if (site.isEmpty()) {
        if (const auto account = network::CurrentAccount::get())
            site = account->baseUrl;
    }
    while (site.endsWith(u'/'))
        site.chop(1);
    return site + u"/plugins/servlet/ac/io.tempo.jira/tempo-app#!/configuration/api-integration"_s;
}

void TempoTokenController::save()
{
    if (m_token.isEmpty() || m_busy)
        return;
    m_busy = true;
    Q_EMIT changed();
    runDetached(runCheck(m_token), u"Tempo token check"_s);
}

QCoro::Task<> TempoTokenController::runCheck(QString token)
{
    auto self = guard(this);
    std::optional<network::TempoApiCalls::Reply> reply;
    try {
        auto call = network::TempoApiCalls::getTempoGlobalConfiguration(token);
        reply = co_await withTimeout(std::move(call), kCheckTimeout);
    } catch (const std::exception &) {
        // no answer: handled below like a refusal
    }
    if (!self)
        co_return;
    const bool accepted = reply && *reply && (*reply)->statusCode == 200;
    if (!accepted) {
        m_busy = false;
        Q_EMIT changed();
        CommonFunctions::showToast(tempoTokenText(u"tempoTokenRefused"_s, u"Tempo did not accept this token"_s));
        co_return;
    }
    if (const auto &user = AppBlocValues::currentUser()) {
        local_data::User::Changes changes;
        changes.tempoCloudAuthenticationToken = token;
        AppBloc::updateUserInfo(user->copyWith(changes));
    }
    CommonFunctions::showToast(tempoTokenText(u"tokenSavedSuccessfully"_s, u"Token saved successfully"_s));
    Q_EMIT saved();
}

} // namespace orvane::tempo

#include "moc_tempo_token_controller.cpp"

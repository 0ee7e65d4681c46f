#include "app/screens/login/bloc/credentials_bloc.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc.h"
#include "app/local_data/local_database/app_database.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/authentication/authentication_api_calls.h"
#include "app/network/extensions/notifications/notifications_api_calls.h"
#include "app/network/responses/jira_user.h"
#include "app/screens/login/bloc/login_account_store.h"
#include "app/screens/login/login_common_functions.h"

#include <QLoggingCategory>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcCredentials, "orvane.login.credentials")

namespace orvane {

using network::AuthenticateUser;
using network::SignInFailure;
using responses::jira_user::JiraUser;

namespace {

int failureStatus(const std::exception &error)
{
    const auto *failure = dynamic_cast<const SignInFailure *>(&error);
    return failure && failure->response() ? failure->response()->statusCode : 0;
}

// The error state of a failed check: the status, and the words for anything
// but a refusal of the credentials (401) or a captcha (403).
CredentialsError credentialsError(const std::exception &error)
{
    // Another address answered: its answer is no user of this site.
    if (const auto *elsewhere = dynamic_cast<const network::SignInRedirected *>(&error))
        return CredentialsError{0, elsewhere->text()};
    const int status = failureStatus(error);
    if (status == 401 || status == 403)
        return CredentialsError{status};
    const auto *failure = dynamic_cast<const SignInFailure *>(&error);
    if (failure && failure->response())
        return CredentialsError{status, network::replyWords(status, failure->response()->body)};
    return CredentialsError{status, network::failureWords(failure ? failure->text() : QString::fromUtf8(error.what()))};
}

// Deletes the stored accounts of this site that carry the reply's account id.
QCoro::Task<> deleteAccountsWithAccountId(QString baseUrl, QString accountId)
{
    auto &database = AppBlocValues::appDatabase();
    auto stream = database.getAllUsers();
    const QList<User> rows = co_await stream->first();
    for (const User &row : rows) {
        if (row.accountId.value_or(QString()) == accountId && row.baseUrl.value_or(QString()) == baseUrl)
            co_await database.deleteUser(row);
    }
}

} // namespace

CredentialsBloc::CredentialsBloc(AppBloc *appBloc, QObject *parent)
    : Bloc(CredentialsInitial{}, parent), m_appBloc(appBloc)
{
    on(&CredentialsBloc::onLogin);
    on(&CredentialsBloc::onHowToLogin);
    publishInitial();
}

AppBloc *CredentialsBloc::appBloc() const
{
    return m_appBloc ? m_appBloc.data() : BlocRegistry::instance()->appBloc();
}

QUrl CredentialsBloc::customerAppAddress(const QString &url, const QString &userName)
{
    QUrl address;
    address.setScheme(CommonFunctions::customerAppScheme());
    address.setHost(u"hlv_url_scheme"_s);
    address.setPath(u"/login"_s);
    QUrlQuery query;
    query.addQueryItem(u"baseurl"_s, url);
    query.addQueryItem(u"username"_s, userName);
    address.setQuery(query);
    return address;
}

QCoro::Task<> CredentialsBloc::onLogin(credentials::LoginOnPressed event, bloc::Emitter<CredentialsState> emitter)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::credentialsLoginButton,
                                           QVariantMap{{u"url"_s, event.url}});
    emitter(CredentialsLoading{});
    if (event.username.isEmpty() || event.password.isEmpty()) {
        emitter(CredentialsEmpty{localization::AppLocalization::current()->text(
            u"usernameOrPasswordCantBeEmpty"_s, u"Username or password can't be empty."_s)});
        co_return;
    }

    network::HeaderMap headers;
    headers.insert(u"authorization"_s,
                   CommonFunctions::buildBasicWithEncodedString(event.username + u':' + event.password));
    QString siteUrl = event.url;
    if (siteUrl.isEmpty() && AppBlocValues::activeConfig())
        siteUrl = AppBlocValues::activeConfig()->defaultJiraUrl;

    std::variant<bool, JiraUser> validity;
    try {
        auto self = guard(this);
        validity = co_await AuthenticateUser::checkUserValidity(siteUrl, event.username, headers);
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        qCDebug(lcCredentials) << "the site refused the password sign-in";
        emitter(credentialsError(e));
        co_return;
    }

    if (std::holds_alternative<bool>(validity)) {
        // An HTML page in place of the user: a portal-only customer goes to the
        // customer app; anyone else gets the general error.
        try {
            auto self = guard(this);
            const auto check = co_await AuthenticateUser::checkCustomer(siteUrl, event.username, event.password);
            if (!self)
                co_return;
            if (!check.user) {
                emitter(CredentialsError{0});
                co_return;
            }
            const bool admin = check.user->canAdministerJIRA.value_or(true);
            const bool agent = check.user->agentForPortal.value_or(true);
            if (!admin && !agent)
                emitter(CredentialCheckUser{siteUrl, check.user->userName.value_or(QString())});
            else
                emitter(CredentialsError{0});
        } catch (const std::exception &e) {
            emitter(credentialsError(e));
        }
        co_return;
    }

    const JiraUser user = std::get<JiraUser>(validity);
    try {
        auto self = guard(this);
        if (user.accountId && !user.accountId->isEmpty()) {
            co_await deleteAccountsWithAccountId(siteUrl, *user.accountId);
            if (!self)
                co_return;
        }
        if (AppBlocValues::hasCurrentUser()) {
            co_await network::NotificationsApiCalls::unregisterFromNotification(QString());
            if (!self)
                co_return;
        }
    } catch (const std::exception &e) {
        qCWarning(lcCredentials).noquote() << "preparing the account failed:" << e.what();
        emitter(CredentialsError{0});
        co_return;
    }

    NewAccountValues values;
    values.baseUrl = siteUrl;
    values.username = event.username;
    values.authentication = CommonFunctions::buildBasicWithEncodedString(user.name.value_or(event.username) + u':' +
                                                                         event.password);
    values.authenticationType = AccountAuthenticationType::Basic;
    values.key = user.key.value_or(QString());
    values.emailAddress = user.emailAddress.value_or(QString());
    values.displayName = user.displayName.value_or(QString());
    values.timeZone = user.timeZone.value_or(QString());
    values.avatarURL = user.avatarUrls ? user.avatarUrls->avatar48.value_or(QString()) : QString();
    values.isCloud = false;

    auto self = guard(this);
    const std::optional<User> stored = co_await login::storeAccount(appBloc(), std::move(values));
    if (!self)
        co_return;
    if (!stored) {
        emitter(CredentialsError{0});
        co_return;
    }
    emitter(CredentialsSuccess{stored->displayName.value_or(QString())});
}

QCoro::Task<> CredentialsBloc::onHowToLogin(credentials::HowToLoginOnTap, bloc::Emitter<CredentialsState>)
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::credentialPageHowToLogin);
    LoginCommonFunctions::showLoginStepsWebView();
    co_return;
}

QVariantMap CredentialsBloc::toMap(const CredentialsState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, CredentialsInitial>)
                return {{u"kind"_s, u"initial"_s}};
            else if constexpr (std::is_same_v<S, CredentialsLoading>)
                return {{u"kind"_s, u"loading"_s}};
            else if constexpr (std::is_same_v<S, CredentialsEmpty>)
                return {{u"kind"_s, u"empty"_s}, {u"message"_s, s.message}};
            else if constexpr (std::is_same_v<S, CredentialsError>)
                return {{u"kind"_s, u"error"_s}, {u"statusCode"_s, s.statusCode}, {u"reason"_s, s.reason}};
            else if constexpr (std::is_same_v<S, CredentialCheckUser>)
                return {{u"kind"_s, u"checkUser"_s},
                        {u"url"_s, s.url},
                        {u"customerUserName"_s, s.customerUserName},
                        {u"customerAppAddress"_s, customerAppAddress(s.url, s.customerUserName)}};
            else
                return {{u"kind"_s, u"success"_s}, {u"displayName"_s, s.displayName}};
        },
        state);
}

} // namespace orvane

#include "moc_credentials_bloc.cpp"

template class orvane::bloc::Bloc<orvane::CredentialsBloc::EventType, orvane::CredentialsBloc::StateType>;

#include "app/screens/login/bloc/generate_token_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/app_service/application_logger.h"
#include "app/network/extensions/authentication/authentication_api_calls.h"
#include "app/network/extensions/notifications/notifications_api_calls.h"
#include "app/network/responses/jira_user.h"
#include "app/screens/login/bloc/login_account_store.h"

#include <QLoggingCategory>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcGenerateToken, "orvane.login.token")

namespace orvane {

using network::AuthenticateUser;
using responses::jira_user::JiraUser;


GenerateTokenBloc::GenerateTokenBloc(AppBloc *appBloc, QObject *parent)
    : Bloc(GenerateTokenInitial{}, parent), m_appBloc(appBloc)
{
    on(&GenerateTokenBloc::onLogin);
    on(&GenerateTokenBloc::onGenerateToken);
    publishInitial();
}

QString GenerateTokenBloc::invalidDataMessage() { return u"Invalid email or token."_s; }

bool GenerateTokenBloc::isValidEmail(const QString &text)
{
    static const QRegularExpression pattern(
        u"^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,253}[a-zA-Z0-9])?"
        u"(?:\\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,253}[a-zA-Z0-9])?)*$"_s);
    return pattern.match(text).hasMatch();
}

AppBloc *GenerateTokenBloc::appBloc() const { return m_appBloc ? m_appBloc.data() : BlocRegistry::instance()->appBloc(); }

QCoro::Task<> GenerateTokenBloc::onLogin(LoginOnPressed event, bloc::Emitter<GenerateTokenState> emitter)
{
    emitter(GenerateTokenLoading{});
    const bool valid = !event.email.isEmpty() && !event.token.isEmpty() && (event.isPAT || isValidEmail(event.email));
    if (!valid) {
        // The token itself never reaches the log: only whether one was given.
        const QString payload = u"Email : "_s + event.email + u" , Token : "_s +
                                (event.token.isEmpty() ? u"empty"_s : u"not empty"_s);
        network::ApplicationLogger::getLogger(u"GenerateTokenBloc"_s, u"Validation Error"_s, payload, 400)
            .error(u"Validation Error"_s);
        emitter(GenerateTokenInvalidData{invalidDataMessage()});
        co_return;
    }

    const QString authorization =
        event.isPAT ? u"Bearer "_s + event.token
                    : CommonFunctions::buildBasicWithEncodedString(event.email + u':' + event.token);
    network::HeaderMap headers;
    headers.insert(event.isPAT ? u"Authorization"_s : u"authorization"_s, authorization);

    JiraUser user;
    try {
        auto self = guard(this);
        const network::CurrentUserInfo current = co_await AuthenticateUser::getUserViaAccountId(event.url, headers);
        if (!self)
            co_return;
        QString checked = event.email;
        if (!event.isPAT) {
            checked = current.accountId;
            checked.remove(u'[').remove(u']');
        }
        const auto validity = co_await AuthenticateUser::checkUserValidity(event.url, checked, headers);
        if (!self)
            co_return;
        // A sign-in page carries no user to store.
        if (!std::holds_alternative<JiraUser>(validity)) {
            emitter(GenerateTokenError{});
            co_return;
        }
        user = std::get<JiraUser>(validity);
        co_await network::NotificationsApiCalls::unregisterFromNotification(QString());
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        qCDebug(lcGenerateToken) << "the site refused the token sign-in";
        // Another address answered: its answer is no user of this site.
        if (const auto *elsewhere = dynamic_cast<const network::SignInRedirected *>(&e)) {
            emitter(GenerateTokenError{elsewhere->text()});
            co_return;
        }
        const auto *failure = dynamic_cast<const network::SignInFailure *>(&e);
        const int status = failure && failure->response() ? failure->response()->statusCode : 0;
        if (status == 401 || status == 403 || status == 404)
            emitter(GenerateTokenError{});
        else if (status > 0)
            emitter(GenerateTokenError{network::replyWords(status, failure->response()->body)});
        else
            emitter(GenerateTokenError{network::failureWords(failure ? failure->text() : QString::fromUtf8(e.what()))});
        co_return;
    }

    NewAccountValues values;
    values.baseUrl = event.url;
    values.username = event.isPAT ? event.email : user.accountId.value_or(QString());
    // The Cloud credential is the one just verified: the typed address and the token.
    values.authentication = authorization;
    values.authenticationType = event.isPAT ? AccountAuthenticationType::PAT : AccountAuthenticationType::Token;
    values.emailAddress = user.emailAddress.value_or(QString());
    values.accountId = user.accountId.value_or(QString());
    values.displayName = user.displayName.value_or(QString());
    values.timeZone = user.timeZone.value_or(QString());
    values.avatarURL = user.avatarUrls ? user.avatarUrls->avatar48.value_or(QString()) : QString();
    values.isCloud = !event.isPAT;
    values.cloudCustomDomainUrl = event.customDomain;

    auto self = guard(this);
    const std::optional<User> stored = co_await login::storeAccount(appBloc(), std::move(values));
    if (!self)
        co_return;
    if (!stored) {
        emitter(GenerateTokenError{});
        co_return;
    }
    emitter(GenerateTokenSuccess{user.displayName.value_or(QString())});
}

QCoro::Task<> GenerateTokenBloc::onGenerateToken(GenerateTokenOnPress, bloc::Emitter<GenerateTokenState> emitter)
{
    emitter(GenerateTokenGoToWebView{});
    co_return;
}

QVariantMap GenerateTokenBloc::toMap(const GenerateTokenState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, GenerateTokenInitial>)
                return {{u"kind"_s, u"initial"_s}};
            else if constexpr (std::is_same_v<S, GenerateTokenLoading>)
                return {{u"kind"_s, u"loading"_s}};
            else if constexpr (std::is_same_v<S, GenerateTokenInvalidData>)
                return {{u"kind"_s, u"invalidData"_s}, {u"message"_s, s.message}};
            else if constexpr (std::is_same_v<S, GenerateTokenError>)
                return {{u"kind"_s, u"error"_s}, {u"reason"_s, s.reason}};
            else if constexpr (std::is_same_v<S, GenerateTokenSuccess>)
                return {{u"kind"_s, u"success"_s}, {u"displayName"_s, s.displayName}};
            else
                return {{u"kind"_s, u"goToWebView"_s}};
        },
        state);
}

} // namespace orvane

#include "moc_generate_token_bloc.cpp"

template class orvane::bloc::Bloc<orvane::GenerateTokenBloc::EventType, orvane::GenerateTokenBloc::StateType>;

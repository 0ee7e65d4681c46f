/*
 * Signs a user in through the site's own web pages. setUrl and setCertificateId derive the site
 * data and the client certificate, and setProfile starts mirroring the browser's cookies into
 * m_cookies. Navigation and load events turn the mirrored cookies into one string; once that
 * string shows a login, startAttempt runs attempt, which probes the site and goes on to the cloud
 * or the server branch. Either branch reads the user, stores an account and navigates on. The URL
 * has to be set before the browser events arrive, because the cookies are filtered by the cleaned
 * URL.
 */
#include "app/screens/login/login_web_view_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/certificates_manager/certificates_manager.h"
#include "app/core/coro.h"
#include "app/core_widgets/web_view_utils/web_engine_profiles.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/bloc_registry.h"
#include "app/network/extensions/authentication/authentication_api_calls.h"
#include "app/network/responses/jira_user.h"
#include "app/screens/login/bloc/login_account_store.h"
#include "app/screens/login/login_common_functions.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSettings>

Q_LOGGING_CATEGORY(lcLoginWebView, "orvane.login.webview")

using namespace Qt::Literals::StringLiterals;

namespace orvane::login {

using network::AuthenticateUser;

namespace {

const QString kCloudUserAgent =
    u"Mozilla/5.0 (iPhone; CPU iPhone OS 13_7 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/13.1.2 Mobile/15E148 Safari/604.1"_s;

// An empty stored value counts as unset and gives the fallback. The settings are read at every
// call, so nothing is cached between two uses.
QString setting(const QString &key, const QString &fallback)
{
    const QString value = QSettings().value(key).toString();
    return value.isEmpty() ? fallback : value;
}

// With the domain ".a.example" or "a.example", the hosts "a.example" and "x.a.example" match.
// "xa.example" does not, because the suffix test puts the dot back in front of the domain.
bool domainMatches(const QString &host, QString domain)
{
    // Without this an empty domain would become the suffix "." and match a host written with a
    // trailing dot.
    if (domain.isEmpty())
        return false;
    if (domain.startsWith(u'.'))
        domain.remove(0, 1);
    return host.compare(domain, Qt::CaseInsensitive) == 0 || host.endsWith(u'.' + domain, Qt::CaseInsensitive);
}

} // namespace

QString LoginWebViewSettings::identityHost() { return setting(kIdentityHostKey, u"https://id.atlassian.com"_s); }
QString LoginWebViewSettings::accountHomeHost() { return setting(kAccountHomeHostKey, u"home.atlassian.com"_s); }
QString LoginWebViewSettings::rememberMeValue()
{
    return setting(kRememberMeKey, u"10000%3A4f3a1c9e0b7d2a6e8c5f1b3d9a0e7c2b4d6f8a1e"_s);
}

LoginWebViewController::LoginWebViewController(QObject *parent) : QObject(parent) {}

// ---- the pure rules ----

QString LoginWebViewController::cleanUrl(const QString &url)
{
    QString out = url;
    for (const QString &path : {u"/plugins/servlet/mobile"_s, u"/secure/MyJiraHome.jspa"_s}) {
        if (out.contains(path))
            return out.remove(path);
    }
    if (const qsizetype at = out.indexOf(u"/secure/RapidBoard.jspa"_s); at >= 0)
        return out.left(at);
    for (const QString &path : {u"/rest/api/latest/filter/favourite"_s, u"/secure/Dashboard.jspa"_s}) {
        if (out.contains(path))
            return out.remove(path);
    }
    if (out.endsWith(u'/'))
        out.chop(1);
    return out;
}

QString LoginWebViewController::cookiesToString(const QList<QNetworkCookie> &cookies, const QString &rememberMe)
{
    // With the single cookie a=1 and the remember-me value R the result is "a=1;
    // seraph.rememberme.cookie=R;jira.mobile.desktop.switch=true". Each cookie ends in its own
    // separator, so the remember-me pair needs none in front, while the switch pair brings its
    // semicolon along.
    QString out;
    for (const QNetworkCookie &c : cookies)
        out += QString::fromUtf8(c.name()) + u'=' + QString::fromUtf8(c.value()) + u"; "_s;
    if (!out.contains(u"seraph.rememberme.cookie"_s))
        out += u"seraph.rememberme.cookie="_s + rememberMe;
    if (!out.contains(u"jira.mobile.desktop.switch"_s))
        out += u";jira.mobile.desktop.switch=true"_s;
    return out;
}

QString LoginWebViewController::generateLoginUrl(const QString &url)
{
    return LoginWebViewSettings::identityHost() + u"/login?continue="_s +
           QString::fromLatin1(QUrl::toPercentEncoding(url)) + u"&login=redirectCount"_s;
}

// Both markers are required. Jira hands its xsrf token to anonymous visitors too, with a value
// ending in "_lout", so the token's name alone does not prove a login.
bool LoginWebViewController::isLoggedIn(const QString &cookieString)
{
    return cookieString.contains(u"atlassian.xsrf.token"_s) && cookieString.contains(u"_lin"_s);
}

// The "my.policy" address counts just when pageEnd is true, so a navigation towards it does not
// hold back an attempt, but a load that ends on it does. The other two addresses count in both
// cases.
bool LoginWebViewController::isUnfinishedPage(const QString &url, bool pageEnd)
{
    return url.contains(u"/plugins/servlet/twofactor"_s) || url.contains(u"plugins/servlet/authplugin/authlogin"_s) ||
           (pageEnd && url.contains(u"my.policy"_s));
}

// A cookie has to pass the domain, the secure and the path test, in that order. The order of the
// input list is kept.
QList<QNetworkCookie> LoginWebViewController::cookiesFor(const QList<QNetworkCookie> &all, const QUrl &site)
{
    QList<QNetworkCookie> out;
    const QString host = site.host();
    const QString path = site.path().isEmpty() ? u"/"_s : site.path();
    for (const QNetworkCookie &c : all) {
        if (!domainMatches(host, c.domain()))
            continue;
        if (c.isSecure() && site.scheme() != u"https"_s)
            continue;
        const QString cookiePath = c.path().isEmpty() ? u"/"_s : c.path();
        // The second comparison covers a cookie path with a trailing slash: for the site path
        // "/jira" a cookie for "/jira/" is no prefix, but "/jira" plus "/" equals it and the
        // cookie is kept.
        if (!path.startsWith(cookiePath) && path + u'/' != cookiePath)
            continue;
        out << c;
    }
    return out;
}

// "[42]" has four characters, so the two from index 1 are kept, giving "42". An id without a
// leading bracket comes back unchanged, and so does a lone "[".
QString LoginWebViewController::unwrapAccountId(QString id)
{
    if (id.contains(u'[') && id.startsWith(u'[') && id.size() >= 2)
        id = id.mid(1, id.size() - 2);
    return id;
}

// These run again at each progress report and at each load end, so every entry has to bear
// repetition. Some throw on a page that lacks the element they reach for; joined into one script,
// the first such error would skip the rest.
QStringList LoginWebViewController::pageScripts()
{
    return {
        u"window.onbeforeunload = null;"_s,
        u"document.getElementById('app-banner').style.display = 'none';"_s,
        u"(function() { var c = document.getElementById('outer-container'); if (!c) return; "
        "c.setAttribute('style', 'display: flex; justify-content: center; align-items: center; width: 100vw; "
        "height: 100vh;'); c.innerHTML = '<style>@keyframes spin { 0% { transform: rotate(0deg); } 100% { "
        "transform: rotate(360deg); } }</style><div style=\"width: 40px; height: 40px; border: 8px solid #F3F3F3; "
        "border-top: 8px solid #3498DB; border-radius: 50%; animation: spin 2s linear infinite;\"></div>'; })();"_s,
        u" document.getElementById('username').value = ''; "_s,
        u" document.getElementById('header').style.display = 'none'; "_s,
        u"document.getElementsByClassName('app-banner')[0].style.display = 'none';"_s,
    };
}

// ---- set-up ----

void LoginWebViewController::setUrl(const QString &url)
{
    // Setting the same address again must not reload the certificate or announce a change.
    if (m_url == url)
        return;
    m_url = url;
    setUp();
}

void LoginWebViewController::setIsApiService(bool value)
{
    if (m_isApiService == value)
        return;
    m_isApiService = value;
    emit setupChanged();
}

// There is no comparison with the old id here, so setting the same id again reads the certificate
// file anew.
void LoginWebViewController::setCertificateId(const QVariant &id)
{
    m_certificateId = id;
    setUp();
}

// Follows m_isCloud and so is settled by setUp; for other sites the string is empty.
QString LoginWebViewController::userAgent() const { return m_isCloud ? kCloudUserAgent : QString(); }

std::optional<local_data::ClientCertificate> LoginWebViewController::chosenCertificate() const
{
    std::shared_ptr<CertificatesManager> manager;
    try {
        // When this throws, the sign-in goes on without a client certificate instead of failing.
        manager = CertificatesManager::registered();
    } catch (...) {
        return std::nullopt;
    }
    // A missing, null or non-numeric id becomes 0, which skips the search. An id that is no longer
    // in the list also ends at the manager's selected certificate.
    const qint64 wanted = m_certificateId.isValid() && !m_certificateId.isNull() ? m_certificateId.toLongLong() : 0;
    if (wanted != 0) {
        for (const auto &c : manager->certificates())
            if (c.id == wanted)
                return c;
    }
    return manager->getSelectedCertificate();
}

// Derives everything that depends on the address or the certificate id, then announces it once at
// the end, when all the values fit together.
void LoginWebViewController::setUp()
{
    m_cleanedUrl = cleanUrl(m_url);
    m_isCloud = AuthenticateUser::isCloudSite(m_url);
    m_selected = chosenCertificate();
    // Both are emptied first, so that choosing no certificate, or one whose file cannot be opened,
    // does not leave the previous one in place.
    m_certificate = QSslCertificate();
    m_key = QSslKey();
    if (m_selected) {
        QFile file(m_selected->path.value_or(QString()));
        if (file.open(QIODevice::ReadOnly) &&
            QSslCertificate::importPkcs12(&file, &m_key, &m_certificate, nullptr,
                                          m_selected->password.value_or(QString()).toUtf8())) {
            // With no profile yet the certificate just stays in the members, and setProfile hands
            // it over later. Between them the two methods cover either order of setting.
            if (webview::WebEngineProfiles *engine = m_profile ? webview::webEngineProfiles() : nullptr)
                engine->addClientCertificate(m_profile, m_certificate, m_key);
        } else {
            qCWarning(lcLoginWebView) << "the client certificate for the sign-in does not load";
        }
    }
    emit setupChanged();
}

// Connects the controller to the browser profile: cookie changes are followed from here on, and a
// certificate loaded earlier is passed on.
void LoginWebViewController::setProfile(QObject *profile)
{
    if (m_profile == profile)
        return;
    m_profile = profile;
    if (webview::WebEngineProfiles *engine = m_profile ? webview::webEngineProfiles() : nullptr) {
        engine->followCookies(m_profile, this, [this](const QNetworkCookie &cookie, bool added) {
            // Any cookie with the same name, domain and path is dropped first. An addition
            // therefore replaces the old value instead of leaving two, and a removal is simply the
            // case without the append.
            m_cookies.removeIf([&](const QNetworkCookie &c) { return c.hasSameIdentifier(cookie); });
            if (added)
                m_cookies << cookie;
        });
        if (!m_certificate.isNull())
            engine->addClientCertificate(m_profile, m_certificate, m_key);
    }
    emit setupChanged();
}

QUrl LoginWebViewController::startUrl() const
{
    // The address goes in as it was set, not in its cleaned form, so the browser opens the page
    // the user gave.
    return QUrl(m_isCloud ? generateLoginUrl(m_url) : m_url);
}

// ---- browser events ----

void LoginWebViewController::setFlags(std::optional<bool> loading, std::optional<bool> inProgress)
{
    // An empty optional leaves its flag alone. However many flags change, the signal is sent once,
    // and not at all when nothing changed.
    bool changed = false;
    if (loading && *loading != m_isLoading) {
        m_isLoading = *loading;
        changed = true;
    }
    if (inProgress && *inProgress != m_isLoginInProgress) {
        m_isLoginInProgress = *inProgress;
        changed = true;
    }
    if (changed)
        emit flagsChanged();
}

// Rebuilds the cookie string from the mirrored cookies. The event handlers call this before
// isLoggedIn, which would otherwise judge the string of an earlier page.
void LoginWebViewController::readCookies()
{
    // Only the site's own cookies, whatever page is shown.
    m_cookieString = cookiesToString(cookiesFor(m_cookies, QUrl(m_cleanedUrl)), LoginWebViewSettings::rememberMeValue());
    emit flagsChanged();
}

void LoginWebViewController::handleCreated()
{
    // The page's profile keeps no HTTP cache, so there is nothing to clear here
    // (a clear would race the first load and can leave it hanging).
    setFlags(true, std::nullopt);
}

void LoginWebViewController::handleLoadStarted() { setFlags(true, std::nullopt); }

// Progress of 100 lowers the loading flag alone; whether a sign-in is in progress is decided
// elsewhere.
void LoginWebViewController::handleLoadProgress(int percent)
{
    emit runScripts(pageScripts());
    if (percent == 100)
        setFlags(false, std::nullopt);
}

// The earlier of the two ways into an attempt: it acts on the request, before the page has loaded.
void LoginWebViewController::handleNavigationRequested(const QUrl &url)
{
    m_lastUrl = url.toString();
    readCookies();
    if (!isLoggedIn(m_cookieString))
        return;
    // Raised even on an unfinished page, where no attempt starts yet. A later navigation to
    // another address then starts it.
    setFlags(std::nullopt, true);
    if (!isUnfinishedPage(m_lastUrl, false))
        startAttempt();
}

// The second way into an attempt, taken when no navigation has marked the sign-in as in progress.
// The stricter page-end form of isUnfinishedPage applies here.
void LoginWebViewController::handleLoadStopped(const QUrl &url)
{
    emit runScripts(pageScripts());
    readCookies();
    const QString loaded = url.toString();
    if (isLoggedIn(m_cookieString) && !m_isLoginInProgress) {
        setFlags(std::nullopt, true);
        if (!isUnfinishedPage(loaded, true))
            startAttempt();
        return;
    }
    // Reached by pages without a login and by those whose sign-in is already marked. Ending on the
    // account home means the browser did not continue to the site, so it is sent to the start page
    // again.
    if (url.host() == LoginWebViewSettings::accountHomeHost())
        emit reloadRequested(startUrl());
}

int LoginWebViewController::certificateChoice(const QUrl &host, const QVariantList &options) const
{
    // Only the linked site gets the certificate.
    if (m_certificate.isNull() || !CommonFunctions::isSameOrigin(QUrl(m_cleanedUrl), host))
        return -1;
    // A certificate may carry several common names; they are joined with commas, and the option's
    // text has to equal the joined form exactly. The first option that agrees in both subject and
    // issuer wins.
    const QString subject = m_certificate.subjectInfo(QSslCertificate::CommonName).join(u',');
    const QString issuer = m_certificate.issuerInfo(QSslCertificate::CommonName).join(u',');
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QVariantMap o = options.at(i).toMap();
        if (o.value(u"subject"_s).toString() == subject && o.value(u"issuer"_s).toString() == issuer)
            return int(i);
    }
    return -1;
}

void LoginWebViewController::back()
{
    if (m_isApiService) {
        AppNavigator::instance()->pushAndRemoveAllRoute(
            QUrl(u"qrc:/Orvane/screens/manage_accounts/view/ManageAccountsScreen.qml"_s), {{u"fromSettings"_s, false}});
        return;
    }
    AppNavigator::instance()->pop();
}

// ---- the sign-in attempt ----

void LoginWebViewController::startAttempt()
{
    // One attempt at a time, from either path, and none once signed in: the
    // page stays alive while the next screen comes in and keeps loading.
    if (m_attemptRunning || m_signedIn)
        return;
    // QCoro tasks start running at the call, so the flag has to be up before attempt is entered.
    // Raised afterwards, it would stay up for good if the attempt ended without suspending.
    m_attemptRunning = true;
    runDetached(attempt(), u"the web sign-in"_s);
}

// Runs one sign-in from probe to result. The controller can be destroyed during any wait, so self
// is tested after each one before a member is touched.
QCoro::Task<> LoginWebViewController::attempt()
{
    auto self = guard(this);
    bool signedIn = false;
    std::optional<network::SignInCertificate> certificate;
    try {
        if (m_selected)
            certificate = CertificatesManager::registered()->getClientFromCertificate(m_selected, m_cleanedUrl);
        // A failed probe throws and skips the login below. The in-progress flag then stays up,
        // which keeps handleLoadStopped from starting the next attempt and leaves that to a
        // navigation.
        co_await AuthenticateUser::validateURLServerInfo(m_cleanedUrl, m_cookieString, certificate);
        if (!self)
            co_return;
        signedIn = m_isCloud ? co_await loginCloud() : co_await loginServer();
        if (!self)
            co_return;
        // For a cloud site the loading flag is left to the page events; for a server site both
        // flags are lowered.
        if (m_isCloud)
            setFlags(std::nullopt, false);
        else
            setFlags(false, false);
    } catch (const std::exception &e) {
        // The probe failed: a later navigation with logged-in cookies tries again.
        qCDebug(lcLoginWebView).noquote() << "the site did not accept the web sign-in yet:" << e.what();
    }
    if (!self)
        co_return;
    // A result of false leaves both guards of startAttempt down, so another attempt can follow;
    // true blocks further ones for the life of the controller. Both are set before the signal, so
    // listeners see the final state.
    m_attemptRunning = false;
    m_signedIn = signedIn;
    emit attemptFinished(signedIn);
}

// Asks the session for its user name first, because the validity check needs that name. A failure
// of either call is logged and ends the attempt without a dialog.
QCoro::Task<bool> LoginWebViewController::loginServer()
{
    auto self = guard(this);
    const network::HeaderMap headers{{u"cookie"_s, m_cookieString}};
    responses::jira_user::JiraUser user;
    std::variant<bool, responses::jira_user::JiraUser> checked;
    try {
        user = co_await AuthenticateUser::authenticateUserSession(m_cleanedUrl, headers);
        if (!self)
            co_return false;
        checked = co_await AuthenticateUser::checkUserValidity(m_cleanedUrl, user.name.value_or(QString()), headers);
        if (!self)
            co_return false;
    } catch (const std::exception &e) {
        qCDebug(lcLoginWebView).noquote() << "the signed-in user could not be read:" << e.what();
        co_return false;
    }
    // A bool in place of a user means there is no account to store, whichever value it has. The
    // user is offered a link that carries the site and the name, both encoded so that an "&" in
    // them cannot split the query.
    if (std::holds_alternative<bool>(checked)) {
        const QString link = CommonFunctions::customerAppScheme() + u"://hlv_url_scheme/login_sso?baseurl="_s +
                             QString::fromLatin1(QUrl::toPercentEncoding(m_cleanedUrl)) + u"&username="_s +
                             QString::fromLatin1(QUrl::toPercentEncoding(user.name.value_or(QString())));
        const QUrl target(link);
        // The temporary object lives until the whole awaited expression is done. No member is used
        // afterwards, so self needs no test here.
        co_await CommonFunctions().switchToHalveryDialog(target);
        co_return false;
    }
    const auto &jiraUser = std::get<responses::jira_user::JiraUser>(checked);
    NewAccountValues values;
    values.baseUrl = m_cleanedUrl;
    values.username = jiraUser.name.value_or(QString());
    values.authentication = AppBloc::buildHeaderBasedOnEnum(AccountAuthenticationType::Cookie, jiraUser, m_cookieString);
    values.authenticationType = AccountAuthenticationType::Cookie;
    values.isCloud = false;
    values.key = jiraUser.key.value_or(QString());
    values.emailAddress = jiraUser.emailAddress.value_or(QString());
    values.displayName = jiraUser.displayName.value_or(QString());
    values.timeZone = jiraUser.timeZone.value_or(QString());
    values.avatarURL = jiraUser.avatarUrls ? jiraUser.avatarUrls->avatar48.value_or(QString()) : QString();
    const std::optional<User> stored = co_await storeAccount(BlocRegistry::instance()->appBloc(), std::move(values));
    // Without a stored account there must be no navigation, since the next screens would open with
    // no new user behind them.
    if (!self || !stored)
        co_return false;
    LoginCommonFunctions::handleMainNavigation(QString(), m_isApiService);
    co_return true;
}

// Works like loginServer but identifies the user by account id, and shows a dialog when that id
// cannot be read. A failure of the later validity check ends the attempt silently.
QCoro::Task<bool> LoginWebViewController::loginCloud()
{
    auto self = guard(this);
    const network::HeaderMap headers{{u"cookie"_s, m_cookieString}};
    QString accountId;
    try {
        const network::CurrentUserInfo info = co_await AuthenticateUser::getUserViaAccountId(m_cleanedUrl, headers);
        if (!self)
            co_return false;
        accountId = unwrapAccountId(info.accountId);
    } catch (const std::exception &e) {
        if (!self)
            co_return false;
        // A SignInFailure brings its own text for the dialog; any other exception shows its what()
        // text.
        const auto *failure = dynamic_cast<const network::SignInFailure *>(&e);
        const QString text = failure ? failure->text() : QString::fromUtf8(e.what());
        const QString title = localization::AppLocalization::current()->getTranslatedValues(u"alert"_s).value_or(u"Alert"_s);
        CommonFunctions::alertDialog(title, text, {}, QString());
        co_return false;
    }
    std::variant<bool, responses::jira_user::JiraUser> checked;
    try {
        checked = co_await AuthenticateUser::checkUserValidity(m_cleanedUrl, accountId, headers);
        if (!self)
            co_return false;
    } catch (const std::exception &) {
        co_return false;
    }
    if (std::holds_alternative<bool>(checked))
        co_return false;
    const auto &jiraUser = std::get<responses::jira_user::JiraUser>(checked);
    NewAccountValues values;
    values.baseUrl = m_cleanedUrl;
    // For cloud accounts the account id also serves as the user name. If the checked user lacks
    // one, the id that was asked for is used.
    values.username = jiraUser.accountId.value_or(accountId);
    values.accountId = jiraUser.accountId.value_or(accountId);
    values.authentication = AppBloc::buildHeaderBasedOnEnum(AccountAuthenticationType::Cookie, jiraUser, m_cookieString);
    values.authenticationType = AccountAuthenticationType::Cookie;
    values.isCloud = true;
    values.key = jiraUser.key.value_or(QString());
    values.emailAddress = jiraUser.emailAddress.value_or(QString());
    values.displayName = jiraUser.displayName.value_or(QString());
    values.timeZone = jiraUser.timeZone.value_or(QString());
    values.avatarURL = jiraUser.avatarUrls ? jiraUser.avatarUrls->avatar48.value_or(QString()) : QString();
    // Copied now because values is moved from in the next statement, while the name is still
    // needed for the navigation.
    const QString displayName = values.displayName;
    const std::optional<User> stored = co_await storeAccount(BlocRegistry::instance()->appBloc(), std::move(values));
    if (!self || !stored)
        co_return false;
    LoginCommonFunctions::handleMainNavigation(displayName, m_isApiService);
    co_return true;
}

} // namespace orvane::login

#include "moc_login_web_view_controller.cpp"

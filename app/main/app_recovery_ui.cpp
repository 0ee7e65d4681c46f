#include "app/main/app_recovery_ui.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "app/core/coro.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/app_service/sign_in_refusal.h"
#include "app/bloc/app_bloc_values.h"
#include "app/network/extensions/authentication/authentication_api_calls.h"
#include "app/update_manager/update_manager.h"
#include "app/update_manager/update_presenter_bridge.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcRecovery, "orvane.recovery")

namespace orvane {

namespace {

QMap<AppRecoveryUi::Screen, QUrl> &registered()
{
    static QMap<AppRecoveryUi::Screen, QUrl> screens;
    return screens;
}

bool fileExists(const QUrl &url)
{
    if (url.scheme() == u"qrc"_s)
        return QFileInfo::exists(u':' + url.path());
    return url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
}

// The screen's file when it is there; logged otherwise.
std::optional<QUrl> available(AppRecoveryUi::Screen screen, const char *what)
{
    const QUrl url = AppRecoveryUi::screen(screen);
    if (!fileExists(url)) {
        qCWarning(lcRecovery).noquote() << "no" << what << "screen to show at" << url.toString();
        return std::nullopt;
    }
    return url;
}

void replaceAll(AppRecoveryUi::Screen screen, const char *what, const QVariantMap &properties,
                std::function<void()> finished)
{
    const std::optional<QUrl> url = available(screen, what);
    NavigatorRoute *route = url ? AppNavigator::instance()->pushAndRemoveAllRoute(*url, properties) : nullptr;
    if (!route) {
        // Nothing on screen to wait for: the recovery is over.
        if (finished)
            finished();
        return;
    }
    QObject::connect(route, &NavigatorRoute::finished, route, [finished = std::move(finished)] {
        if (finished)
            finished();
    });
}

QString appRecoveryUiText(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

void showUpdateToast(const QVariantMap &toast)
{
    const QString message = appRecoveryUiText(toast.value(u"textKey"_s).toString(), toast.value(u"text"_s).toString());
    const bool withAction = toast.value(u"showActionButton"_s).toBool();
    const QString action =
        withAction ? appRecoveryUiText(toast.value(u"actionKey"_s).toString(), toast.value(u"actionText"_s).toString()) : QString();
    DelightToastBar *bar = showNoticeToast(message, action);
    if (!bar)
        return;
    const int id = toast.value(u"id"_s).toInt();
    QObject::connect(bar, &DelightToastBar::actionTriggered, bar, [id] { appUpdatePresenter()->triggerToastAction(id); });
}

} // namespace

updates::UpdatePresenterBridge *appUpdatePresenter()
{
    // Lives for the whole process: the update manager keeps a plain pointer to it.
    static updates::UpdatePresenterBridge *bridge = new updates::UpdatePresenterBridge(QCoreApplication::instance());
    return bridge;
}

QUrl AppRecoveryUi::defaultScreen(Screen screen)
{
    switch (screen) {
    case Screen::LoginWebView:
        return QUrl(u"qrc:/Orvane/screens/login/view/LoginWebViewScreen.qml"_s);
    case Screen::GenerateToken:
        return QUrl(u"qrc:/Orvane/screens/login/view/GenerateTokenScreen.qml"_s);
    case Screen::CertificatePicker:
        return QUrl(u"qrc:/Orvane/certificates_manager/view/CertificatesListPicker.qml"_s);
    case Screen::TempoToken:
        return QUrl(u"qrc:/Orvane/screens/tempo/view/TempoCloudAuthenticateScreen.qml"_s);
    }
    return {};
}

void AppRecoveryUi::registerScreen(Screen screen, const QUrl &file)
{
    if (file.isEmpty())
        registered().remove(screen);
    else
        registered().insert(screen, file);
}

QUrl AppRecoveryUi::screen(Screen screen) { return registered().value(screen, defaultScreen(screen)); }

QString AppRecoveryUi::certificateErrorText()
{
    return u"The app failed to connect to the server due to an SSL certificate validation error."_s;
}

QString AppRecoveryUi::translate(const QString &key)
{
    return localization::AppLocalization::current()->getTranslatedValues(key).value_or(QString());
}

void AppRecoveryUi::showToast(const QString &text) { CommonFunctions::showToast(text); }

void AppRecoveryUi::removeAllToastBars() { DelightToastBar::removeAll(); }

void AppRecoveryUi::showCertificateToast(std::function<void()> closed)
{
    DelightToastBar *bar = showNoticeToast(certificateErrorText(), u"Configure"_s);
    if (!bar) {
        if (closed)
            closed();
        return;
    }
    QObject::connect(bar, &DelightToastBar::removed, bar, [closed = std::move(closed)] {
        if (closed)
            closed();
    });
    QObject::connect(bar, &DelightToastBar::actionTriggered, bar, [] {
        if (const std::optional<QUrl> url = available(Screen::CertificatePicker, "certificate picker"))
            AppNavigator::instance()->pushRoute(*url);
    });
}

void AppRecoveryUi::replaceWithLoginWebView(const QString &baseUrl, const QString &title,
                                            std::function<void()> finished)
{
    const QVariantMap properties{{u"baseUrl"_s, baseUrl},
                                 {u"title"_s, title},
                                 {u"customDomain"_s, QString()},
                                 {u"isApiService"_s, true}};
    replaceAll(Screen::LoginWebView, "web-view sign-in", properties, std::move(finished));
}

void AppRecoveryUi::replaceWithGenerateToken(const QString &baseUrl, std::function<void()> finished)
{
    const std::optional<network::ActiveAccount> account = network::CurrentAccount::get();
    const QVariantMap user{{u"baseUrl"_s, baseUrl},
                           {u"username"_s, account ? account->username : QString()},
                           {u"accountId"_s, account ? account->accountId : QString()}};
    const QVariantMap properties{{u"url"_s, baseUrl},
                                 {u"user"_s, user},
                                 {u"isPAT"_s, true},
                                 {u"fromUrlScreen"_s, false},
                                 {u"customDomain"_s, QString()}};
    replaceAll(Screen::GenerateToken, "token", properties, std::move(finished));
}

void AppRecoveryUi::pushTempoTokenScreen()
{
    const std::optional<QUrl> url = available(Screen::TempoToken, "Tempo token");
    if (!url)
        return;
    // Several Tempo requests refused at once, or a refusal while the token
    // pages are open, still show the page only once.
    for (NavigatorRoute *route : AppNavigator::instance()->routes()) {
        if (route && !route->isCompleted() && route->source() == *url)
            return;
    }
    AppNavigator::instance()->pushRoute(*url);
}

QCoro::Task<bool> checkStoredToken(QString baseUrl, network::HeaderMap headers)
{
    try {
        co_await network::AuthenticateUser::getUserViaAccountId(std::move(baseUrl), std::move(headers));
    } catch (const std::exception &) {
        co_return false;
    }
    co_return true;
}

// The sign-in page for the account the site refused, with the site and the
// user filled in; the stored account and its data stay as they are.
void signInAgain(const network::ActiveAccount &account)
{
    const auto row = AppBlocValues::currentUser();
    const QVariantMap user{{u"baseUrl"_s, account.baseUrl},
                           {u"username"_s, account.username},
                           {u"accountId"_s, account.accountId},
                           {u"emailAddress"_s, row ? row->emailAddress.value_or(QString()) : QString()}};
    const std::optional<network::AuthKind> kind = network::authKindFromStoredText(account.authenticationType);
    QUrl page;
    QVariantMap properties{{u"url"_s, account.baseUrl}, {u"user"_s, user}};
    if (kind == network::AuthKind::Basic) {
        page = QUrl(u"qrc:/Orvane/screens/login/view/CredentialsScreen.qml"_s);
    } else if (kind == network::AuthKind::Token || kind == network::AuthKind::PAT) {
        page = AppRecoveryUi::screen(AppRecoveryUi::Screen::GenerateToken);
        properties.insert(u"isPAT"_s, kind == network::AuthKind::PAT);
        properties.insert(u"fromUrlScreen"_s, false);
        properties.insert(u"customDomain"_s, QString());
    } else {
        page = AppRecoveryUi::screen(AppRecoveryUi::Screen::LoginWebView);
        properties = {{u"baseUrl"_s, account.baseUrl},
                      {u"title"_s, appRecoveryUiText(u"ssoLoginUsingWeb"_s, u"Sign in using the web"_s)},
                      {u"customDomain"_s, QString()},
                      {u"isApiService"_s, true}};
    }
    AppNavigator::instance()->pushRoute(page, properties);
}

// Told once while the notice is up, however many requests the site refuses.
void showSignInRefused(const network::ActiveAccount &account)
{
    static QPointer<DelightToastBar> shown;
    // Already told, or the expired session's own sign-in page is on its way.
    if (shown || network::ResponseRouter::instance().sessionExpiredShown())
        return;
    const QString words = network::failureWords(QVariant(401));
    shown = showNoticeToast(words, appRecoveryUiText(u"signInAgain"_s, u"Sign in again"_s));
    if (!shown)
        return;
    QObject::connect(shown.data(), &DelightToastBar::actionTriggered, shown.data(), [account] { signInAgain(account); });
}

// After the answer has been routed, so that a recovery the router starts
// (the web-view sign-in of an expired session) is not told twice.
void tellSignInRefused(const network::ActiveAccount &account)
{
    QTimer::singleShot(0, AppNavigator::instance(), [account] { showSignInRefused(account); });
}

// The What's new page in a dialog, as after an update.
static QCoro::Task<> showWhatsNewPage()
{
    const QVariant page(QUrl(u"qrc:/Orvane/screens/settings_screen/view/whats_new_screen/WhatsNewScreen.qml"_s));
    const QVariantMap properties{{u"isSecondPane"_s, false}};
    auto shown = CommonFunctions::openScreen(page, properties, {});
    co_await std::move(shown);
}

void wireToastAndRecoverySeams()
{
    network::ResponseRouter::instance().setRecoveryUi(std::make_shared<AppRecoveryUi>());
    network::ResponseRouter::instance().setTokenCheck(&checkStoredToken);
    network::SignInRefusal::setHandler(&tellSignInRefused);

    static bool connected = false;
    if (connected)
        return;
    connected = true;

    QObject::connect(webview::WebLinkLauncher::instance(), &webview::WebLinkLauncher::toastRequested,
                     AppNavigator::instance(),
                     [](const QString &key, const QString &fallback) { CommonFunctions::showToast(appRecoveryUiText(key, fallback)); });

    updates::UpdatePresenterBridge *bridge = appUpdatePresenter();
    updates::UpdateManager::instance()->environment().presenter = bridge;
    QObject::connect(bridge, &updates::UpdatePresenterBridge::toastsCleared, bridge, [] { DelightToastBar::removeAll(); });
    QObject::connect(bridge, &updates::UpdatePresenterBridge::toastRequested, bridge, &showUpdateToast);
    QObject::connect(bridge, &updates::UpdatePresenterBridge::whatsNewRequested, bridge, [] {
        runDetached(showWhatsNewPage(), u"the What's new page"_s);
    });
    QObject::connect(bridge, &updates::UpdatePresenterBridge::updateScreenRequested, bridge,
                     [](const QVariantMap &screen, bool replaceAllPages) {
                         const QUrl page(u"qrc:/Orvane/screens/update_screen/view/UpdateScreenPage.qml"_s);
                         QVariantMap properties{{u"screen"_s, screen}, {u"canGoBack"_s, !replaceAllPages}};
                         if (replaceAllPages)
                             AppNavigator::instance()->pushAndRemoveAllRoute(page, properties);
                         else
                             AppNavigator::instance()->pushRoute(page, properties);
                     });
}

} // namespace orvane

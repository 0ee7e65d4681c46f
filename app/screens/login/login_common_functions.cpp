#include "app/screens/login/login_common_functions.h"

#include "app/local_data/shared_preference_wrapper.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/config_manager/sign_in_settings.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/app_util/navigation/app_navigator.h"

#include <QLoggingCategory>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcLoginNavigation, "orvane.login.navigation")

namespace orvane {

namespace {

QString loginCommonFunctionsText(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

} // namespace

LoginCommonFunctions *LoginCommonFunctions::instance()
{
    static LoginCommonFunctions *functions = new LoginCommonFunctions();
    return functions;
}

LoginCommonFunctions *LoginCommonFunctions::create(QQmlEngine *, QJSEngine *)
{
    LoginCommonFunctions *functions = instance();
    QQmlEngine::setObjectOwnership(functions, QQmlEngine::CppOwnership);
    return functions;
}

QUrl LoginCommonFunctions::greetingScreen()
{
    return QUrl(u"qrc:/Orvane/screens/welcome_screen/view/GreetingScreen.qml"_s);
}

QUrl LoginCommonFunctions::homeScreen() { return QUrl(u"qrc:/Orvane/screens/home_screen/view/HomeScreen.qml"_s); }

QUrl LoginCommonFunctions::appHome() { return QUrl(u"qrc:/Orvane/main/AppHome.qml"_s); }

void LoginCommonFunctions::handleMainNavigation(const QString &displayName, bool isApiService, bool isRootNavigator)
{
    AppNavigator *navigator = AppNavigator::instance();
    if (!navigator->isAttached()) {
        qCWarning(lcLoginNavigation) << "no navigator to finish the sign-in on";
        return;
    }
    if (isRootNavigator && isApiService) {
        navigator->pushAndRemoveAllRoute(homeScreen());
        return;
    }
    navigator->pushAndRemoveAllRoute(greetingScreen(), {{u"displayName"_s, displayName}});
}

void LoginCommonFunctions::showLoginStepsWebView()
{
    CommonFunctions().showWebView(SignInSettings::loginStepsUrl(), loginCommonFunctionsText(u"loginSteps"_s, u"login Steps"_s), true);
}

void LoginCommonFunctions::showCaptchaHelp()
{
    CommonFunctions::navigateToDocumentation(loginCommonFunctionsText(u"resolveCaptchaTitle"_s, u"Resolve Captcha"_s),
                                             SignInSettings::captchaHelpUrl());
}

bool LoginCommonFunctions::openTokenPage(const QString &siteUrl, bool isPAT)
{
    const QString page =
        isPAT ? SignInSettings::personalAccessTokenPageUrl(siteUrl) : SignInSettings::apiTokenPageUrl();
    return webview::WebLinkLauncher::instance()->openInBrowser(page);
}

bool LoginCommonFunctions::showOnboardingTips()
{
    return local_data::SharedPreferenceWrapper::getShowIssueListOnboardingTips();
}

} // namespace orvane

#include "moc_login_common_functions.cpp"

// Dialogs, pages, the loading indicator and the customer-app hand-off.

#include "app/app_util/common_functions.h"
#include "app/app_util/labelled_alert_dialog.h"

#include "app/core/host_engine.h"
#include "app/app_util/navigation/app_navigator.h"
#include "plugins/url_launcher_service.h"

#include <QLoggingCategory>
#include <QPointer>

#include <exception>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcDialogs, "orvane.dialogs")

namespace orvane {

namespace {

const QUrl kDialogFrame(u"qrc:/Orvane/app_util/dialogs/DialogOrBottomsheetFrame.qml"_s);
const QUrl kScreenFrame(u"qrc:/Orvane/app_util/dialogs/OpenScreenFrame.qml"_s);
const QUrl kAlertFrame(u"qrc:/Orvane/app_util/dialogs/AlertDialogFrame.qml"_s);
const QUrl kLoadingIndicator(u"qrc:/Orvane/app_util/dialogs/TransparentLoadingIndicator.qml"_s);
const QUrl kWebViewSheet(u"qrc:/Orvane/app_util/dialogs/WebViewSheet.qml"_s);
const QUrl kWebViewScreen(u"qrc:/Orvane/core_widgets/web_view_utils/WebViewScreen.qml"_s);
const QUrl kSwitchToHlvScreen(u"qrc:/Orvane/screens/vlm_to_hlv_screen/view/SwitchToHlvScreen.qml"_s);

plugins::UrlLauncherService *g_launcher = nullptr;

QVariantMap marginsMap(const QMarginsF &m)
{
    return {{u"left"_s, m.left()}, {u"top"_s, m.top()}, {u"right"_s, m.right()}, {u"bottom"_s, m.bottom()}};
}

// Content given as the address of a QML file is compiled before its frame is
// shown: a file that does not build is told (the navigator's toast) and no
// empty frame opens.
bool contentBuilds(AppNavigator *navigator, const QVariant &content)
{
    if (content.typeId() != QMetaType::QUrl && content.typeId() != QMetaType::QString)
        return true;
    const QUrl url = content.typeId() == QMetaType::QUrl ? content.toUrl() : QUrl(content.toString());
    if (url.isRelative())
        return true;
    return navigator->checkBuilds(url);
}

AppNavigator *navigatorOrLog(const char *what)
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator)
        qCWarning(lcDialogs) << "no navigator yet to show" << what << "on";
    return navigator;
}

NavigatorRoute *showAlert(const QString &title, const QString &message, std::function<void()> onSubmit,
                          const QString &cancelText, const QString &submitText, const QString &cancelFallback,
                          const QString &submitFallback)
{
    AppNavigator *navigator = navigatorOrLog("a dialog");
    if (!navigator)
        return nullptr;
    const QVariantMap properties{{u"title"_s, title},
                                 {u"message"_s, message},
                                 {u"cancelValue"_s, cancelText},
                                 {u"submitValue"_s, submitText},
                                 {u"cancelFallback"_s, cancelFallback},
                                 {u"submitFallback"_s, submitFallback}};
    NavigatorRoute *route = navigator->showOverlayRoute(kAlertFrame, properties);
    if (!route || !onSubmit || submitText.isEmpty())
        return route;
    QObject::connect(route, &NavigatorRoute::finished, route,
                     [onSubmit = std::move(onSubmit), submitText](const QVariant &value) {
                         if (value.isValid() && value.toString() == submitText)
                             onSubmit();
                     });
    return route;
}

} // namespace

AppNavigator *CommonFunctions::context()
{
    AppNavigator *navigator = AppNavigator::instance();
    return navigator->isAttached() ? navigator : nullptr;
}

bool CommonFunctions::showsCentredDialog(QSizeF available)
{
    return available.width() > 600 && available.height() > 600;
}

QCoro::Task<QVariant> CommonFunctions::showDialogOrBottomsheet(QVariant content, QVariantMap contentProperties,
                                                               QString title, DialogOptions options)
{
    AppNavigator *navigator = navigatorOrLog("a dialog");
    if (!navigator || !contentBuilds(navigator, content))
        co_return QVariant();
    QVariantMap properties{{u"content"_s, content},
                           {u"contentProperties"_s, contentProperties},
                           {u"title"_s, title},
                           {u"dialogMinHeight"_s, options.dialogMinHeight},
                           {u"isScrollable"_s, options.isScrollable},
                           {u"showTitleBar"_s, options.showTitleBar}};
    if (options.padding)
        properties.insert(u"padding"_s, marginsMap(*options.padding));
    QPointer<NavigatorRoute> route = navigator->showOverlayRoute(kDialogFrame, properties);
    const QVariant value = co_await NavigatorRoute::awaitResult(route);
    co_return value;
}

QCoro::Task<QVariant> CommonFunctions::openScreen(QVariant content, QVariantMap contentProperties,
                                                  ScreenOptions options)
{
    AppNavigator *navigator = navigatorOrLog("a screen");
    if (!navigator || !contentBuilds(navigator, content))
        co_return QVariant();
    const QVariantMap properties{{u"content"_s, content},
                                 {u"contentProperties"_s, contentProperties},
                                 {u"barrierDismissible"_s, options.barrierDismissible},
                                 {u"contentPadding"_s, marginsMap(options.contentPadding)},
                                 {u"useAlertDialog"_s, options.useAlertDialog}};
    QPointer<NavigatorRoute> route = navigator->showOverlayRoute(kScreenFrame, properties);
    const QVariant value = co_await NavigatorRoute::awaitResult(route);
    co_return value;
}

NavigatorRoute *CommonFunctions::alertDialog(const QString &title, const QString &message,
                                             std::function<void()> onSubmit, const QString &cancelText,
                                             const QString &submitText)
{
    return showAlert(title, message, std::move(onSubmit), cancelText, submitText, QString(), QString());
}

NavigatorRoute *labelledAlertDialog(const QString &title, const QString &message, std::function<void()> onSubmit,
                                    const QString &cancelText, const QString &cancelFallback,
                                    const QString &submitText, const QString &submitFallback)
{
    return showAlert(title, message, std::move(onSubmit), cancelText, submitText, cancelFallback, submitFallback);
}

void CommonFunctions::alertDialogForAdvanced(const QString &title, const QString &message,
                                             std::function<void()> callback)
{
    showAlert(title, message, std::move(callback), QString(), u"ok"_s, QString(), u"Ok"_s);
}

NavigatorRoute *CommonFunctions::showTransparentLoadingIndicator(bool cancellable)
{
    if (AppNavigator *navigator = navigatorOrLog("the loading indicator"))
        return navigator->showOverlayRoute(kLoadingIndicator, {{u"cancellable"_s, cancellable}});
    return nullptr;
}

void CommonFunctions::showWebView(const QString &url, const QString &title, bool isDocumentation)
{
    if (AppNavigator *navigator = navigatorOrLog("a web page")) {
        const QVariantMap properties{{u"title"_s, title}, {u"url"_s, url}, {u"isDocumentation"_s, isDocumentation}};
        navigator->showOverlayRoute(kWebViewSheet, properties);
    }
}

void CommonFunctions::navigateToDocumentation(const QString &title, const QString &url)
{
    if (AppNavigator *navigator = navigatorOrLog("a documentation page")) {
        const QVariantMap properties{{u"title"_s, title},
                                     {u"url"_s, url},
                                     {u"withAuthentication"_s, false},
                                     {u"isDocumentation"_s, true}};
        navigator->pushRoute(kWebViewScreen, properties);
    }
}

QString CommonFunctions::customerAppScheme() { return u"halvery"_s; }

void CommonFunctions::setUrlLauncher(plugins::UrlLauncherService *launcher) { g_launcher = launcher; }

plugins::UrlLauncherService *CommonFunctions::urlLauncher()
{
    return g_launcher ? g_launcher : hostPlugin<plugins::UrlLauncherService>();
}

QCoro::Task<> CommonFunctions::switchToHalveryDialog(QUrl url)
{
    bool opened = false;
    try {
        plugins::UrlLauncherService *launcher = urlLauncher();
        opened = launcher && launcher->launchAppLink(url, customerAppScheme());
    } catch (const std::exception &e) {
        qCWarning(lcDialogs) << "the customer app could not be opened:" << e.what();
        opened = false;
    }
    if (!opened) {
        if (AppNavigator *navigator = navigatorOrLog("the customer-app page"))
            navigator->pushRoute(kSwitchToHlvScreen);
    }
    co_return;
}

} // namespace orvane

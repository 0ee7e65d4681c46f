// Support information and the contact-support entry.

#include "app/app_util/common_functions.h"

#include "app/app_localization/app_localization.h"
#include "app/bloc/app_bloc_values.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/application_logger.h"
#include "app/network/extensions/server_info/server_info_api_calls.h"
#include "app/update_manager/update_manager.h"
#include "plugins/url_launcher_service.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSysInfo>

#include <cmath>
#include <exception>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcSupport, "orvane.support")

namespace orvane {

namespace {

const QUrl kContactSupportScreen(
    u"qrc:/Orvane/screens/settings_screen/view/desktop_contact_support/ContactSupportScreen.qml"_s);

CommonFunctions::SupportSources &sources()
{
    static CommonFunctions::SupportSources s = CommonFunctions::defaultSupportSources();
    return s;
}

QCoro::Task<QString> jiraVersionFromSite()
{
    const std::optional<QList<qint64>> numbers = co_await network::ServerInfoApiCalls::getJiraVersion(u"CommonFunctions"_s);
    QStringList parts;
    for (qint64 n : numbers.value_or(QList<qint64>()))
        parts.append(QString::number(n));
    co_return parts.join(u'.');
}

QCoro::Task<QString> addonVersionOfUpdateCheck()
{
    const auto &source = updates::UpdateManager::instance()->environment().serverAddonVersion;
    if (!source)
        co_return QString();
    const QString version = co_await source();
    co_return version;
}

} // namespace

CommonFunctions::SupportSources CommonFunctions::defaultSupportSources()
{
    SupportSources s;
    s.osName = [] { return u"linux"_s; };
    s.productName = [] { return QSysInfo::prettyProductName(); };
    s.displayVersion = [] { return QSysInfo::productVersion(); };
    s.windowSize = []() -> QSizeF {
        AppNavigator *navigator = CommonFunctions::context();
        return navigator ? navigator->size() : QSizeF();
    };
    s.appVersion = [] { return updates::packageInfoFromApplication().version; };
    s.jiraVersion = &jiraVersionFromSite;
    s.addonVersion = &addonVersionOfUpdateCheck;
    return s;
}

void CommonFunctions::setSupportSources(SupportSources s) { sources() = std::move(s); }

QString CommonFunctions::getAppName() { return QCoreApplication::applicationName(); }

QString CommonFunctions::getDeviceSpecs()
{
    const SupportSources &s = sources();
    const QSizeF size = s.windowSize();
    // Cut, not rounded.
    const auto whole = [](qreal v) { return QString::number(qint64(std::trunc(v))); };
    const QString version = s.displayVersion();
    return u"    1- OS Name: "_s + s.osName() + u'\n' + u"    2- Platform Name: "_s + s.osName() + u'\n' +
           u"    3- Platform Version: "_s + s.productName() + u' ' + version + u'\n' + u"    4- Platform Model: "_s +
           version + u'\n' + u"    5- Resolution (WxH): "_s + whole(size.width()) + u" * "_s + whole(size.height()) +
           u'\n';
}

QString CommonFunctions::getAppInfoForComment() { return u"A: Device Specs"_s + u'\n' + getDeviceSpecs(); }

QCoro::Task<QString> CommonFunctions::getAppInfo(bool isLogin)
{
    const SupportSources s = sources();
    QString jiraVersion;
    QString addonVersion;
    if (!isLogin && network::CurrentAccount::get()) {
        try {
            jiraVersion = co_await s.jiraVersion();
        } catch (const std::exception &e) {
            // The block is still built: support is most needed when the site fails.
            qCWarning(lcSupport) << "the Jira version could not be read:" << e.what();
        }
        try {
            addonVersion = co_await s.addonVersion();
        } catch (const std::exception &e) {
            qCWarning(lcSupport) << "the add-on version could not be read:" << e.what();
        }
    }
    co_return u"\n\n\n\n A: Device Specs\n"_s + getDeviceSpecs() + u"\n B: App Specs"_s + u"\n    1-App Version: "_s +
        s.appVersion() + u"\n    2-JIRA-Version: "_s + jiraVersion + u"\n    3-Add-on Version : "_s + addonVersion +
        u"\n    4-App download source : "_s + u"direct installer"_s;
}

QCoro::Task<> CommonFunctions::contactSupportFunctionality(bool isLogin)
{
    plugins::UrlLauncherService *launcher = urlLauncher();
    if (!launcher || !launcher->canLaunch(QUrl(u"mailto:"_s + supportMailAddress()))) {
        showToast(localization::AppLocalization::current()->text(u"emailAppIsNotInstalled"_s,
                                                                  u"Email app is not installed on the device."_s));
        co_return;
    }
    const QString appName = getAppName();
    const QString appInfo = co_await getAppInfo(isLogin);
    // The folder the log file is really written to (the application's cache
    // folder of the log file, which the directories model names differently
    // on this platform).
    const QString logFolder = QFileInfo(network::ApplicationLogger::logFilePath()).absolutePath();
    const QVariantMap properties{{u"isLogin"_s, isLogin},
                                 {u"appName"_s, appName},
                                 {u"logFolder"_s, logFolder},
                                 {u"mailBody"_s, appInfo}};
    // Shown, not awaited: the entry completes once the dialog is on screen.
    if (AppNavigator *navigator = context())
        navigator->showOverlayRoute(QUrl(u"qrc:/Orvane/app_util/dialogs/OpenScreenFrame.qml"_s),
                                    {{u"content"_s, kContactSupportScreen},
                                     {u"contentProperties"_s, properties},
                                     {u"barrierDismissible"_s, false},
                                     {u"contentPadding"_s, 8},
                                     {u"useAlertDialog"_s, true}});
    else
        qCWarning(lcSupport) << "no navigator yet to show the support dialog on";
}

QString CommonFunctions::supportMailAddress()
{
    const auto &config = AppBlocValues::activeConfig();
    return config ? config->supportEmail : QString();
}

} // namespace orvane

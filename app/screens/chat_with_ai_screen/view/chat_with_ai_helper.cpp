#include "app/screens/chat_with_ai_screen/view/chat_with_ai_helper.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/network/app_service/active_account.h"
#include "app/web_socket_manager/ai_settings.h"

#include "plugins/url_launcher_service.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJSEngine>
#include <QSettings>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::chat_with_ai {

ChatWithAiHelper *ChatWithAiHelper::instance()
{
    static ChatWithAiHelper *helper = new ChatWithAiHelper;
    return helper;
}

ChatWithAiHelper *ChatWithAiHelper::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

bool ChatWithAiHelper::isAvailable() const
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

namespace {

// The socket's own failures: it could not be opened, or the channel reported
// an error (a host that is not found or refuses, a lost network, a failed
// TLS handshake). A refused handshake also starts so; its status is matched first.
const QString kConnectionFailed = u"WebSocket connection failed: "_s;
const QString kSocketError = u"WebSocket Error: "_s;

} // namespace

ChatWithAiHelper::ErrorAction ChatWithAiHelper::errorActionFor(const QString &error)
{
    if (error.contains(u"403"_s))
        return ErrorAction::Marketplace;
    if (error.contains(u"404"_s))
        return ErrorAction::EnableAddOnHelp;
    if (error.toLower() == u"api key is missing"_s)
        return ErrorAction::ApiKeyHelp;
    if (error.startsWith(kConnectionFailed) || error.startsWith(kSocketError))
        return ErrorAction::HostSettings;
    return ErrorAction::None;
}

QString ChatWithAiHelper::hostSettingsFile() { return QFileInfo(QSettings().fileName()).absoluteFilePath(); }

QString ChatWithAiHelper::errorActionUrl(const QString &error)
{
    switch (errorActionFor(error)) {
    case ErrorAction::Marketplace:
        return ai::AiSettings::marketplaceListingUrl();
    case ErrorAction::EnableAddOnHelp:
        return ai::AiSettings::howToFixUrl();
    case ErrorAction::ApiKeyHelp:
        return ai::AiSettings::apiKeyHelpUrl();
    case ErrorAction::HostSettings:
        return QUrl::fromLocalFile(QFileInfo(hostSettingsFile()).absolutePath()).toString();
    case ErrorAction::None:
        break;
    }
    return {};
}

QString ChatWithAiHelper::handleErrorAction(const QString &error) const
{
    const ErrorAction action = errorActionFor(error);
    const QString url = errorActionUrl(error);
    switch (action) {
    case ErrorAction::None:
        return {};
    case ErrorAction::Marketplace:
        webview::WebLinkLauncher::instance()->openInBrowser(url);
        break;
    case ErrorAction::EnableAddOnHelp:
    case ErrorAction::ApiKeyHelp:
        CommonFunctions::navigateToDocumentation(
            localization::AppLocalization::current()->text(u"howToFix"_s, u"How to fix"_s), url);
        break;
    case ErrorAction::HostSettings: {
        // The file gets the host in use when it has no entry yet, so that
        // there is a line to change.
        QSettings settings;
        if (!settings.contains(ai::AiSettings::kHostKey)) {
            settings.setValue(ai::AiSettings::kHostKey, ai::AiSettings::host());
            settings.sync();
        }
        const QString folder = QUrl(url).toLocalFile();
        QDir().mkpath(folder);
        plugins::UrlLauncherService *launcher = CommonFunctions::urlLauncher();
        if (!launcher || !launcher->openFolder(folder)) {
            CommonFunctions::showToast(localization::AppLocalization::current()->text(
                QString::fromLatin1(webview::WebLinkLauncher::kRefusedKey),
                QString::fromLatin1(webview::WebLinkLauncher::kRefusedFallback)));
            return {};
        }
        break;
    }
    }
    return url;
}

QString ChatWithAiHelper::errorDescription(const QString &error) const
{
    if (errorActionFor(error) != ErrorAction::HostSettings)
        return {};
    const QString reason = error.startsWith(kSocketError) ? error.mid(kSocketError.size())
                                                          : error.mid(kConnectionFailed.size());
    return localization::AppLocalization::current()
        ->text(u"quorrelHostUnreachable"_s,
               u"The assistant's server %1 cannot be reached (%2). Its address is the setting \"%3\" in the "
               u"settings file %4; How to fix opens its folder."_s)
        .arg(ai::AiSettings::host(), reason.trimmed(), ai::AiSettings::kHostKey, hostSettingsFile());
}

void ChatWithAiHelper::openNeedHelp() const
{
    CommonFunctions::navigateToDocumentation(
        localization::AppLocalization::current()->text(u"needHelp"_s, u"Need Help?"_s), ai::AiSettings::needHelpUrl());
}

void ChatWithAiHelper::copy(const QString &text) const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace orvane::chat_with_ai

#include "moc_chat_with_ai_helper.cpp"

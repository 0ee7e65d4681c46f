#include "app/screens/chat_with_ai_screen/view/chat_with_ai_helper.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/network/app_service/active_account.h"
#include "app/web_socket_manager/ai_settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>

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

QString ChatWithAiHelper::errorActionUrl(const QString &error)
{
    if (error.contains(u"403"_s))
        return ai::AiSettings::marketplaceListingUrl();
    if (error.contains(u"404"_s))
        return ai::AiSettings::howToFixUrl();
    if (error.toLower() == u"api key is missing"_s)
        return ai::AiSettings::apiKeyHelpUrl();
    return {};
}

QString ChatWithAiHelper::handleErrorAction(const QString &error) const
{
    const QString url = errorActionUrl(error);
    if (url.isEmpty())
        return url;
    if (error.contains(u"403"_s)) {
        webview::WebLinkLauncher::instance()->openInBrowser(url);
    } else {
        CommonFunctions::navigateToDocumentation(
            localization::AppLocalization::current()->text(u"howToFix"_s, u"How to fix"_s), url);
    }
    return url;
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

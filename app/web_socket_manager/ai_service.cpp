#include "app/web_socket_manager/ai_service.h"

#include "app/web_socket_manager/ai_settings.h"

#include "app/app_util/common_functions.h"
#include "app/network/app_service/active_account.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::ai {

std::unique_ptr<QuorrelService> AIService::create(const network::HeaderMap &headers)
{
    return std::make_unique<QuorrelService>(AiSettings::endpoint(), headers);
}

std::unique_ptr<QuorrelService> AIService::refused(const QString &reason)
{
    return std::make_unique<QuorrelService>(AiSettings::endpoint(), network::HeaderMap{}, reason);
}

std::unique_ptr<QuorrelService> AIService::getWebSocket()
{
    const auto account = network::CurrentAccount::get();
    if (!account)
        return refused(u"no account is signed in"_s);
    if (!account->isCloud)
        return refused(u"the AI assistant is available for Jira Cloud accounts only"_s);
    return create(CommonFunctions::aiConnectionHeaders());
}

} // namespace orvane::ai

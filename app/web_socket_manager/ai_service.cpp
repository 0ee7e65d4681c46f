#include "app/web_socket_manager/ai_service.h"

#include "app/web_socket_manager/ai_settings.h"

#include "app/app_util/common_functions.h"

namespace orvane::ai {

std::unique_ptr<QuorrelService> AIService::create(const network::HeaderMap &headers)
{
    return std::make_unique<QuorrelService>(AiSettings::endpoint(), headers);
}

std::unique_ptr<QuorrelService> AIService::getWebSocket()
{
    return create(CommonFunctions::aiConnectionHeaders());
}

} // namespace orvane::ai

#pragma once

// Makes the web-socket service of one AI chat.

#include "app/network/app_service/api_types.h"
#include "app/web_socket_manager/quorrel_service.h"

#include <memory>

namespace orvane::ai {

class AIService
{
public:
    // A service on the configured endpoint with these connect headers; it
    // starts connecting at once.
    static std::unique_ptr<QuorrelService> create(const network::HeaderMap &headers);
    // The chat's socket for the current account: create with
    // CommonFunctions::aiConnectionHeaders(), whatever the kind of account
    // (the site's URL always goes; the credential only for API-token and
    // web sign-ins).
    static std::unique_ptr<QuorrelService> getWebSocket();
};

} // namespace orvane::ai

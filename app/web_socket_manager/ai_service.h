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
    // A service that connects to nothing and reports why on its error stream.
    static std::unique_ptr<QuorrelService> refused(const QString &reason);
    // The chat's socket for the current account: create with
    // CommonFunctions::aiConnectionHeaders() for a Jira Cloud account; for
    // any other account (or none) a refused service that says why.
    static std::unique_ptr<QuorrelService> getWebSocket();
};

} // namespace orvane::ai

#pragma once

// The status categories of the current site (the Product Discovery views).

#include "app/core/json/json.h"
#include "app/network/app_service/api_types.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <variant>

namespace orvane::network {

class StatusApiCalls
{
public:
    // The body on success, the failed reply otherwise; nothing when no reply
    // came. Fails before any request when no account is current.
    static QCoro::Task<std::optional<std::variant<json::JsonValue, ApiResponse>>> getStatusCategories();
};

} // namespace orvane::network

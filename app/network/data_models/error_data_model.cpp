#include "app/network/data_models/error_data_model.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

JiraErrorDataModel JiraErrorDataModel::fromJson(const json::Node &node)
{
    JiraErrorDataModel out;
    out.errorMessages = node.optList("errorMessages", [](const json::Node &n) { return n.toText(); }).value_or(QList<QString>{});
    return out;
}

ErrorDataModel ErrorDataModel::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ErrorDataModel out;
    if (auto status = node.optInt("statusCode")) {
        if (*status < std::numeric_limits<int>::min() || *status > std::numeric_limits<int>::max())
            node.with("statusCode", [](const json::Node &n) -> int { n.fail(u"status code out of range"_s); });
        out.statusCode = int(*status);
    }
    const auto jira = JiraErrorDataModel::fromJson(node);
    const auto message = node.optText("message");
    if (!jira.errorMessages.isEmpty())
        out.message = jira.errorMessages.first();
    else if (message)
        out.message = *message;
    return out;
}

} // namespace orvane::network

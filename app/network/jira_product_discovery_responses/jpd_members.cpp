/*
 * Defines the trace category and the function that prints a JSON node to it as text.
 */
#include "app/network/jira_product_discovery_responses/jpd_members.h"

Q_LOGGING_CATEGORY(lcJpd, "orvane.jpd", QtInfoMsg)

namespace orvane::responses::jpd {

void traceJson(const char *label, const json::Node &node)
{
    // With the category off, qCDebug skips the whole statement, serialising included.
    qCDebug(lcJpd).noquote().nospace() << label << QString::fromUtf8(node.toValue().serialize());
}

} // namespace orvane::responses::jpd

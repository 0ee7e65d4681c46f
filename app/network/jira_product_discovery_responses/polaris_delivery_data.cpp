/*
 * Reads and writes delivery progress by hand, not through member tables, because its keys are idea
 * ids known only at run time. Reading gathers the three parts and passes them to the constructor,
 * which fills in a missing date aggregation; writing reverses this.
 */
#include "app/network/jira_product_discovery_responses/polaris_delivery_data.h"

namespace orvane::responses::polaris_delivery_data {

namespace {
json::JsonValue emptyObject() { return json::ObjectWriter().build(); }
} // namespace

// The parameter order differs from the field order, so pass arguments by this list; the
// initialisers follow the fields as declared.
PolarisDeliveryData::PolarisDeliveryData(std::optional<QString> timestamp, std::optional<json::JsonValue> dates,
                                         std::optional<QMap<QString, QList<double>>> progress)
    : ideaToProgressAggregation(std::move(progress)),
      aggregationTimestamp(std::move(timestamp)),
      ideaDateAggregation(dates ? std::move(*dates) : emptyObject())
{
}

PolarisDeliveryData PolarisDeliveryData::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    const auto progress =
        node.optObject("ideaToProgressAggregation", [](const json::Node &ideas) {
            QMap<QString, QList<double>> out;
            ideas.forEachMember([&](std::string_view key, const json::Node &counts) {
                // A string_view need not end in a null character, so the length is passed along.
                // For a repeated id, insert replaces the earlier list.
                out.insert(QString::fromUtf8(key.data(), qsizetype(key.size())),
                           counts.items([](const json::Node &n) { return n.toReal(); }));
            });
            return out;
        });
    const auto dates = node.optObject("ideaDateAggregation", [](const json::Node &n) { return n.toValue(); });
    return PolarisDeliveryData(node.optText("aggregationTimestamp"), dates, progress);
}

json::JsonValue PolarisDeliveryData::toJson() const
{
    json::ObjectWriter out;
    if (ideaToProgressAggregation) {
        json::ObjectWriter ideas;
        // QMap iterates by ascending text key, so ideas are written sorted, not as received: "10"
        // comes before "9".
        for (auto it = ideaToProgressAggregation->cbegin(); it != ideaToProgressAggregation->cend(); ++it)
            ideas.add(it.key().toStdString(), json::writeList(it.value(), [](double v) { return v; }));
        out.add("ideaToProgressAggregation", std::move(ideas));
    }
    out.addIfPresent("aggregationTimestamp", aggregationTimestamp);
    out.add("ideaDateAggregation", ideaDateAggregation);
    return std::move(out).build();
}

} // namespace orvane::responses::polaris_delivery_data

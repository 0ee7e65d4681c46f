/*
 * Gives the Polaris reply models their readers. A one-line macro hands each plain model to
 * readMembers, which works from the model's own members() table, so a new key is added in the
 * header and not here. The insights reply is the exception: its reader steps through two wrapper
 * objects by hand before it fills the result.
 */
#include "app/network/jira_product_discovery_responses/polaris_plays_insights.h"

namespace orvane::responses::polaris_plays_insights {

using jpd::readMembers;

#define ORVANE_JPD_READER(Type) \
    Type Type::fromJson(const json::Node &node) { return readMembers<Type>(node); }

ORVANE_JPD_READER(PolarisVotesCommentContentContentItem)
ORVANE_JPD_READER(PolarisPlaysItemCommentItemContent)
ORVANE_JPD_READER(PolarisPlaysItemCommentItemAccount)
ORVANE_JPD_READER(PolarisPlaysItemComment)
ORVANE_JPD_READER(PolarisPlaysItemContribution)
ORVANE_JPD_READER(PolarisPlaysItemParameters)
ORVANE_JPD_READER(PolarisPlaysItem)
ORVANE_JPD_READER(PolarisPlaysDataProject)
ORVANE_JPD_READER(PolarisPlaysData)
ORVANE_JPD_READER(PolarisPlays)
ORVANE_JPD_READER(PolarisRefresh)
ORVANE_JPD_READER(PolarisAppInfo)
ORVANE_JPD_READER(PolarisSnippet)
ORVANE_JPD_READER(PolarisAccount)
ORVANE_JPD_READER(PolarisPlay)
ORVANE_JPD_READER(PolarisInsight)

#undef ORVANE_JPD_READER

size_t qHash(const PolarisInsight &insight, size_t seed)
{
    // Equality looks at the container alone, so the hash may use nothing else, or equal insights
    // could get different hashes. An absent container and an empty one share a hash though they
    // compare unequal, which is only a collision.
    return ::qHash(insight.container.value_or(QString()), seed);
}

PolarisInsightsData PolarisInsightsData::fromJson(const json::Node &node)
{
    return node.object("data", [](const json::Node &data) {
        return data.object("polarisProject", [](const json::Node &project) {
            PolarisInsightsData out;
            out.id = project.optText("id");
            out.insights = project.optList("insights", [](const json::Node &item) {
                item.expect(json::Kind::Object);
                return PolarisInsight::fromJson(item);
            });
            return out;
        });
    });
}

} // namespace orvane::responses::polaris_plays_insights

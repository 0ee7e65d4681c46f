#include "app/screens/jira_product_discovery_screen/field_widget/details/jpd_details_cells.h"

#include "app/screens/jira_product_discovery_screen/field_widget/description/jpd_description_renderer.h"
#include "app/screens/jira_product_discovery_screen/field_widget/details/jpd_details_rows.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;

void presentDetailsKinds(const JpdBoardState &state, const JpdFieldEntry &entry, QVariantMap &cell, bool &shown)
{
    const bool details = entry.isInIdeaDetails.value_or(false);
    const bool inView = entry.field && entry.field->isInView;
    const bool hasValue = entry.value && !entry.value->node().isNull();
    switch (entry.fieldKind) {
    case Kind::comments:
    case Kind::insights: {
        qint64 count = 0;
        if (hasValue && entry.value->node().isNumber()) {
            const double v = entry.value->node().toReal();
            count = std::isfinite(v) ? qint64(std::trunc(v)) : 0;
        }
        cell.insert(u"count"_s, count);
        cell.insert(u"positive"_s, count > 0);
        break;
    }
    case Kind::documents:
        cell.insert(u"url"_s, hasValue && entry.value->node().isText() ? entry.value->node().toText() : QString());
        if (!details && !(inView && hasValue))
            shown = false;
        break;
    case Kind::deliveryProgress:
    case Kind::deliveryStatus: {
        const auto counts = hasValue ? deliveryCountsOf(entry.value->toVariant()) : std::nullopt;
        cell.insert(u"hasCounts"_s, counts.has_value());
        if (counts) {
            if (entry.fieldKind == Kind::deliveryProgress)
                cell.insert(u"segments"_s, deliveryProgressSegments(*counts));
            else
                cell.insert(u"status"_s, deliveryStatus(*counts, state.statusCategories));
        }
        break;
    }
    case Kind::description:
        cell.insert(u"blocks"_s, renderAdfValue(entry.value, currentAdfContext()));
        break;
    default:
        break;
    }
}

} // namespace orvane::jpd_screen

/*
 * Gives the description models their fromJson and toJson, which have the same body for each type:
 * a call to readMembers or writeMembers over that type's table.
 */
#include "app/network/jira_product_discovery_responses/polaris_description.h"

namespace orvane::responses::polaris_description {

using jpd::readMembers;
using jpd::writeMembers;

// Expands to both definitions for one type, so a new model needs its declarations in the header
// and one line below.
#define ORVANE_JPD_MODEL(Type)                                                          \
    Type Type::fromJson(const json::Node &node) { return readMembers<Type>(node); } \
    json::JsonValue Type::toJson() const { return writeMembers(*this); }

ORVANE_JPD_MODEL(Marks)
ORVANE_JPD_MODEL(Content)
ORVANE_JPD_MODEL(PolarisDescriptionContentContentContent)
ORVANE_JPD_MODEL(PolarisDescriptionContentContentMarksAttrs)
ORVANE_JPD_MODEL(PolarisDescriptionContentContentMarks)
ORVANE_JPD_MODEL(PolarisDescriptionContentContent)
ORVANE_JPD_MODEL(PolarisDescriptionAttrs)
ORVANE_JPD_MODEL(PolarisDescriptionContent)
ORVANE_JPD_MODEL(PolarisDescription)

#undef ORVANE_JPD_MODEL

} // namespace orvane::responses::polaris_description

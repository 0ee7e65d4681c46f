#pragma once

// A field of an issue reply that came without its "names" or "schema" entry
// (a site or proxy that leaves the expansions out) would show its value with
// no label, and a date as its raw ISO text. Jira's own fields are known by
// their ids: such a field gets its system name, type and label back.

#include "app/network/responses/issues_details_response.h"

namespace orvane::issue_details {

// Fills what `field` lacks, only for Jira's own fields: the schema's system
// name, type and element type when the schema says nothing, and the label
// (in the app's language) when the reply named none. Other fields are left
// as they are.
void completeSystemField(responses::issues_details_response::InstanceField &field);

} // namespace orvane::issue_details

#pragma once

// Builds the model of a multi-level cascading select from the field's create
// metadata: one top level whose options are the field's allowed values (each
// option's "children" hold the next level), showing the field's default or
// the edit form's prefilled value.

#include "app/app_util/parse_issues_values/prefill_map.h"
#include "app/core_widgets/fields/models/multi_level_cascade_field_model.h"
#include "app/network/responses/create_meta_response.h"

#include <memory>

namespace orvane::fields {

class MultiLevelCascadeField
{
public:
    using SingleIssueField = responses::create_meta_response::SingleIssueField;

    MultiLevelCascadeField(SingleIssueField field, std::shared_ptr<const app_util::PrefillMap> prefill);

    std::shared_ptr<MultiLevelCascadeFieldModel> getMultiLevelCascadeField() const;
    // The top level.
    std::shared_ptr<SelectFieldModel> selectType(const SingleIssueField &field) const;

private:
    SingleIssueField m_field;
    std::shared_ptr<const app_util::PrefillMap> m_prefill;
};

} // namespace orvane::fields

#pragma once

// Builds the two inner choices of the linked-issues field from its metadata:
// the link type (one entry per direction of each of the site's link types,
// the first chosen) and the issues to link (an issue search, preset with the
// metadata's default keys).

#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/network/responses/create_meta_response.h"
#include "app/network/responses/issue_link_types.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace orvane::fields {

class LinkedIssueIntegration
{
public:
    using SingleIssueField = responses::create_meta_response::SingleIssueField;
    using LinkTypes = QList<responses::issue_link_types::IssueLinkTypeResponse>;

    explicit LinkedIssueIntegration(SingleIssueField field);

    // Loads the site's link types, then builds both models.
    QCoro::Task<> buildFields();
    // Builds both models from link types already loaded.
    void buildFrom(const LinkTypes &linkTypes);

    std::shared_ptr<SelectFieldModel> linkTypeModel;
    std::shared_ptr<MultiSelectFieldModel> issuesModel;

private:
    SingleIssueField m_field;
};

} // namespace orvane::fields

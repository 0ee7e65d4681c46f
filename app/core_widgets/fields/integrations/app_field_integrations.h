#pragma once

// The builders the field rules call for the app fields and the linked-issues
// field: the multi-level cascading select, the Assets, Elements Connect and
// vLinks fields, and the linked-issue pickers.

#include "app/app_util/handle_fields_screen/handle_fields_screen.h"
#include "app/core_widgets/fields/integrations/insight_field_builder.h"

namespace orvane::fields {

class AppFieldIntegrations : public app_util::AppFieldBuilders
{
public:
    QCoro::Task<std::optional<FieldModelPtr>> buildAppField(app_util::AppFieldRequest request) override;
    QCoro::Task<std::optional<app_util::LinkedIssuePickers>> linkedIssuePickers(app_util::SingleIssueField field,
                                                                                QStringList presetKeys) override;

    // The Assets builder of a request: the Cloud and reference fields also see
    // the form's models built so far and whether they are reference fields.
    static integrations::InsightField insightBuilder(const app_util::AppFieldRequest &request);
};

} // namespace orvane::fields

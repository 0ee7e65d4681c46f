#include "app/core_widgets/fields/integrations/app_field_integrations.h"

#include "app/core_widgets/fields/integrations/linked_issue_integration.h"
#include "app/core_widgets/fields/integrations/multi_level_cascade_field.h"

namespace orvane::fields {

QCoro::Task<std::optional<FieldModelPtr>> AppFieldIntegrations::buildAppField(app_util::AppFieldRequest request)
{
    if (request.builder == app_util::FieldBuilder::MultiLevelCascade) {
        const MultiLevelCascadeField builder(request.field, request.prefill);
        FieldModelPtr model = builder.getMultiLevelCascadeField();
        co_return model;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<app_util::LinkedIssuePickers>>
AppFieldIntegrations::linkedIssuePickers(app_util::SingleIssueField field, QStringList presetKeys)
{
    // The key of the issue to link with reaches the builder as the field's default.
    if (!presetKeys.isEmpty()) {
        json::ArrayWriter keys;
        for (const QString &key : std::as_const(presetKeys))
            keys.push(key);
        field.defaultValue = std::move(keys).build();
    }
    auto integration = std::make_shared<LinkedIssueIntegration>(std::move(field));
    co_await integration->buildFields();
    app_util::LinkedIssuePickers pickers;
    pickers.linkTypeModel = integration->linkTypeModel;
    pickers.issuesModel = integration->issuesModel;
    co_return pickers;
}

} // namespace orvane::fields

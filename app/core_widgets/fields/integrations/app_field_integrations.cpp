/*
 * Routes a field request to the builder that its builder kind names and hands back the finished
 * model, or none when no case matches or the builder finds no configuration. The Assets cases
 * share one helper that prepares their context, and the cases that may query the server are
 * awaited. The linked-issue pickers take a separate path: preset keys are put into the field
 * first, then the integration builds its two models, which are copied out.
 */
#include "app/core_widgets/fields/integrations/app_field_integrations.h"

#include "app/core_widgets/fields/integrations/element_connect_field_builder.h"
#include "app/core_widgets/fields/integrations/insight_field_builder.h"
#include "app/core_widgets/fields/integrations/linked_issue_integration.h"
#include "app/core_widgets/fields/integrations/multi_level_cascade_field.h"

namespace orvane::fields {

integrations::InsightField AppFieldIntegrations::insightBuilder(const app_util::AppFieldRequest &request)
{
    // For the other builder kinds the list stays null and the flag false, so code that reads the
    // context must allow for a null list.
    integrations::InsightFieldContext context{request.issueContextId, request.projectId, nullptr, false};
    using app_util::FieldBuilder;
    if (request.builder == FieldBuilder::CloudInsight || request.builder == FieldBuilder::InsightReferenceMulti) {
        context.fieldsSection = request.fieldsSection;
        context.newInsight = request.settings.newInsight;
    }
    return integrations::InsightField(request.prefill, request.fieldOrderEntry, std::move(context));
}

// The request is taken by value so that it lives in the coroutine's frame and its members stay
// valid across the awaits below.
QCoro::Task<std::optional<FieldModelPtr>> AppFieldIntegrations::buildAppField(app_util::AppFieldRequest request)
{
    if (request.builder == app_util::FieldBuilder::MultiLevelCascade) {
        const MultiLevelCascadeField builder(request.field, request.prefill);
        FieldModelPtr model = builder.getMultiLevelCascadeField();
        co_return model;
    }
    using app_util::FieldBuilder;
    switch (request.builder) {
    case FieldBuilder::CloudInsight: {
        const integrations::InsightField builder = insightBuilder(request);
        FieldModelPtr model = builder.getCloudInsight(request.field);
        co_return model;
    }
    case FieldBuilder::InsightReferenceMulti: {
        const integrations::InsightField builder = insightBuilder(request);
        co_return builder.getRlabsCustomFieldObjectMulti(request.field);
    }
    case FieldBuilder::InsightObject: {
        const integrations::InsightField builder = insightBuilder(request);
        const bool legacy = request.settings.legacyObject;
        std::optional<FieldModelPtr> model = co_await builder.getCustomFieldObject(request.field, legacy);
        co_return model;
    }
    case FieldBuilder::ElementConnect: {
        // An empty id becomes none here, because the builder's request body tells a missing id
        // from a present one only by the optional.
        std::optional<QString> projectId;
        if (!request.projectId.isEmpty())
            projectId = request.projectId;
        std::optional<QString> issueTypeId;
        if (!request.issueContextId.isEmpty())
            issueTypeId = request.issueContextId;
        const integrations::ElementConnectField builder(request.configurations, request.field, projectId, issueTypeId,
                                                        request.prefill);
        FieldModelPtr model = co_await builder.getElementConnectField();
        co_return model;
    }
    case FieldBuilder::Vlinks: {
        const integrations::VlinksField builder(request.fieldOrderEntry, request.settings.multiple, request.prefill);
        co_return builder.getVlinksFieldObject(request.field);
    }
    default:
        break;
    }
    // Reached only by a builder kind without a case above.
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
        // This replaces any default the field already had. Without preset keys the field keeps its
        // own default.
        field.defaultValue = std::move(keys).build();
    }
    auto integration = std::make_shared<LinkedIssueIntegration>(std::move(field));
    // The models are read only after this has finished, since building the fields comes first.
    co_await integration->buildFields();
    app_util::LinkedIssuePickers pickers;
    pickers.linkTypeModel = integration->linkTypeModel;
    pickers.issuesModel = integration->issuesModel;
    co_return pickers;
}

} // namespace orvane::fields

#pragma once

// Builds the model of an Assets (Insight) object field. Data Center fields
// carry their configuration only in the field's edit HTML, read here by text
// patterns; the Cloud field carries its autocomplete URL in its metadata.
// A field whose configuration is not found gets no model.

#include "app/core_widgets/fields/integrations/app_choice_models.h"
#include "app/core_widgets/fields/integrations/app_field_edit_html.h"
#include "app/network/responses/create_field_order_response.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace orvane::fields::integrations {

using FieldOrderEntry = responses::create_field_order_response::Fields;

// Where the form stands when an Assets field is built: the issue type (or
// issue) id and project of the form, and for the Cloud and reference fields
// the form's models built so far (the very list being built) and whether the
// field is a reference field.
struct InsightFieldContext {
    QString issueContextId;
    QString projectId;
    std::shared_ptr<FieldModelList> fieldsSection;
    bool newInsight = false;
};

class InsightField
{
public:
    InsightField(std::shared_ptr<const app_util::PrefillMap> prefill, std::optional<FieldOrderEntry> fieldOrderEntry,
                 InsightFieldContext context = {});

    // Data Center; `legacy` for the older object kinds. None without a configuration number.
    QCoro::Task<std::optional<FieldModelPtr>> getCustomFieldObject(SingleIssueField field, bool legacy) const;
    // Data Center object-reference-multi field; none without its numbers.
    std::optional<FieldModelPtr> getRlabsCustomFieldObjectMulti(const SingleIssueField &field) const;
    // Cloud.
    FieldModelPtr getCloudInsight(const SingleIssueField &field) const;

    const AppFieldEditHtml &editHtml() const { return m_html; }
    const InsightFieldContext &context() const { return m_context; }

private:
    std::shared_ptr<const app_util::PrefillMap> m_prefill;
    AppFieldEditHtml m_html;
    InsightFieldContext m_context;
};

class VlinksField
{
public:
    VlinksField(std::optional<FieldOrderEntry> fieldOrderEntry, bool multiple,
                std::shared_ptr<const app_util::PrefillMap> prefill);

    // The digits of the edit HTML's data-config attribute.
    std::optional<QString> getVlinkConfigId() const;
    // None without a configuration number.
    std::optional<FieldModelPtr> getVlinksFieldObject(const SingleIssueField &field) const;

private:
    AppFieldEditHtml m_html;
    bool m_multiple = false;
    std::shared_ptr<const app_util::PrefillMap> m_prefill;
};

} // namespace orvane::fields::integrations

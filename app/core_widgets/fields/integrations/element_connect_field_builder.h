#pragma once

// Builds the model of an Elements Connect (nFeed) field from its Elements
// Connect configuration: the read-only model, the multi-column model, or a
// single-choice or multiple-choice model whose candidates the search sheets
// load from Elements Connect.

#include "app/app_util/parse_issues_values/prefill_map.h"
#include "app/core_widgets/fields/integrations/app_choice_models.h"
#include "app/core_widgets/fields/models/element_connect_field_model.h"
#include "app/core_widgets/fields/models/element_connect_read_only_model.h"
#include "app/network/responses/configuration_model.h"

#include <QCoro/QCoroTask>

#include <QHash>

#include <memory>
#include <optional>

namespace orvane::fields::integrations {

using ConfigurationModel = responses::configuration_model::ConfigurationModel;

class ElementConnectField
{
public:
    ElementConnectField(std::shared_ptr<const QHash<QString, ConfigurationModel>> configurations,
                        SingleIssueField field, std::optional<QString> projectId, std::optional<QString> issueTypeId,
                        std::shared_ptr<const app_util::PrefillMap> prefill);

    // The field's model; throws when the field has no configuration, when
    // its columns cannot be had, or when a prefilled option matches no row.
    QCoro::Task<FieldModelPtr> getElementConnectField() const;

    // The options request body, also the models' shared request map.
    ApiParam optionsBody() const;

    std::shared_ptr<ElementConnectReadOnlyModel> readOnlyType(bool isHtml, bool hasParents, QStringList parents,
                                                              std::optional<QString> readonlyDisplay) const;
    // The columns of a multi-column field over the option rows.
    FieldModelList columns(const QList<ElementConnectOptionRow> &rows, int count, bool multiple,
                           std::optional<FieldValueTypeEnum> valueType) const;

    // The option rows of an options answer; throws without an "options" list.
    static QList<ElementConnectOptionRow> optionRowsOf(const json::JsonValue &answer);

private:
    std::shared_ptr<const QHash<QString, ConfigurationModel>> m_configurations;
    SingleIssueField m_field;
    std::optional<QString> m_projectId;
    std::optional<QString> m_issueTypeId;
    std::shared_ptr<const app_util::PrefillMap> m_prefill;
};

} // namespace orvane::fields::integrations

#pragma once

// The model of the linked-issues field: a link type and the issues to link.
// The two inner models are shared with the editor for as long as the form
// keeps this model.

#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"

#include <memory>
#include <optional>

namespace orvane::fields {

class LinkedIssueFieldModel : public FieldModelBase
{
public:
    // `defaultValue`: the key of the issue to link with, or none.
    LinkedIssueFieldModel(std::optional<QString> defaultValue, QString fieldId,
                          std::shared_ptr<SelectFieldModel> linkTypeModel,
                          std::shared_ptr<MultiSelectFieldModel> issuesModel);

    std::optional<QString> linkedIssueKey;
    std::shared_ptr<SelectFieldModel> linkTypeModel;
    std::shared_ptr<MultiSelectFieldModel> issuesModel;
    QString autoCompleteUrl;
    QString trailingIcon;

    // The labels are the inner editors' own.
    void setLabelText(std::optional<QString>) override {}
    void setItems(FieldItems) override {}
    // The inner models keep their choices.
    void clearValue() override;
    MiddleView getMiddleWidget() const override;
    std::optional<TrailingView> getTrailingWidget() const override;
};

} // namespace orvane::fields

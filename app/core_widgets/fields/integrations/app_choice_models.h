#pragma once

// The single-choice and multiple-choice models the app-field builders
// (Elements Connect, Assets, vLinks) end with: one recipe over the field's
// metadata and the form's prefill map, and per builder the lookup, the value
// kind and how its prefill entry and default become the model's values.

#include "app/app_util/parse_issues_values/prefill_map.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/network/responses/create_meta_response.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

namespace orvane::fields::integrations {

using SingleIssueField = responses::create_meta_response::SingleIssueField;

// A metadata default or prefill entry of an unexpected shape; the caller
// leaves the field out.
class ChoiceShapeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class ChoiceMember { ElementConnect, Insight, Vlinks, InsightReference };

struct ChoiceRecipe {
    ChoiceMember member = ChoiceMember::ElementConnect;
    std::optional<FieldApiTypeEnum> apiType{};
    std::optional<FieldValueTypeEnum> valueType{};
    QString url{};
    std::optional<QStringList> references{};
    ApiParam apiParam{};
    // Elements Connect single choice: an autocomplete field (it then looks its
    // prefilled option up when the editor starts).
    bool autocomplete = false;
    bool isHtml = false;
    QString fieldConfigId{};
    // Assets multiple choice: the default objects the builder found.
    std::optional<FieldItems> foundDefaults{};
    std::optional<FieldType> fieldType{};
};

// The metadata's "fieldId", else the schema's "system", else "customfield_"
// and the schema's "customId".
QString choiceFieldId(const SingleIssueField &field);
// A text member of the field's schema.
std::optional<QString> schemaText(const SingleIssueField &field, std::string_view key);

std::shared_ptr<SelectFieldModel> selectType(const SingleIssueField &field, const app_util::PrefillMap &prefill,
                                             const ChoiceRecipe &recipe);
std::shared_ptr<MultiSelectFieldModel> multiUserPickerType(const SingleIssueField &field,
                                                           const app_util::PrefillMap &prefill,
                                                           const ChoiceRecipe &recipe);

// The display pair of a metadata default: its name and its icon (a map's
// "iconUrl"; with `mapAsIcon`, a map without one is its own icon source).
SelectFieldParam defaultDisplayPair(const json::JsonValue &defaultValue, bool mapAsIcon);

} // namespace orvane::fields::integrations

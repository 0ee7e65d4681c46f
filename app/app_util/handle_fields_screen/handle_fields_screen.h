#pragma once

// Turns the field metadata of one create, edit or transition form into the
// ordered list of field models the form shows, and posts it to the form.
// The order is that of Jira's quick form when one is given (project and issue
// type left out), else that of the metadata. Later changes made by the rules
// (assign to me, the location fields) reach the form as updates naming the
// model's position in the posted list; the form keeps that very list.
//
// An instance serves one build. The models it made keep it alive through
// their actions; it holds the posted list only weakly.

#include "app/app_util/handle_fields_screen/field_dispatch.h"
#include "app/app_util/parse_issues_values/prefill_map.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/location_services_manager/location_handler.h"
#include "app/network/responses/configuration_model.h"
#include "app/network/responses/create_field_order_response.h"
#include "app/network/responses/create_meta_response.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::app_util {

using SortedTabs = responses::create_field_order_response::SortedTabs;
using FieldOrderEntry = responses::create_field_order_response::Fields;
using ScreenFieldOrderResponse = responses::create_field_order_response::ScreenFieldOrderResponse;
using ScreenMetaResponse = responses::create_meta_response::ScreenMetaResponse;
using SingleIssueField = responses::create_meta_response::SingleIssueField;
using ConfigurationModel = responses::configuration_model::ConfigurationModel;
using ElementConnectConfigurations = QHash<QString, ConfigurationModel>;

// The side of a form that receives the built list (the create form's
// BuildFields, the edit form's BuildEditFields, the transition form's
// BuildTransitionFields). The form implements it beside fields::FieldForm,
// through which the later updates arrive.
class FieldRulesSink
{
public:
    virtual ~FieldRulesSink() = default;
    // The form keeps `fields` itself; `sortedTabs` and `onAiEditDescription`
    // as the form gave them (the transition form ignores both).
    virtual void buildFields(std::shared_ptr<fields::FieldModelList> fields, std::optional<QList<SortedTabs>> sortedTabs,
                             std::function<void()> onAiEditDescription) = 0;
};

// The two pickers of the linked-issues field.
struct LinkedIssuePickers {
    std::shared_ptr<fields::SelectFieldModel> linkTypeModel;
    std::shared_ptr<fields::MultiSelectFieldModel> issuesModel;
};

// What an app field builder is given.
struct AppFieldRequest {
    FieldBuilder builder = FieldBuilder::None;
    FieldBuildSettings settings;
    SingleIssueField field;
    std::shared_ptr<const PrefillMap> prefill;
    std::optional<FieldOrderEntry> fieldOrderEntry;
    QString issueContextId;
    QString projectId;
    // The models built so far: the list being built itself.
    std::shared_ptr<fields::FieldModelList> fieldsSection;
    std::shared_ptr<const ElementConnectConfigurations> configurations;
};

// The builders of the app fields (multi-level cascades, Assets, Elements
// Connect, vLinks) and the linked-issue pickers. Without them those fields are
// left out of the form.
class AppFieldBuilders
{
public:
    virtual ~AppFieldBuilders() = default;
    // The model, or none when the field is to be left out; may throw.
    virtual QCoro::Task<std::optional<fields::FieldModelPtr>> buildAppField(AppFieldRequest request) = 0;
    // Loads the link types and makes the link-type choice (first type chosen)
    // and the issue picker preset with `presetKeys`; none when they cannot be made.
    virtual QCoro::Task<std::optional<LinkedIssuePickers>> linkedIssuePickers(SingleIssueField field,
                                                                              QStringList presetKeys) = 0;
};

struct HandleFieldsInputs {
    // The view context: the forms of this view, by screen type.
    QPointer<fields::FieldFormScope> scope;
    std::optional<ScreenMetaResponse> screenMetadata;
    PrefillMap prefill;
    bool isSubTask = false;
    bool isVersion9OrUp = false;
    QString issueContextId;
    std::optional<ScreenFieldOrderResponse> fieldOrder;
    QString projectId;
    QString projectKey;
    ScreensEnum screenType = ScreensEnum::CreateScreen;
    bool isRequestTypeForm = false;
    // Named inputs.
    std::function<void()> onAiEditDescription;
    std::optional<ScreenFieldOrderResponse> transitionFieldOrderResponse;
};

// Seams to the world outside; every member has a working default.
struct HandleFieldsServices {
    std::shared_ptr<AppFieldBuilders> appFields;
    // The location handler's services (position look-up, permission, map page).
    location::LocationHandlerServices location;
    // The Elements Connect configurations for a "&fieldId=…" query; throws on failure.
    std::function<QCoro::Task<QList<ConfigurationModel>>(QString query)> elementConnectConfiguration;
};

class HandleFieldsScreen
{
public:
    explicit HandleFieldsScreen(HandleFieldsInputs inputs, HandleFieldsServices services = {});
    ~HandleFieldsScreen();

    // Starts the build: with a field order the ordered walk, else with
    // metadata the metadata walk, else nothing. Completes once the walk has
    // begun; the form learns of the result through its sink. Fails (nothing
    // posted) when the location settings, the linked-issues field or, on the
    // ordered walk, the Elements Connect configurations cannot be had.
    QCoro::Task<> showScreenFields();

    // The synthetic linked-issues field of a create form started from an issue.
    static SingleIssueField linkedIssuesField(const QString &baseUrl);

    struct State;

private:
    std::shared_ptr<State> d;
};

// The default priority among a priority field's allowed values: the first
// named "Medium", else the middle one; empty when there are none.
json::JsonValue getPriorityValue(const SingleIssueField &field);
// The display text of a default value: of a list its first element; "value",
// else "name", else the empty text.
QString getSelectTypeDefaultValues(const json::JsonValue &defaultValue);

} // namespace orvane::app_util

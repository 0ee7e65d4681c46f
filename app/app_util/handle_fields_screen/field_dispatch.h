#pragma once

// Which builder makes the model of one form field, and with which settings:
// decided by the field's kind key (its schema's "system", else its "custom"),
// and for some kinds by the form (sub-task, transition, request-type form) or
// the site (Cloud, Data Center). A kind no rule names gets no model.

#include "app/analytics/analytics_manager.h"
#include "app/enum/field_api_type_enum.h"
#include "app/enum/field_type.h"
#include "app/enum/field_value_type_enum.h"
#include "app/enum/screens_enum.h"
#include "app/network/responses/create_meta_response.h"

#include <QString>

#include <optional>

namespace orvane::app_util {

enum class FieldBuilder {
    None,              // the field is not on the form
    Select,
    MultiSelect,
    MultiUserPicker,
    String,
    Date,
    Markdown,
    TimeTracking,
    IssueLinks,
    Cascade,
    Attachment,
    MultiLevelCascade, // app builders from here on
    CloudInsight,
    InsightReferenceMulti,
    InsightObject,
    ElementConnect,
    Vlinks,
};

struct FieldBuildSettings {
    std::optional<FieldApiTypeEnum> apiType;
    std::optional<FieldValueTypeEnum> valueType;
    std::optional<FieldType> fieldType;
    bool localSearch = true;
    QString url;
    bool needActionLabel = false;
    QString actionLabelText;
    bool isNumber = false;
    bool isFloat = false;
    bool isDateTime = false;
    bool multiple = false;      // vLinks: several issues
    bool legacyObject = false;  // Assets object fields of the older kinds
    bool newInsight = false;    // Assets reference fields
    bool onOffItems = false;    // offer exactly "on" and "off"

    bool operator==(const FieldBuildSettings &) const = default;
};

struct FieldDispatch {
    FieldBuilder builder = FieldBuilder::None;
    FieldBuildSettings settings;
    // A failing builder leaves only this field out.
    bool guarded = false;
    // Logged before the build (also when a condition keeps the field off the form).
    std::optional<AnalyticsEventKey> analytics;

    bool operator==(const FieldDispatch &) const = default;
};

// What the dispatch reads of the form and the site.
struct DispatchContext {
    ScreensEnum screen = ScreensEnum::CreateScreen;
    bool isSubTask = false;
    bool isRequestTypeForm = false;
    bool isCloud = false;
    QString baseUrl;
    QString projectId;
    QString projectKey;
    QString issueContextId;
    QString assignToMeText; // the assignee's action label, translated
};

// The effective id of a field: its "fieldId", else its schema's "system",
// else "customfield_" and its schema's "customId"; absent when it has none.
std::optional<QString> effectiveFieldId(const responses::create_meta_response::SingleIssueField &field);

FieldDispatch dispatchField(const responses::create_meta_response::SingleIssueField &field,
                            const DispatchContext &context);

// The six Elements Connect kinds, whose configurations are fetched before the walk.
bool isElementConnectKey(const QString &key);

} // namespace orvane::app_util

#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

namespace FieldApiTypeEnumNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(FieldApiTypeEnum)

// Which lookup fills a field's list of choices.
// Never stored or sent by position; the text form is "FieldApiTypeEnum.<value>".
enum class FieldApiTypeEnum {
    VLinksAPI,
    Switch,
    GetCustomUser,
    GetInsightCloud,
    GetTeams,
    GetAccounts,
    GetLabels,
    GetGroups,
    GetCustomFieldData,
    GetSprints,
    GetRequestType,
    GetEpics,
    GetUsers,
    GetOrganization,
    GetElementConnect,
    GetTableElementConnect,
    GetVersions,
    GetIssuePicker,
    GetDataAuto,
    GetInsightDefaults,
    GetObjectTypeAttribute,
    GetObjectTypeAttributeObjRef,
    GetObjectTypeAttributeUser,
    GetObjectTypeAttributeGroup,
    GetObjectTypeAttributeProject,
    GetObjectTypeAttributeStatus,
    GetObjectTypeAttributeBitbucketRepo,
    TempoUserPicker,
};
Q_ENUM_NS(FieldApiTypeEnum)

} // namespace FieldApiTypeEnumNs

using FieldApiTypeEnum = FieldApiTypeEnumNs::FieldApiTypeEnum;

} // namespace orvane

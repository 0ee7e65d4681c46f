#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

namespace FieldValueTypeEnumNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(FieldValueTypeEnum)

// How a chosen value is shaped for the server.
// Never stored or sent by position; the text form is "FieldValueTypeEnum.<value>".
enum class FieldValueTypeEnum {
    VLinkValue,
    StringValue,
    IntegerValue,
    User,
    RequestParticipant,
    Insight,
    UserAdvancedSearch,
    CustomerRequest,
    NFeedString,
    NFeedStandard,
    NFeedMultiLevel,
    ElementConnect,
    Labels,
    Organization,
    SearchPageValue,
    OrderBy,
    SearchStatus,
    otherFieldSearch,
    userNFeed,
    stringArray,
    CheckBox,
    LinkedIssues,
    IssuesLinks,
    IssueKeyId,
    SelectType,
    People,
    LinkIssueType,
    RequestType,
    ObjectType,
    ObjectTypeAttribute,
    ObjectSchema,
    ObjectTypeAttributeObjRef,
    ObjectTypeAttributeUser,
    ObjectTypeAttributeGroup,
    ObjectTypeAttributeProject,
    ObjectTypeAttributeStatus,
    TempoUser,
};
Q_ENUM_NS(FieldValueTypeEnum)

} // namespace FieldValueTypeEnumNs

using FieldValueTypeEnum = FieldValueTypeEnumNs::FieldValueTypeEnum;

} // namespace orvane

/*
 * Builds a detail row from a name, a value and a bundle of options, and flattens it into a
 * string-keyed map for QML.
 */
#include "app/network/responses/dynamic_issue_field.h"

#include "app/enum/enum_text.h"

namespace orvane::responses::dynamic_issue_field {

DynamicIssueField::DynamicIssueField(QString name, json::JsonValue value, DynamicIssueFieldOptions options)
    : m_name(std::move(name)), m_value(std::move(value)), m_label(std::move(options.label)),
      m_fieldType(options.fieldType), m_issueKey(std::move(options.issueKey)),
      m_content(std::move(options.content)), m_isAsset(options.isAsset), m_showLoader(options.showLoader)
{
}

QVariantMap DynamicIssueField::toVariant() const
{
    // All eight keys are put in every map; a row without a field type gives an empty text under
    // "fieldType" rather than leaving the key out.
    return {
        {QStringLiteral("name"), m_name},
        {QStringLiteral("value"), m_value.toVariant()},
        {QStringLiteral("label"), m_label},
        {QStringLiteral("fieldType"), m_fieldType ? enumValueName(*m_fieldType) : QString()},
        {QStringLiteral("issueKey"), m_issueKey},
        {QStringLiteral("content"), m_content.toVariant()},
        {QStringLiteral("isAsset"), m_isAsset},
        {QStringLiteral("showLoader"), m_showLoader},
    };
}

} // namespace orvane::responses::dynamic_issue_field

#pragma once

// One row of an Assets object's details (and of the canned-response decision
// rows): the row's kind tag, its data, its title, its field type and the
// object it belongs to. The object-details screen lists the rows in order and
// finds the attachment row by its tag to replace it when the attachments arrive.

#include "app/core/json/json.h"
#include "app/enum/field_type_enum.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane::responses::dynamic_issue_field {

struct DynamicIssueFieldOptions {
    QString label{};
    std::optional<FieldTypeEnum> fieldType{};
    QString issueKey{};
    // What the row draws (its title and the chips, lozenge, text or linked
    // rows), for rows that carry a ready-made content; null for none.
    json::JsonValue content{};
    bool isAsset = false;
    bool showLoader = false;
};

class DynamicIssueField
{
public:
    DynamicIssueField(QString name, json::JsonValue value, DynamicIssueFieldOptions options = {});

    const QString &name() const { return m_name; }
    const json::JsonValue &value() const { return m_value; }
    const QString &label() const { return m_label; }
    const std::optional<FieldTypeEnum> &fieldType() const { return m_fieldType; }
    const QString &issueKey() const { return m_issueKey; }
    const json::JsonValue &content() const { return m_content; }
    bool isAsset() const { return m_isAsset; }
    bool showLoader() const { return m_showLoader; }

    bool isAttachmentRow() const { return m_name == QLatin1String("attachment"); }

    // The row for QML: name, value (as a variant), label, fieldType (its value
    // name, or empty), issueKey, content (as a variant), isAsset and showLoader.
    QVariantMap toVariant() const;

    friend bool operator==(const DynamicIssueField &, const DynamicIssueField &) = default;

private:
    QString m_name;
    json::JsonValue m_value;
    QString m_label;
    std::optional<FieldTypeEnum> m_fieldType;
    QString m_issueKey;
    json::JsonValue m_content;
    bool m_isAsset = false;
    bool m_showLoader = false;
};

} // namespace orvane::responses::dynamic_issue_field

#pragma once

// The model of a read-only Elements Connect field: the text or HTML fragment
// the Elements Connect app computes for it (the read-only display). A field
// with parent fields fetches the display again, with the parents' values,
// every time its view is built; the latest display is its server value.

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/network/app_service/api_types.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::fields {

class ElementConnectReadOnlyModel : public FieldModelBase
{
public:
    ElementConnectReadOnlyModel(QString fieldId, std::optional<QString> labelText, std::optional<bool> isRequired,
                                std::optional<FieldItems> items, ServerValue defaultValue,
                                std::optional<QString> readonlyDisplay, QStringList directParentIds,
                                bool hasParentFields, bool isHtml, SelectFieldParam displayValue);

    std::optional<QString> readonlyDisplay;
    QStringList directParentIds;
    bool hasParentFields = false;
    bool isHtml = false;
    SelectFieldParam placeholder;
    network::HeaderMap imageHeaders;
    QString trailingIcon;

    bool getIsRequired() const override { return m_isRequired; }
    std::optional<SelectFieldParam> getDisplayValue() const override { return m_displayValue; }
    void setDisplayValue(SelectFieldParam value) { m_displayValue = std::move(value); }
    void clearValue() override;
    std::optional<LeadingView> getLeadingWidget() const override;
    MiddleView getMiddleWidget() const override;

private:
    std::optional<SelectFieldParam> m_displayValue;
};

// Whether a text holds at least one HTML tag.
bool holdsHtmlTag(const QString &text);

} // namespace orvane::fields

#include "app/core_widgets/fields/models/element_connect_read_only_model.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

SelectFieldParam selectValueText()
{
    return SelectFieldParam(localization::AppLocalization::current()->text(u"selectValue"_s, u"Select a Value"_s),
                            QString());
}

} // namespace

bool holdsHtmlTag(const QString &text)
{
    static const QRegularExpression tag(u"<([^>]+)>"_s);
    return tag.match(text).hasMatch();
}

ElementConnectReadOnlyModel::ElementConnectReadOnlyModel(QString fieldId, std::optional<QString> labelText,
                                                         std::optional<bool> isRequired,
                                                         std::optional<FieldItems> items, ServerValue defaultValue,
                                                         std::optional<QString> display, QStringList parents,
                                                         bool hasParents, bool html, SelectFieldParam displayValue)
    : FieldModelBase(std::move(fieldId)), readonlyDisplay(std::move(display)), directParentIds(std::move(parents)),
      hasParentFields(hasParents), isHtml(html), m_displayValue(std::move(displayValue))
{
    m_labelText = std::move(labelText);
    m_isRequired = isRequired.value_or(false);
    m_items = items.value_or(FieldItems());
    m_defaultValue = std::move(defaultValue);
    m_fieldType = FieldType::SelectField;
    m_serverValue = json::ObjectWriter().build();
    placeholder = selectValueText();
    imageHeaders = CommonFunctions::createAuthHeader();
    trailingIcon = selectFieldRightIconName();
}

void ElementConnectReadOnlyModel::clearValue()
{
    m_serverValue = json::ObjectWriter().build();
    m_displayValue = selectValueText();
}

std::optional<LeadingView> ElementConnectReadOnlyModel::getLeadingWidget() const
{
    if (!m_displayValue || !m_displayValue->hasImage())
        return std::nullopt;
    return LeadingView{*m_displayValue->imageUrl(), 22, LeadingPlaceholder::LoadingGlyph};
}

MiddleView ElementConnectReadOnlyModel::getMiddleWidget() const
{
    const std::optional<QString> text = m_displayValue ? m_displayValue->value() : std::nullopt;
    MiddleView view;
    view.text = text.value_or(u"Select a value"_s);
    view.isHint = view.text.toLower() == u"select a value"_s || view.text == u"Select a Project"_s ||
                  view.text == u"Select an IssueType"_s;
    return view;
}

} // namespace orvane::fields

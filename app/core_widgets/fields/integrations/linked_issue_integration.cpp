#include "app/core_widgets/fields/integrations/linked_issue_integration.h"

#include "app/app_localization/app_localization.h"
#include "app/network/extensions/issue_links/issue_links_api_calls.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

LinkedIssueIntegration::LinkedIssueIntegration(SingleIssueField field) : m_field(std::move(field)) {}

QCoro::Task<> LinkedIssueIntegration::buildFields()
{
    // An empty list when the request fails.
    const LinkTypes linkTypes = co_await network::IssueLinksApiCalls::fetchIssueLinkTypes();
    buildFrom(linkTypes);
}

void LinkedIssueIntegration::buildFrom(const LinkTypes &linkTypes)
{
    const QString id = m_field.fieldId.value_or(QString());
    SelectFieldSettings s;
    s.valueType = FieldValueTypeEnum::LinkedIssues;
    s.labelText = m_field.name;
    s.isRequired = m_field.required.value_or(false);
    for (const auto &entry : linkTypes)
        s.items.append(FieldItem(entry));
    s.updateBlock = false;
    s.showClearButton = false;
    linkTypeModel = std::make_shared<SelectFieldModel>(id, std::move(s));
    if (!linkTypes.isEmpty()) {
        const auto &first = linkTypes.first();
        linkTypeModel->setDisplayValue(SelectFieldParam(first.name, std::nullopt));
        json::ObjectWriter value;
        value.add("id", first.id).add("inward", first.inWard);
        linkTypeModel->setServerValue(std::move(value).build());
    }

    MultiSelectFieldSettings m;
    m.isLocalSearch = false;
    m.apiType = FieldApiTypeEnum::GetIssuePicker;
    m.autoCompleteUrl = m_field.autoCompleteUrl.value_or(QString());
    m.isRequired = m_field.required.value_or(false);
    json::ArrayWriter keys;
    bool anyKey = false;
    if (m_field.defaultValue && m_field.defaultValue->node().isList()) {
        FieldItems defaults;
        for (auto &entry : m_field.defaultValue->node().items([](const json::Node &n) { return n.toValue(); })) {
            json::ObjectWriter key;
            key.add("key", entry);
            defaults.append(FieldItem(std::move(key).build()));
            keys.push(entry);
            anyKey = true;
        }
        m.defaultValues = std::move(defaults);
    }
    issuesModel = std::make_shared<MultiSelectFieldModel>(
        id, localization::AppLocalization::current()->text(u"issue"_s, u"Issue"_s), FieldValueTypeEnum::LinkedIssues,
        std::move(m));
    if (anyKey)
        issuesModel->setServerValue(std::move(keys).build());
}

} // namespace orvane::fields

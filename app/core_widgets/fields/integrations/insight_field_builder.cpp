/*
 * Builds Assets and vLinks models by filling a recipe and giving it to the shared single-choice or
 * multiple-choice function. The Data Center paths first read a configuration number from the edit
 * HTML and put it into a URL under the current account's base URL, while the Cloud path uses the
 * URL in the field's metadata. Only the Data Center object field may query the server while
 * building, to find the object behind a default key.
 */
#include "app/core_widgets/fields/integrations/insight_field_builder.h"

#include "app/core_widgets/fields/functions/server_values.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/search/search_api_calls.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields::integrations {

Q_LOGGING_CATEGORY(lcAppFields, "orvane.app_fields")

namespace {

QString baseUrl()
{
    // Without a current account the base is empty, and the URLs built from it hold only the path.
    const auto account = network::CurrentAccount::get();
    return account ? account->baseUrl : QString();
}

AppFieldEditHtml htmlOf(const std::optional<FieldOrderEntry> &entry)
{
    AppFieldEditHtml html;
    // Empty HTML is stored as none, so the readers treat it like a missing entry.
    if (entry && entry->editHtml && !entry->editHtml->isEmpty())
        html.html = entry->editHtml;
    return html;
}

std::shared_ptr<const app_util::PrefillMap> orEmpty(std::shared_ptr<const app_util::PrefillMap> prefill)
{
    return prefill ? std::move(prefill) : std::make_shared<const app_util::PrefillMap>();
}

// The last object of a search answer whose "objectKey" is `key`.
std::optional<FieldItems> objectWithKey(const std::optional<json::JsonValue> &answer, const QString &key)
{
    if (!answer || !answer->node().isList())
        return std::nullopt;
    std::optional<json::JsonValue> found;
    for (const json::JsonValue &object : answer->node().items([](const json::Node &n) { return n.toValue(); })) {
        if (object.node().isObject() && object.node().optValue("objectKey") == json::JsonValue::fromText(key))
            found = object;
    }
    // A list without the key gives an empty result that is present, while an answer that is
    // missing or not a list gives none. The recipe can thus tell "searched and not found" from "no
    // usable answer".
    FieldItems out;
    if (found)
        out.append(FieldItem(*found));
    return out;
}

} // namespace

InsightField::InsightField(std::shared_ptr<const app_util::PrefillMap> prefill,
                           std::optional<FieldOrderEntry> fieldOrderEntry, InsightFieldContext context)
    : m_prefill(orEmpty(std::move(prefill))), m_html(htmlOf(fieldOrderEntry)), m_context(std::move(context))
{
}

QCoro::Task<std::optional<FieldModelPtr>> InsightField::getCustomFieldObject(SingleIssueField field, bool legacy) const
{
    const std::optional<QString> config = m_html.configNumber(u"data-fieldconfig"_s);
    if (!config || config->isEmpty())
        co_return std::nullopt;
    // The legacy flag wins over the HTML's own deprecated mark. For configuration 12 the path ends
    // in deprecated/12/objects when legacy is set, in reference/12/objects when only the HTML
    // carries the mark, and in default/12/objects otherwise.
    const QString segment = legacy ? u"deprecated"_s : (m_html.isDeprecated() ? u"reference"_s : u"default"_s);
    const QString url = baseUrl() + u"/rest/insight/1.0/customfield/"_s + segment + u'/' + *config + u"/objects"_s;
    std::optional<QStringList> references;
    if (const auto parent = m_html.parentReference())
        references = QStringList{*parent};

    ChoiceRecipe recipe;
    recipe.member = ChoiceMember::Insight;
    recipe.apiType = FieldApiTypeEnum::GetInsightDefaults;
    recipe.valueType = FieldValueTypeEnum::Insight;
    recipe.url = url;
    recipe.references = references;
    // A single choice returns before the search below, so it never waits for the server.
    if (!m_html.isMultiple())
        co_return selectType(field, *m_prefill, recipe);

    // The edit HTML gives only the key of the default object, so the object itself is looked up
    // with an empty query. A failed search is logged and leaves the answer unset, and the field is
    // still built.
    if (field.hasDefaultValue.value_or(false)) {
        const std::optional<QString> key = m_html.defaultObjectKey();
        std::optional<json::JsonValue> answer;
        try {
            json::ObjectWriter query;
            query.add("query", QString());
            const json::JsonValue body = std::move(query).build();
            const QString caller = u"InightField"_s;
            answer = co_await network::SearchApiCalls::searchInsightInBottomSheet(caller, url, body);
        } catch (const std::exception &e) {
            qCDebug(lcAppFields) << "default objects not found:" << e.what();
        }
        if (key && !key->isEmpty())
            recipe.foundDefaults = objectWithKey(answer, *key);
    }
    recipe.fieldConfigId = *config;
    co_return multiUserPickerType(field, *m_prefill, recipe);
}

std::optional<FieldModelPtr> InsightField::getRlabsCustomFieldObjectMulti(const SingleIssueField &field) const
{
    const std::optional<QString> config = m_html.configNumber(u"data-fieldconfig"_s);
    const std::optional<QString> parent = m_html.configNumber(u"data-parent-customfield"_s);
    // Both numbers must be present and not empty. With configuration 12 and parent 10300 the URL
    // ends in reference/12/objects and the reference is customfield_10300.
    if (!config || config->isEmpty() || !parent || parent->isEmpty())
        return std::nullopt;
    ChoiceRecipe recipe;
    recipe.member = ChoiceMember::InsightReference;
    recipe.apiType = FieldApiTypeEnum::GetInsightDefaults;
    recipe.valueType = FieldValueTypeEnum::Insight;
    recipe.url = baseUrl() + u"/rest/insight/1.0/customfield/reference/"_s + *config + u"/objects"_s;
    recipe.references = QStringList{u"customfield_"_s + *parent};
    recipe.fieldConfigId = *config;
    recipe.fieldType = FieldType::SelectField;
    return multiUserPickerType(field, *m_prefill, recipe);
}

// Unlike the Data Center builders this gives a model in every case. A field without an
// autocomplete URL gets an empty one, and the HTML decides only between single and multiple
// choice.
FieldModelPtr InsightField::getCloudInsight(const SingleIssueField &field) const
{
    ChoiceRecipe recipe;
    recipe.member = ChoiceMember::Insight;
    recipe.apiType = FieldApiTypeEnum::GetInsightCloud;
    recipe.valueType = FieldValueTypeEnum::Insight;
    recipe.url = field.autoCompleteUrl.value_or(QString());
    if (!m_html.isCloudMultiple())
        return selectType(field, *m_prefill, recipe);
    return multiUserPickerType(field, *m_prefill, recipe);
}

VlinksField::VlinksField(std::optional<FieldOrderEntry> fieldOrderEntry, bool multiple,
                         std::shared_ptr<const app_util::PrefillMap> prefill)
    : m_html(htmlOf(fieldOrderEntry)), m_multiple(multiple), m_prefill(orEmpty(std::move(prefill)))
{
}

std::optional<QString> VlinksField::getVlinkConfigId() const
{
    return m_html.configNumber(u"data-config"_s);
}

std::optional<FieldModelPtr> VlinksField::getVlinksFieldObject(const SingleIssueField &field) const
{
    const std::optional<QString> config = getVlinkConfigId();
    if (!config || config->isEmpty())
        return std::nullopt;
    ChoiceRecipe recipe;
    recipe.member = ChoiceMember::Vlinks;
    recipe.apiType = FieldApiTypeEnum::VLinksAPI;
    recipe.valueType = FieldValueTypeEnum::VLinkValue;
    recipe.url = baseUrl() + u"/rest/vene/1.0/vLinks/availableIssues/"_s + *config;
    // Single or multiple comes from the constructor's flag here and not from the HTML. Only the
    // multiple recipe also carries the configuration number on its own, besides its place in the
    // URL.
    if (m_multiple) {
        recipe.fieldConfigId = *config;
        return multiUserPickerType(field, *m_prefill, recipe);
    }
    return selectType(field, *m_prefill, recipe);
}

} // namespace orvane::fields::integrations

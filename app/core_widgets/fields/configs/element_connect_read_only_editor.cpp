#include "app/core_widgets/fields/configs/element_connect_read_only_editor.h"

#include "app/app_localization/app_localization.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/seach_bottom_sheet/sources/app_field_sources.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

QString translated(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

const QString kWrmKey = u"jira.webresources:almond,customerportal,servicedesk.portal,"
                        "com.atlassian.analytics.analytics-client:js-events"_s;

} // namespace

ElementConnectReadOnlyEditor::ElementConnectReadOnlyEditor(QObject *parent) : QObject(parent) {}

void ElementConnectReadOnlyEditor::setModel(FieldModelHandle *handle)
{
    if (handle == m_handle)
        return;
    m_handle = handle;
    m_model = handle ? std::dynamic_pointer_cast<ElementConnectReadOnlyModel>(handle->model()) : nullptr;
    emit modelChanged();
    start();
}

void ElementConnectReadOnlyEditor::setScope(FieldFormScope *scope)
{
    if (scope == m_scope)
        return;
    QObject::disconnect(m_updates);
    m_scope = scope;
    // Each time the form takes a changed field it shows its rows anew, and a
    // field with parents asks again with the parents' values at that moment.
    if (m_scope)
        m_updates = connect(m_scope, &FieldFormScope::formUpdated, this, [this](ScreensEnum screen) {
            if (m_started && m_model && m_model->screensType() == screen)
                refetch();
        });
    emit modelChanged();
    start();
}

void ElementConnectReadOnlyEditor::start()
{
    if (m_started || !m_model || !m_model->hasParentFields || !m_scope)
        return;
    m_started = true;
    refetch();
}

void ElementConnectReadOnlyEditor::refetch()
{
    if (!m_model || !m_model->hasParentFields || !m_scope)
        return;
    m_loading = true;
    const SearchFormValues form = SearchFormValues::of(m_scope, m_model->screensType());
    runDetached(fetch(parentsBody(*m_model, form), ++m_generation), u"read-only Elements Connect display"_s);
    emit changed();
}

QCoro::Task<> ElementConnectReadOnlyEditor::fetch(json::JsonValue body, quint64 generation)
{
    auto self = guard(this);
    const std::shared_ptr<ElementConnectReadOnlyModel> model = m_model;
    const QString caller = u"ElementConnectReadOnlyConfig"_s;
    const json::JsonValue answer = co_await app_fields::getOptionsOrEmpty(body, caller);
    if (!self || generation != m_generation)
        co_return;
    std::optional<QString> display;
    if (answer.node().isObject()) {
        const auto member = answer.node().optValue("readonlyDisplay");
        if (member && member->node().isText())
            display = member->node().toText();
    }
    m_display = display.value_or(QString());
    if (display)
        m_html = holdsHtmlTag(*display);
    if (model)
        model->setServerValue(json::JsonValue::fromText(m_display));
    m_loading = false;
    emit changed();
}

bool ElementConnectReadOnlyEditor::isHtml() const
{
    if (!m_model)
        return false;
    return m_model->hasParentFields ? m_html : m_model->isHtml;
}

QString ElementConnectReadOnlyEditor::text() const
{
    if (!m_model)
        return QString();
    if (!m_model->hasParentFields)
        return m_model->readonlyDisplay.value_or(QString());
    return m_display.isEmpty() ? translated(u"noDataSelected"_s, u"No data selected"_s) : m_display;
}

QString ElementConnectReadOnlyEditor::previewText() const
{
    if (m_model && !m_model->hasParentFields)
        return u"Click to preview Data"_s;
    return translated(u"clickToPreview"_s, u"Click to preview"_s);
}

QString ElementConnectReadOnlyEditor::viewText() const
{
    if (m_model && !m_model->hasParentFields)
        return u"View"_s;
    return translated(u"view"_s, u"View"_s);
}

void ElementConnectReadOnlyEditor::openPreview()
{
    if (!m_model)
        return;
    const QString display = m_model->hasParentFields ? m_display : m_model->readonlyDisplay.value_or(QString());
    const auto account = network::CurrentAccount::get();
    const QString base = account ? account->baseUrl + u'/' : QString();
    QVariantMap properties{{u"title"_s, m_model->labelText().value_or(u"Read Only"_s)},
                           {u"html"_s, htmlDocument(display)},
                           {u"baseUrl"_s, QUrl(base)}};
    AppNavigator::instance()->pushRoute(
        QUrl(u"qrc:/Orvane/core_widgets/fields/configs/ElementConnectReadOnlyPreview.qml"_s), properties);
}

QString ElementConnectReadOnlyEditor::htmlDocument(const QString &readonlyDisplay)
{
    const QString head =
        u"<html><head>"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=0.86, maximum-scale=3.0, minimum-scale=0.86\">"
        "<meta charset=\"UTF-8\">"
        "<link type=\"text/css\" rel=\"stylesheet\" href=\"/s/371820cb1ceb17720bfcac1723d294af-CDN/uv47yn/805001/"
        "bad67130f2ceadf08fa6b62850653b7d/a8e27e782a958de0baecbea68a6aa105/_/download/contextbatch/css/"_s
        + kWrmKey + u"/batch.css\" data-wrm-key=\""_s + kWrmKey
        + u"\" data-wrm-batch-type=\"context\" media=\"all\">"
          "<script type=\"text/javascript\" src=\"/s/09517834b4b940276d38a240e2a31a98-CDN/uv47yn/805001/"
          "bad67130f2ceadf08fa6b62850653b7d/a8e27e782a958de0baecbea68a6aa105/_/download/contextbatch/js/"_s
        + kWrmKey + u"/batch.js?locale=en-US\" data-wrm-key=\""_s + kWrmKey
        + u"\" data-wrm-batch-type=\"context\" data-initially-rendered></script>"
          "<script type=\"text/javascript\" src=\"/s/efa7d6b187af06014278efbb21c661e2-CDN/uv47yn/805001/"
          "bad67130f2ceadf08fa6b62850653b7d/4.1.5/_/download/resources/com.atlassian.plugins.atlassian-chaperone:"
          "hotspot-tour/hotspot-tour.js?batch=false&amp;locale=en-US\" data-wrm-key=\"com.atlassian.plugins."
          "atlassian-chaperone:hotspot-tour\" data-wrm-batch-type=\"resource\" data-initially-rendered></script>"
          "<link rel=\"shortcut icon\" href=\"/s/uv47yn/805001/bad67130f2ceadf08fa6b62850653b7d/_/"
          "jira-favicon-scaled.png\">"
          "</link></link></meta></meta></head>"_s;
    return head + u"<body><div class=\"read-only-component\" style=\"width: 100%;\">"_s + readonlyDisplay
           + u"</div></body></html>"_s;
}

QStringList ElementConnectReadOnlyEditor::parentValues(const ServerValue &value)
{
    QStringList out;
    if (!value)
        return out;
    auto mapText = [](const json::Node &n) {
        for (const std::string_view key : {"name", "id", "key"}) {
            if (const auto member = n.optValue(key))
                return textForm(*member).value_or(QString());
        }
        return QString();
    };
    const json::Node node = value->node();
    if (node.isObject()) {
        if (node.size() > 0)
            out << mapText(node);
    } else if (node.isList()) {
        for (const json::JsonValue &e : node.items([](const json::Node &n) { return n.toValue(); })) {
            if (e.node().isText())
                out << e.node().toText();
            else if (e.node().isObject())
                out << mapText(e.node());
        }
    }
    return out;
}

json::JsonValue ElementConnectReadOnlyEditor::parentsBody(const ElementConnectReadOnlyModel &model,
                                                          const SearchFormValues &form)
{
    json::ObjectWriter formData;
    for (const QString &parent : model.directParentIds) {
        for (const FieldModelPtr &field : form.fieldList) {
            if (!field || field->fieldId() != parent)
                continue;
            const QStringList values = parentValues(field->getServerValue());
            if (!values.isEmpty()) {
                json::ArrayWriter texts;
                for (const QString &v : values)
                    texts.push(app_fields::inputValuesText(v));
                formData.add(parent.toStdString(), std::move(texts));
            }
            break;
        }
    }
    json::ObjectWriter context;
    context.add("issueCreateProjectId", form.projectId.value_or(u"null"_s))
        .add("issueCreateIssueTypeId", form.issueTypeId.value_or(u"null"_s))
        .add("issueKeyOrId", QString());
    json::ObjectWriter body;
    body.add("customFieldId", model.fieldId())
        .add("userInput", QString())
        .add("view", "EDIT")
        .add("fieldContext", std::move(context))
        .add("formData", std::move(formData))
        .add("startIndex", 0);
    return std::move(body).build();
}

} // namespace orvane::fields

#include "moc_element_connect_read_only_editor.cpp"

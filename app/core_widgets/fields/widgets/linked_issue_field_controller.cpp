#include "app/core_widgets/fields/widgets/linked_issue_field_controller.h"

#include "app/core_widgets/fields/functions/server_values.h"

namespace orvane::fields {

struct LinkedIssueFieldController::State {
    std::weak_ptr<LinkedIssueFieldModel> model;
    QString issueKey;
    QPointer<FieldFormScope> scope;

    QString key() const
    {
        if (!issueKey.isEmpty())
            return issueKey;
        const auto m = model.lock();
        if (!scope || !m || !m->screensType())
            return QString();
        const FieldForm *form = scope->form(*m->screensType());
        return form ? form->issueKey().value_or(QString()) : QString();
    }

    void rebuild()
    {
        if (const auto m = model.lock())
            setServerValue(*m, key());
    }
};

LinkedIssueFieldController::LinkedIssueFieldController(QObject *parent) : QObject(parent) {}

LinkedIssueFieldController::~LinkedIssueFieldController() = default;

void LinkedIssueFieldController::setServerValue(LinkedIssueFieldModel &model, const QString &issueKey)
{
    const ServerValue issues = model.issuesModel ? model.issuesModel->getServerValue() : std::nullopt;
    const ServerValue linkType = model.linkTypeModel ? model.linkTypeModel->getServerValue() : std::nullopt;
    const bool noIssueYet = !issues || textForm(*issues) == QStringLiteral("{}");
    const auto typeId = linkType && linkType->node().isObject() ? linkType->node().optValue("id") : std::nullopt;
    // Without a link type (the site gave none) there is nothing to link with.
    if (noIssueYet || !typeId || typeId->node().isNull()) {
        model.setServerValue(json::ObjectWriter().build());
        return;
    }
    const auto inward = linkType->node().optValue("inward");
    json::ObjectWriter value;
    value.add("id", *typeId);
    value.add("inward", inward ? *inward : json::JsonValue::fromFlag(false));
    value.add("issues", *issues);
    value.add("issueKey", issueKey);
    model.setServerValue(std::move(value).build());
}

void LinkedIssueFieldController::setModel(FieldModelHandle *handle)
{
    if (handle == m_handle)
        return;
    m_handle = handle;
    FieldModelHandle *oldType = m_linkTypeRow;
    FieldModelHandle *oldIssues = m_issuesRow;
    m_linkTypeRow = nullptr;
    m_issuesRow = nullptr;
    m_state.reset();
    auto model = handle ? std::dynamic_pointer_cast<LinkedIssueFieldModel>(handle->model()) : nullptr;
    if (model && model->linkTypeModel && model->issuesModel) {
        auto state = std::make_shared<State>();
        state->model = model;
        state->issueKey = m_issueKey;
        state->scope = m_scope;
        m_state = state;
        // A create form opened to create a linked issue starts with a complete link.
        if (model->linkedIssueKey)
            state->rebuild();
        std::weak_ptr<State> weak = state;
        model->linkTypeModel->onSetServerValue = [weak](const ServerValue &) {
            if (auto s = weak.lock())
                s->rebuild();
        };
        model->issuesModel->onSelectionChanged = [weak](const FieldItems &) {
            if (auto s = weak.lock())
                s->rebuild();
        };
        model->linkTypeModel->setScreensType(model->screensType());
        model->issuesModel->setScreensType(model->screensType());
        m_linkTypeRow = new FieldModelHandle(model->linkTypeModel, this);
        m_issuesRow = new FieldModelHandle(model->issuesModel, this);
    }
    emit modelChanged();
    emit rowsChanged();
    if (oldType)
        oldType->deleteLater();
    if (oldIssues)
        oldIssues->deleteLater();
}

QString LinkedIssueFieldController::issueKey() const
{
    return m_state ? m_state->key() : m_issueKey;
}

void LinkedIssueFieldController::setIssueKey(const QString &key)
{
    if (key == m_issueKey)
        return;
    m_issueKey = key;
    if (m_state)
        m_state->issueKey = key;
    emit modelChanged();
}

void LinkedIssueFieldController::setScope(FieldFormScope *scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    if (m_state)
        m_state->scope = scope;
    emit modelChanged();
}

} // namespace orvane::fields

#include "moc_linked_issue_field_controller.cpp"

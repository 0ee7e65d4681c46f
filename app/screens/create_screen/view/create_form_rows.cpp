#include "app/screens/create_screen/view/create_form_rows.h"

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/screens/create_screen/view/create_screen_controller.h"
#include "app/screens/create_screen/widgets/field_row_resolver.h"
#include "app/screens/transition_screen/bloc/issue_form_changes.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::create_screen {

CreateFormRows::CreateFormRows(QObject *parent) : FormRowsModel(parent) {}

CreateFormRows::~CreateFormRows() = default;

void CreateFormRows::setController(CreateScreenController *controller)
{
    if (controller == m_controller)
        return;
    QObject::disconnect(m_follow);
    m_controller = controller;
    if (controller)
        m_follow = connect(controller, &CreateScreenController::built, this, &CreateFormRows::rebuild);
    Q_EMIT controllerChanged();
    rebuild();
}

QList<CreateFormRows::Row> CreateFormRows::collect() const
{
    QList<Row> rows;
    CreateScreenBloc *bloc = m_controller ? m_controller->bloc() : nullptr;
    if (!bloc)
        return rows;
    const auto *state = std::get_if<CreateScreenLoaded>(&bloc->state());
    if (!state)
        return rows;
    const bool tabbed = m_tabIndex >= 0;

    // The selectors: all of them without tabs, on the first tab only with.
    if (!tabbed || m_tabIndex == 0) {
        for (qsizetype r = 0; r < state->firstSection.size(); ++r) {
            const auto &selector = state->firstSection.at(r);
            if (!selector)
                continue;
            selector->setScreensType(ScreensEnum::CreateScreen);
            Row row = editorRow(selector, int(-(r + 1)), u"selector:"_s + QString::number(r), tabbed);
            row.fresh = true;
            if (bloc->isServiceDeskProject() && r == 2) {
                row.kind = u"requestType"_s;
                row.index = -3;
                row.hasValue = !issue_forms::rules::isEmpty(selector->getServerValue());
            } else {
                row.kind = u"selector"_s;
            }
            rows << row;
        }
    }

    const fields::FieldModelList &fields = state->fieldsSection;
    if (!tabbed) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            FieldRowResolver::prepareCreateRow(*fields.at(i), state->fieldOrder, state->useRequestTypeFields);
            rows << editorRow(fields.at(i), int(i), u"field:"_s + fields.at(i)->fieldId(), tabbed);
        }
        return rows;
    }

    // The linked-issue editor on every tab when the order leaves the issue links out.
    if (m_controller->linkedIssueGiven() && state->fieldOrder) {
        bool orderHasLinks = false;
        for (const auto &f : state->fieldOrder->fields.value_or(QList<responses::create_field_order_response::Fields>{}))
            orderHasLinks = orderHasLinks || f.id == u"issuelinks"_s;
        if (!orderHasLinks) {
            for (qsizetype i = 0; i < fields.size(); ++i) {
                if (fields.at(i)->fieldId() == u"issuelinks"_s) {
                    FieldRowResolver::prepareCreateRow(*fields.at(i), state->fieldOrder, state->useRequestTypeFields);
                    rows << editorRow(fields.at(i), int(i), u"links"_s, tabbed);
                    break;
                }
            }
        }
    }

    const auto &tabs = bloc->sortedTabs();
    const qsizetype count =
        m_tabIndex < tabs.size() ? tabs.at(m_tabIndex).fields.value_or(QList<responses::create_field_order_response::SortedFields>{}).size() : 0;
    for (qsizetype r = 0; r < count; ++r) {
        const int at = state->fieldOrder ? FieldRowResolver::tabRowModel(*state->fieldOrder, m_tabIndex, int(r), fields) : -1;
        const QString key = u"tab:"_s + QString::number(r);
        if (at < 0) {
            rows << emptyRow(key);
            continue;
        }
        FieldRowResolver::prepareCreateRow(*fields.at(at), state->fieldOrder, state->useRequestTypeFields);
        rows << editorRow(fields.at(at), at, key, tabbed);
    }
    return rows;
}

void CreateFormRows::rebuild()
{
    CreateScreenBloc *bloc = m_controller ? m_controller->bloc() : nullptr;
    followScope(bloc ? bloc->formScope() : nullptr);
    takeRows(collect(), HasValueRole);
}

QVariant CreateFormRows::editorPropertiesOf(const Row &row) const
{
    CreateScreenBloc *bloc = m_controller ? m_controller->bloc() : nullptr;
    return editorProperties(row, bloc ? bloc->formScope() : nullptr);
}

QHash<int, QByteArray> CreateFormRows::roleNames() const
{
    return {{RowKindRole, "rowKind"},       {EditorUrlRole, "editorUrl"}, {EditorPropertiesRole, "editorProperties"},
            {RowKeyRole, "rowKey"},         {HasValueRole, "hasValue"},   {FieldIdRole, "fieldId"},
            {IndexRole, "editorIndex"},     {FieldErrorRole, "fieldError"}};
}

} // namespace orvane::create_screen

#include "moc_create_form_rows.cpp"

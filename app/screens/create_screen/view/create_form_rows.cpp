#include "app/screens/create_screen/view/create_form_rows.h"

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/screens/create_screen/view/create_screen_controller.h"
#include "app/screens/create_screen/widgets/field_row_resolver.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::create_screen {

namespace {

bool holdsValue(const fields::ServerValue &value)
{
    if (!value || value->isNull())
        return false;
    const json::Node n = value->node();
    if (n.isText())
        return !n.toText().isEmpty();
    if (n.isObject() || n.isList())
        return n.size() > 0;
    return true;
}

} // namespace

CreateFormRows::CreateFormRows(QObject *parent) : QAbstractListModel(parent) {}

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

void CreateFormRows::setTabIndex(int tabIndex)
{
    if (tabIndex == m_tabIndex)
        return;
    m_tabIndex = tabIndex;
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
    const auto editorRow = [&](const fields::FieldModelPtr &model, int index, const QString &key) {
        Row row;
        row.key = key;
        row.index = index;
        row.model = model;
        const auto editor = FieldRowResolver::editorFor(model.get());
        if (!editor) {
            row.kind = u"empty"_s;
            return row;
        }
        row.kind = u"field"_s;
        row.editor = editor->view;
        row.modelProperty = editor->modelProperty;
        row.indexProperty = editor->indexProperty;
        row.scopeProperty = editor->scopeProperty;
        row.fresh = FieldRowResolver::freshOnBuild(*editor, tabbed);
        return row;
    };

    // The selectors: all of them without tabs, on the first tab only with.
    if (!tabbed || m_tabIndex == 0) {
        for (qsizetype r = 0; r < state->firstSection.size(); ++r) {
            const auto &selector = state->firstSection.at(r);
            if (!selector)
                continue;
            selector->setScreensType(ScreensEnum::CreateScreen);
            Row row = editorRow(selector, int(-(r + 1)), u"selector:"_s + QString::number(r));
            row.fresh = true;
            if (bloc->isServiceDeskProject() && r == 2) {
                row.kind = u"requestType"_s;
                row.index = -3;
                row.hasValue = holdsValue(selector->getServerValue());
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
            rows << editorRow(fields.at(i), int(i), u"field:"_s + fields.at(i)->fieldId());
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
                    rows << editorRow(fields.at(i), int(i), u"links"_s);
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
        if (at < 0) {
            Row row;
            row.kind = u"empty"_s;
            row.key = u"tab:"_s + QString::number(r);
            rows << row;
            continue;
        }
        FieldRowResolver::prepareCreateRow(*fields.at(at), state->fieldOrder, state->useRequestTypeFields);
        rows << editorRow(fields.at(at), at, u"tab:"_s + QString::number(r));
    }
    return rows;
}

void CreateFormRows::rebuild()
{
    QList<Row> fresh = collect();
    bool sameShape = fresh.size() == m_rows.size();
    for (qsizetype i = 0; sameShape && i < fresh.size(); ++i)
        sameShape = fresh.at(i).key == m_rows.at(i).key && fresh.at(i).kind == m_rows.at(i).kind &&
                    fresh.at(i).editor == m_rows.at(i).editor;
    if (!sameShape) {
        beginResetModel();
        for (const Row &row : std::as_const(m_rows))
            if (row.handle)
                row.handle->deleteLater();
        m_rows = fresh;
        for (Row &row : m_rows)
            if (row.model && row.kind != u"empty"_s)
                row.handle = handleFor(row.model);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        Row &row = m_rows[i];
        const Row &next = fresh.at(i);
        const bool replaced = row.model != next.model || row.index != next.index;
        const bool valueShown = row.hasValue != next.hasValue;
        row.index = next.index;
        row.hasValue = next.hasValue;
        row.fresh = next.fresh;
        if (row.kind == u"empty"_s) {
            row.model = next.model;
            continue;
        }
        if (replaced || next.fresh) {
            // A replaced model, or an editor made anew from its model at each build.
            if (row.handle)
                row.handle->deleteLater();
            row.model = next.model;
            row.handle = handleFor(row.model);
            const QModelIndex at = index(int(i));
            Q_EMIT dataChanged(at, at);
        } else {
            if (row.handle)
                row.handle->refresh();
            if (valueShown) {
                const QModelIndex at = index(int(i));
                Q_EMIT dataChanged(at, at, {HasValueRole});
            }
        }
    }
}

fields::FieldModelHandle *CreateFormRows::handleFor(const fields::FieldModelPtr &model)
{
    return model ? new fields::FieldModelHandle(model, this) : nullptr;
}

int CreateFormRows::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant CreateFormRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case RowKindRole:
        return row.kind;
    case EditorUrlRole:
        return row.editor;
    case EditorPropertiesRole: {
        if (row.kind == u"empty"_s)
            return QVariantMap();
        FieldRowResolver::Editor editor{row.editor, row.modelProperty, row.indexProperty, row.scopeProperty};
        CreateScreenBloc *bloc = m_controller ? m_controller->bloc() : nullptr;
        return FieldRowResolver::editorProperties(editor, row.handle, row.index, bloc ? bloc->formScope() : nullptr);
    }
    case RowKeyRole:
        return row.key;
    case HasValueRole:
        return row.hasValue;
    case FieldIdRole:
        return row.model ? row.model->fieldId() : QString();
    case IndexRole:
        return row.index;
    default:
        return {};
    }
}

QHash<int, QByteArray> CreateFormRows::roleNames() const
{
    return {{RowKindRole, "rowKind"},       {EditorUrlRole, "editorUrl"}, {EditorPropertiesRole, "editorProperties"},
            {RowKeyRole, "rowKey"},         {HasValueRole, "hasValue"},   {FieldIdRole, "fieldId"},
            {IndexRole, "editorIndex"}};
}

} // namespace orvane::create_screen

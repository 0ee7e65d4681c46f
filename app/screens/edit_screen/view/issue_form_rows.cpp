#include "app/screens/edit_screen/view/issue_form_rows.h"

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/screens/create_screen/widgets/field_row_resolver.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_forms {

using create_screen::FieldRowResolver;

IssueFormRows::IssueFormRows(QObject *parent) : FormRowsModel(parent) {}

IssueFormRows::~IssueFormRows() = default;

IssueFormSource *IssueFormRows::source() const { return dynamic_cast<IssueFormSource *>(m_controller.data()); }

void IssueFormRows::setController(QObject *controller)
{
    if (controller == m_controller)
        return;
    QObject::disconnect(m_follow);
    m_controller = controller;
    if (controller && dynamic_cast<IssueFormSource *>(controller))
        m_follow = connect(controller, SIGNAL(built()), this, SLOT(rebuild()));
    Q_EMIT controllerChanged();
    rebuild();
}

QList<IssueFormRows::Row> IssueFormRows::collect() const
{
    QList<Row> rows;
    IssueFormSource *src = source();
    if (!src)
        return rows;
    const fields::FieldModelList fields = src->formFields();
    const auto order = src->formFieldOrder();
    const ScreensEnum screen = src->formScreen();
    const bool tabbed = m_tabIndex >= 0;
    const auto rowOf = [&](const fields::FieldModelPtr &model, int index, const QString &key) {
        model->setScreensType(screen);
        return editorRow(model, index, key, tabbed);
    };
    if (!tabbed) {
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields.at(i))
                rows << rowOf(fields.at(i), int(i), u"field:"_s + fields.at(i)->fieldId());
        return rows;
    }
    if (!order || !order->sortedTabs || m_tabIndex >= order->sortedTabs->size())
        return rows;
    const qsizetype count = order->sortedTabs->at(m_tabIndex)
                                .fields.value_or(QList<responses::create_field_order_response::SortedFields>{})
                                .size();
    for (qsizetype r = 0; r < count; ++r) {
        const int at = FieldRowResolver::tabRowModel(*order, m_tabIndex, int(r), fields);
        const QString key = u"tab:"_s + QString::number(r);
        rows << (at < 0 ? emptyRow(key) : rowOf(fields.at(at), at, key));
    }
    return rows;
}

void IssueFormRows::rebuild()
{
    IssueFormSource *src = source();
    followScope(src ? src->formScope() : nullptr);
    takeRows(collect(), -1);
}

QVariant IssueFormRows::editorPropertiesOf(const Row &row) const
{
    if (row.kind == u"empty"_s)
        return QVariantMap();
    IssueFormSource *src = source();
    QVariantMap props = editorProperties(row, src ? src->formScope() : nullptr);
    // The linked-issue editor links to the issue of the form.
    if (row.editor.path().endsWith(u"/LinkedIssueField.qml"_s) && src)
        props.insert(u"issueKey"_s, src->formIssueKey());
    // The rich-text editor picks its toolbar by the form's project type.
    if (row.editor.path().endsWith(u"/MarkdownBaseWidget.qml"_s) && src)
        props.insert(u"projectType"_s, src->formProjectTypeKey());
    return props;
}

QHash<int, QByteArray> IssueFormRows::roleNames() const
{
    return {{RowKindRole, "rowKind"}, {EditorUrlRole, "editorUrl"}, {EditorPropertiesRole, "editorProperties"},
            {RowKeyRole, "rowKey"},   {FieldIdRole, "fieldId"},     {IndexRole, "editorIndex"},
            {FieldErrorRole, "fieldError"}};
}

} // namespace orvane::issue_forms

#include "moc_issue_form_rows.cpp"

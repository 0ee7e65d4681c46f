#pragma once

// The sections of the Details tab as a list model. A load replaces the whole
// list; a change replaces one row in place and signals that row, so the view
// sees it even when the bloc's state compares equal.

#include "app/screens/issue_details_screen/bloc/issue_details_screen_state.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace orvane::issue_details {

class IssueSectionsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the sections belong to an IssueDetailsScreenBloc")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        ViewNameRole = Qt::UserRole,
        ViewUrlRole,
        KindRole,
        FieldIdRole,
        FieldRole,
        LoadingRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<IssueFieldsWidget> &sections() const { return m_sections; }
    void reset(QList<IssueFieldsWidget> sections);
    void replace(qsizetype row, IssueFieldsWidget section);
    // The row whose field is busy (none: no row).
    void setFieldLoading(const std::optional<InstanceField> &field);

    // A field as QML reads it: id, name, schema (type, items, custom,
    // customId, system), value and renderedValue (undefined when absent).
    static QVariantMap fieldMap(const InstanceField &field);

Q_SIGNALS:
    void countChanged();

private:
    QList<IssueFieldsWidget> m_sections;
    std::optional<InstanceField> m_fieldLoading;
};

} // namespace orvane::issue_details

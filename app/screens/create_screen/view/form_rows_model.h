#pragma once

// What the create form's rows and the edit and transition forms' rows share:
// a row per editor (or an empty row), each naming its editor and the index the
// editor posts with, and the update that keeps the rows in place when a build
// keeps their keys, kinds and editors, so the editors, the focus and the
// scroll position stay.

#include "app/core_widgets/fields/models/main_fields_interface.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace orvane::fields {
class FieldModelHandle;
class FieldFormScope;
} // namespace orvane::fields

namespace orvane::create_screen {

class FormRowsModel : public QAbstractListModel
{
    Q_OBJECT
    // The tab's position, or -1 for a form without tabs.
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY controllerChanged)

public:
    // The roles of both forms' rows; only the create form's rows name
    // hasValue (its request-type selector's value).
    enum Role {
        RowKindRole = Qt::UserRole + 1, // "selector", "requestType", "field", "empty"
        EditorUrlRole,
        EditorPropertiesRole,
        RowKeyRole,
        HasValueRole, // the request-type selector holds a value
        FieldIdRole,
        IndexRole, // the index the editor posts with
        FieldErrorRole, // the site's text about the row's field, shown under it
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    int tabIndex() const { return m_tabIndex; }
    // A new tab is told with controllerChanged, and the rows are built again.
    void setTabIndex(int tabIndex);

    // Reads the form's state again.
    virtual void rebuild() = 0;

Q_SIGNALS:
    // The page's controller or the tab changed.
    void controllerChanged();
    // The site refused fields; `row` holds the first of them in this body.
    void fieldErrorRowShown(int row);

protected:
    struct Row {
        QString kind;
        fields::FieldModelPtr model;
        QUrl editor;
        QString modelProperty, indexProperty, scopeProperty;
        int index = 0;
        bool fresh = false;
        bool hasValue = false; // the create form's request-type selector holds a value
        QPointer<fields::FieldModelHandle> handle;
        QString key;
    };

    // The row of `model`'s editor: an empty row when no editor shows it.
    static Row editorRow(const fields::FieldModelPtr &model, int index, const QString &key, bool tabbed);
    static Row emptyRow(const QString &key);

    // Takes `fresh` as the rows. With the same keys, kinds and editors each
    // row is updated in place: a replaced model or an editor made anew at each
    // build gets a new handle, any other row refreshes its handle, and a row
    // whose `hasValue` alone changed tells `hasValueRole`. Otherwise the
    // model resets.
    void takeRows(QList<Row> fresh, int hasValueRole);

    // The properties a row's editor is made with (none for an empty row).
    QVariantMap editorProperties(const Row &row, fields::FieldFormScope *scope) const;
    // What the editor-properties role gives for the row: each form adds its own.
    virtual QVariant editorPropertiesOf(const Row &row) const = 0;

    // Follows the field errors of the form's scope (rebuilds call it).
    void followScope(fields::FieldFormScope *scope);

    QList<Row> m_rows;
    int m_tabIndex = -1;

private:
    QPointer<fields::FieldFormScope> m_errorScope;
    QList<QMetaObject::Connection> m_errorFollow;
    fields::FieldModelHandle *handleFor(const fields::FieldModelPtr &model);
};

} // namespace orvane::create_screen

#pragma once

// The rows of one body of the create form: without tabs the selectors and
// then every field; on a tab the selectors (first tab only), the linked-issue
// row when the quick-create order leaves the issue links out, and the tab's
// fields in the quick-create order. Each row names its editor view and what
// the editor is given. A build that keeps the rows updates them in place, so
// the editors, the focus and the scroll position stay.

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/screens/create_screen/view/form_rows_model.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("app/screens/create_screen/view/create_screen_controller.h")

namespace orvane::fields {
class FieldModelHandle;
}

namespace orvane::create_screen {

class CreateScreenController;

class CreateFormRows : public FormRowsModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::create_screen::CreateScreenController *controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    // The tab's position, or -1 for a form without tabs.
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY controllerChanged)

public:
    enum Role {
        RowKindRole = Qt::UserRole + 1, // "selector", "requestType", "field", "empty"
        EditorUrlRole,
        EditorPropertiesRole,
        RowKeyRole,
        HasValueRole, // the request-type selector holds a value
        FieldIdRole,
        IndexRole, // the index the editor posts with
    };

    explicit CreateFormRows(QObject *parent = nullptr);
    ~CreateFormRows() override;

    CreateScreenController *controller() const { return m_controller; }
    void setController(CreateScreenController *controller);
    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int tabIndex);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Reads the bloc's state again.
    Q_INVOKABLE void rebuild();

Q_SIGNALS:
    void controllerChanged();

private:
    QList<Row> collect() const;

    QPointer<CreateScreenController> m_controller;
    int m_tabIndex = -1;
    QMetaObject::Connection m_follow;
};

} // namespace orvane::create_screen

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

public:
    explicit CreateFormRows(QObject *parent = nullptr);
    ~CreateFormRows() override;

    CreateScreenController *controller() const { return m_controller; }
    void setController(CreateScreenController *controller);

    QHash<int, QByteArray> roleNames() const override;

    // Reads the bloc's state again.
    Q_INVOKABLE void rebuild() override;

private:
    QList<Row> collect() const;
    QVariant editorPropertiesOf(const Row &row) const override;

    QPointer<CreateScreenController> m_controller;
    QMetaObject::Connection m_follow;
};

} // namespace orvane::create_screen

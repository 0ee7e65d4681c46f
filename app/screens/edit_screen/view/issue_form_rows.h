#pragma once

// The rows of one body of the edit or transition form: without tabs every
// field model in order; on a tab the fields the quick-edit form lists for it,
// each row showing the model with that field id (an empty row when the form
// has none). Each row names its editor from the shared editor table and the
// index the editor posts with: the model's position in the form's list. A
// build that keeps the rows updates them in place, so the editors, the focus
// and the scroll position stay.

#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/enum/screens_enum.h"
#include "app/network/responses/create_field_order_response.h"
#include "app/screens/create_screen/view/form_rows_model.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::fields {
class FieldModelHandle;
class FieldFormScope;
} // namespace orvane::fields

namespace orvane::issue_forms {

// What a form's page tells its rows; the page's controller answers it and
// signals `built()` after each state.
class IssueFormSource
{
public:
    virtual ~IssueFormSource() = default;
    // The models shown; empty while the form is not shown.
    virtual fields::FieldModelList formFields() const = 0;
    virtual std::optional<responses::create_field_order_response::ScreenFieldOrderResponse> formFieldOrder() const = 0;
    virtual ScreensEnum formScreen() const = 0;
    virtual fields::FieldFormScope *formScope() const = 0;
    virtual QString formIssueKey() const = 0;
    // The project type whose toolbar the rich-text editors show; empty: the
    // toolbar for descriptions.
    virtual QString formProjectTypeKey() const { return {}; }
};

class IssueFormRows : public create_screen::FormRowsModel
{
    Q_OBJECT
    QML_ELEMENT
    // The page's controller (an IssueFormSource with a built() signal).
    Q_PROPERTY(QObject *controller READ controller WRITE setController NOTIFY controllerChanged)

public:
    explicit IssueFormRows(QObject *parent = nullptr);
    ~IssueFormRows() override;

    QObject *controller() const { return m_controller; }
    void setController(QObject *controller);

    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void rebuild() override;

private:
    QList<Row> collect() const;
    QVariant editorPropertiesOf(const Row &row) const override;
    IssueFormSource *source() const;

    QPointer<QObject> m_controller;
    QMetaObject::Connection m_follow;
};

} // namespace orvane::issue_forms

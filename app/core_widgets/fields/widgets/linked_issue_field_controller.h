#pragma once

// What the linked-issues editor does: it shows the link-type row above the
// issues row and joins their two values into the field's value, {"id",
// "inward", "issues", "issueKey"}, rebuilt at every pick of a link type and
// every change of the chosen issues. It posts nothing: the form reads the
// value when it submits and creates one link per issue.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/linked_issue_field_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::fields {

class LinkedIssueFieldController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(orvane::fields::FieldModelHandle *model READ model WRITE setModel NOTIFY modelChanged)
    // The key of the issue the form edits or transitions; empty on the create
    // form. Left empty, the form in `scope` tells it.
    Q_PROPERTY(QString issueKey READ issueKey WRITE setIssueKey NOTIFY modelChanged)
    Q_PROPERTY(orvane::fields::FieldFormScope *scope READ scope WRITE setScope NOTIFY modelChanged)
    Q_PROPERTY(orvane::fields::FieldModelHandle *linkTypeRow READ linkTypeRow NOTIFY rowsChanged)
    Q_PROPERTY(orvane::fields::FieldModelHandle *issuesRow READ issuesRow NOTIFY rowsChanged)

public:
    explicit LinkedIssueFieldController(QObject *parent = nullptr);
    ~LinkedIssueFieldController() override;

    FieldModelHandle *model() const { return m_handle; }
    void setModel(FieldModelHandle *handle);
    QString issueKey() const;
    void setIssueKey(const QString &key);
    FieldFormScope *scope() const { return m_scope; }
    void setScope(FieldFormScope *scope);
    FieldModelHandle *linkTypeRow() const { return m_linkTypeRow; }
    FieldModelHandle *issuesRow() const { return m_issuesRow; }

    // The field's value from its two inner models at this moment.
    static void setServerValue(LinkedIssueFieldModel &model, const QString &issueKey);

    struct State;

signals:
    void modelChanged();
    void rowsChanged();

private:
    QPointer<FieldModelHandle> m_handle;
    QString m_issueKey;
    QPointer<FieldFormScope> m_scope;
    std::shared_ptr<State> m_state;
    FieldModelHandle *m_linkTypeRow = nullptr;
    FieldModelHandle *m_issuesRow = nullptr;
};

} // namespace orvane::fields

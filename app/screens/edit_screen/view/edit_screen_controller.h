#pragma once

// The edit page's side of the form: it starts the app-wide edit form once
// with the page's arguments, hands it what the form shows beside its state,
// sends Save and the retry, tells the page what to draw (the state, the tabs,
// the saving line) and clears the form's target when the page goes.

#include "app/core_widgets/fields/functions/field_form_changes.h"
#include "app/screens/edit_screen/bloc/edit_screen_bloc.h"
#include "app/screens/edit_screen/view/issue_form_rows.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::edit_screen {

class EditScreenController : public QObject, public QQmlParserStatus, public issue_forms::IssueFormSource
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(orvane::edit_screen::EditScreenBloc *bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    Q_PROPERTY(QQuickItem *page MEMBER m_page NOTIFY argumentsChanged)
    Q_PROPERTY(QString issueKey MEMBER m_issueKey NOTIFY argumentsChanged)
    // The issue as the caller holds it ({id, key, fields, schema, names,
    // renderedFields, properties}); empty: the form reads it.
    Q_PROPERTY(QVariantMap details MEMBER m_details NOTIFY argumentsChanged)
    Q_PROPERTY(QString issueTypeId MEMBER m_issueTypeId NOTIFY argumentsChanged)
    Q_PROPERTY(QString projectId MEMBER m_projectId NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant description MEMBER m_description NOTIFY argumentsChanged)

    Q_PROPERTY(QString stateKind READ stateKind NOTIFY built)
    // Why the form could not be built, in words (empty unless it failed).
    Q_PROPERTY(QString stateMessage READ stateMessage NOTIFY built)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY built)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY built)

public:
    explicit EditScreenController(QObject *parent = nullptr);
    ~EditScreenController() override;

    EditScreenBloc *bloc() const { return m_bloc; }
    void setBloc(EditScreenBloc *bloc);
    QString stateKind() const;
    QString stateMessage() const;
    // The quick-edit form's tabs when it has two or more, else none.
    QStringList tabLabels() const;
    bool isSaving() const { return m_bloc && m_bloc->isSaving(); }

    Q_INVOKABLE void save();
    // The pull on the error view: the form starts again, without the description.
    Q_INVOKABLE void retry();
    // The back button of the loading and error views: the page closes
    // without a result.
    Q_INVOKABLE void discard();
    // Whether the form holds input the user has not saved.
    Q_INVOKABLE bool holdsChanges() const;

    InitCall startRequest(bool withDescription) const;

    // issue_forms::IssueFormSource
    fields::FieldModelList formFields() const override;
    std::optional<ScreenFieldOrderResponse> formFieldOrder() const override;
    ScreensEnum formScreen() const override { return ScreensEnum::EditScreen; }
    fields::FieldFormScope *formScope() const override { return m_bloc ? m_bloc->formScope() : nullptr; }
    QString formIssueKey() const override { return m_issueKey; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void blocChanged();
    void argumentsChanged();
    void built();

private:
    void start();
    void rememberFields();

    QPointer<EditScreenBloc> m_bloc;
    QPointer<QQuickItem> m_page;
    QString m_issueKey, m_issueTypeId, m_projectId;
    QVariantMap m_details;
    QVariant m_description;
    bool m_complete = false;
    std::shared_ptr<issue_forms::AppIssueFormOutcomes> m_outcomes;
    fields::FieldFormChanges m_changes;
    QMetaObject::Connection m_stateConnection, m_savingConnection;
};

} // namespace orvane::edit_screen

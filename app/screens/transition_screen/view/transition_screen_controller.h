#pragma once

// The transition page's side of the form: it starts the app-wide transition
// form once with the page's arguments, hands it what the form shows beside
// its state, sends the page's action and tells the page what to draw.

#include "app/core_widgets/fields/functions/field_form_changes.h"
#include "app/screens/edit_screen/view/issue_form_rows.h"
#include "app/screens/transition_screen/bloc/transition_bloc.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane::transition_screen {

class TransitionScreenController : public QObject, public QQmlParserStatus, public issue_forms::IssueFormSource
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    // The form; the registry's when none is given.
    Q_PROPERTY(orvane::transition_screen::TransitionBloc *bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    Q_PROPERTY(QQuickItem *page MEMBER m_page NOTIFY argumentsChanged)
    Q_PROPERTY(QString issueKey MEMBER m_issueKey NOTIFY argumentsChanged)
    Q_PROPERTY(QString issueId MEMBER m_issueId NOTIFY argumentsChanged)
    // The transition's fields: their JSON text or object; empty: none.
    Q_PROPERTY(QVariant transitionFields MEMBER m_transitionFields NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant transitionId MEMBER m_transitionId NOTIFY argumentsChanged)
    Q_PROPERTY(bool isCommentRequired MEMBER m_isCommentRequired NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant refusal MEMBER m_refusal NOTIFY argumentsChanged)
    Q_PROPERTY(QObject *issueDetailsScreenContext MEMBER m_issueDetailsContext NOTIFY argumentsChanged)
    // An object with a transitionDone() method, run after success.
    Q_PROPERTY(QObject *doneHandler MEMBER m_onTransitionDone NOTIFY argumentsChanged)
    Q_PROPERTY(QString projectTypeKey MEMBER m_projectTypeKey NOTIFY argumentsChanged)

    Q_PROPERTY(QString stateKind READ stateKind NOTIFY built)
    // Why the form could not be loaded, in words; empty otherwise.
    Q_PROPERTY(QString loadFailure READ loadFailure NOTIFY built)

public:
    explicit TransitionScreenController(QObject *parent = nullptr);
    ~TransitionScreenController() override;

    TransitionBloc *bloc() const { return m_bloc; }
    void setBloc(TransitionBloc *bloc);
    QString stateKind() const;
    QString loadFailure() const;

    // The action button.
    Q_INVOKABLE void apply();
    // Loads the form again with the page's arguments (Retry after a failed load).
    Q_INVOKABLE void retry();
    // The page closes without a result.
    Q_INVOKABLE void close();
    // Whether the form holds input the user has not sent.
    Q_INVOKABLE bool holdsChanges() const;

    // The start event of the page's arguments.
    LoadDetails loadRequest() const;

    // issue_forms::IssueFormSource
    fields::FieldModelList formFields() const override;
    std::optional<responses::create_field_order_response::ScreenFieldOrderResponse> formFieldOrder() const override
    {
        return std::nullopt;
    }
    ScreensEnum formScreen() const override { return ScreensEnum::TransitionFieldsScreens; }
    fields::FieldFormScope *formScope() const override { return m_bloc ? m_bloc->formScope() : nullptr; }
    QString formIssueKey() const override { return m_issueKey; }
    QString formProjectTypeKey() const override { return m_projectTypeKey; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void blocChanged();
    void argumentsChanged();
    void built();

private:
    void start();

    QPointer<TransitionBloc> m_bloc;
    QPointer<QQuickItem> m_page;
    QString m_issueKey, m_issueId, m_projectTypeKey;
    QVariant m_transitionFields, m_transitionId;
    bool m_isCommentRequired = false;
    QVariant m_refusal;
    QPointer<QObject> m_issueDetailsContext, m_onTransitionDone;
    bool m_complete = false;
    std::shared_ptr<issue_forms::AppIssueFormOutcomes> m_outcomes;
    fields::FieldFormChanges m_changes;
    QMetaObject::Connection m_stateConnection;
};

} // namespace orvane::transition_screen

#pragma once

// The form that takes one issue through one workflow transition: the
// transition's screen fields prefilled from the issue plus a comment field,
// the required-field checks, the transition body, the transition itself and
// what follows a successful one (uploads, issue links, epic, sprint and
// request-type changes), the outcome and the closing of the page.
//
// One instance serves every transition page; each page starts it again with
// LoadDetails. Every emitted state carries a new revision.

#include "app/app_util/handle_fields_screen/handle_fields_screen.h"
#include "app/core/bloc/bloc.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/network/app_service/api_types.h"
#include "app/network/responses/issues_details_response.h"
#include "app/screens/create_screen/bloc/create_field_list_model.h"
#include "app/screens/transition_screen/bloc/issue_form_changes.h"

#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane::transition_screen {

using fields::FieldModelList;
using fields::FieldModelPtr;
using issue_forms::DialogHandle;
using IssuesDetailsResponse = responses::issues_details_response::IssuesDetailsResponse;

// ---- events ----

struct LoadDetails {
    qint64 transitionId = 0;
    // The transition's screen fields as Jira lists them; absent or empty: none.
    std::optional<json::JsonValue> transitionFields;
    QString issueId;
    QString issueKey;
    std::function<void()> onTransitionDone;
    bool isCommentRequired = false;
    // The answer that refused the transition before the form opened: its
    // texts are shown once the form is built, at the fields it holds.
    std::optional<network::ApiResponse> refusal;
    QString projectTypeKey;
    // Started from the issue-details page (which refreshes itself).
    bool fromIssueDetails = false;
};
struct BuildTransitionFields {
    FieldModelList fields;
    quint64 generation = 0;
};
struct UpdateTransitionField {
    int index = 0;
    FieldModelPtr field;
};
struct BuildTransitionJson {};
struct ApplyTransition {
    json::JsonValue json;
    std::shared_ptr<fields::AttachmentFieldModel> attachmentField;
    QList<issue_forms::rules::LinkRequest> links;
};

using TransitionEvent =
    std::variant<LoadDetails, BuildTransitionFields, UpdateTransitionField, BuildTransitionJson, ApplyTransition>;

// ---- states ----

struct TransitionRevision {
    quint64 revision = 0;
};
#define ORVANE_TRANSITION_STATE_EQ(T)                                                                                 \
    bool operator==(const T &other) const { return revision == other.revision; }
struct TransitionInitial : TransitionRevision {
    ORVANE_TRANSITION_STATE_EQ(TransitionInitial)
};
struct TransitionLoading : TransitionRevision {
    ORVANE_TRANSITION_STATE_EQ(TransitionLoading)
};
struct TransitionLoaded : TransitionRevision {
    FieldModelList fieldsSection;
    ORVANE_TRANSITION_STATE_EQ(TransitionLoaded)
};
struct ApplyingTransition : TransitionRevision {
    FieldModelList fieldsSection;
    ORVANE_TRANSITION_STATE_EQ(ApplyingTransition)
};
// The issue could not be read or its form not built; `message` says why in words.
struct TransitionLoadError : TransitionRevision {
    QString message;
    ORVANE_TRANSITION_STATE_EQ(TransitionLoadError)
};
#undef ORVANE_TRANSITION_STATE_EQ

using TransitionState =
    std::variant<TransitionInitial, TransitionLoading, TransitionLoaded, ApplyingTransition, TransitionLoadError>;

// The transition body built from the form, and what the form asks beside it.
struct TransitionBody {
    json::JsonValue json;                // {"fields": {...}, "update": {...}}
    QStringList missing;                 // labels of empty required fields
    bool sendCommentApart = false;       // the service-desk comment, posted before
    QString commentText;
    bool commentInternal = false;
    std::shared_ptr<fields::AttachmentFieldModel> attachmentField;
    QList<issue_forms::rules::LinkRequest> links;
};

struct TransitionServices {
    std::shared_ptr<issue_forms::IssueFormOutcomes> outcomes;
    std::function<QString()> signature; // the account's comment signature
    app_util::HandleFieldsServices fieldServices;
};

class TransitionBloc : public bloc::Bloc<TransitionEvent, TransitionState>,
                       public fields::FieldForm,
                       public app_util::FieldRulesSink
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the bloc registry")
    Q_PROPERTY(orvane::create_screen::CreateFieldListModel *fieldList READ fieldListModel CONSTANT)

public:
    explicit TransitionBloc(TransitionServices services = {}, QObject *parent = nullptr);
    ~TransitionBloc() override;

    // fields::FieldForm
    void updateField(int position, FieldModelPtr model) override;
    FieldModelList fieldList() const override { return m_fields; }
    std::optional<QString> projectId() const override { return m_projectId; }
    std::optional<QString> issueTypeId() const override { return m_issueTypeId; }
    std::optional<QString> issueKey() const override { return m_issueKey; }
    void relayout() override;
    // app_util::FieldRulesSink
    void buildFields(std::shared_ptr<FieldModelList> fields, std::optional<QList<app_util::SortedTabs>> sortedTabs,
                     std::function<void()> onAiEditDescription) override;

    create_screen::CreateFieldListModel *fieldListModel() { return &m_fieldListModel; }
    fields::FieldFormScope *formScope() { return &m_scope; }
    void setOutcomes(std::shared_ptr<issue_forms::IssueFormOutcomes> outcomes) { m_services.outcomes = std::move(outcomes); }
    const std::shared_ptr<issue_forms::IssueFormOutcomes> &outcomes() const { return m_services.outcomes; }
    const issue_forms::IssueFormChanges &changes() const { return m_changes; }
    bool isServiceDesk() const { return m_isServiceDesk; }

    // The body of the form's models, in list order; records epic, sprint and
    // request-type changes in `changes`.
    static TransitionBody buildBody(const FieldModelList &fields, bool isServiceDesk, const QString &signature,
                                    const QString &issueKey, issue_forms::IssueFormChanges &changes);
    // The "Error" dialog's text of a refused transition: the "errorMessages"
    // joined by " , ", then every "errors" value, without separator.
    static QString refusalText(const QByteArray &body);

protected:
    QVariantMap toMap(const TransitionState &state) const override;

private:
    using Emit = bloc::Emitter<TransitionState>;
    class Load;

    QCoro::Task<> onLoadDetails(LoadDetails e, Emit out);
    QCoro::Task<> onBuildTransitionFields(BuildTransitionFields e, Emit out);
    QCoro::Task<> onUpdateTransitionField(UpdateTransitionField e, Emit out);
    QCoro::Task<> onBuildTransitionJson(BuildTransitionJson e, Emit out);
    QCoro::Task<> onApplyTransition(ApplyTransition e, Emit out);

    template <class S>
    S next() const
    {
        S s;
        s.revision = ++m_revision;
        return s;
    }
    TransitionLoaded loaded() const;
    TransitionLoadError loadError(const QString &message) const;
    void showError(const QString &text);
    // A refused transition: field texts at their rows, the rest in words.
    void showRefusal(const QVariant &answer);
    QString text(const QString &key, const QString &fallback) const;

    TransitionServices m_services;
    fields::FieldFormScope m_scope;
    create_screen::CreateFieldListModel m_fieldListModel;
    mutable quint64 m_revision = 0;
    quint64 m_generation = 0;
    std::shared_ptr<Load> m_load;

    FieldModelList m_fields;
    qint64 m_transitionId = 0;
    QString m_issueId;
    std::optional<QString> m_issueKey;
    std::optional<QString> m_projectId;
    std::optional<QString> m_issueTypeId;
    std::optional<IssuesDetailsResponse> m_issueDetails;
    std::function<void()> m_onTransitionDone;
    bool m_isCommentRequired = false;
    std::optional<network::ApiResponse> m_refusal;
    bool m_fromIssueDetails = false;
    bool m_isServiceDesk = false;
    bool m_applying = false;
    issue_forms::IssueFormChanges m_changes;
};

} // namespace orvane::transition_screen

extern template class orvane::bloc::Bloc<orvane::transition_screen::TransitionBloc::EventType, orvane::transition_screen::TransitionBloc::StateType>;

#pragma once

// The form that edits an existing issue: the issue (given by the caller or
// read), its edit metadata and Jira's quick-edit field order and tabs, the
// field models prefilled from the issue, the update body, the update and what
// follows it (uploads, issue links, epic, sprint and request-type changes).
// The AI assistant's edit of a description takes the same road without the
// page.
//
// One instance serves every edit page; each page starts it again with
// InitCall and clears its target when it closes. Every emitted state carries
// a new revision.

#include "app/app_util/handle_fields_screen/handle_fields_screen.h"
#include "app/core/bloc/bloc.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/network/responses/issues_details_response.h"
#include "app/screens/create_screen/bloc/create_field_list_model.h"
#include "app/screens/transition_screen/bloc/issue_form_changes.h"

#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane::edit_screen {

using fields::FieldModelList;
using fields::FieldModelPtr;
using IssuesDetailsResponse = responses::issues_details_response::IssuesDetailsResponse;
using app_util::ScreenFieldOrderResponse;
using app_util::ScreenMetaResponse;
using app_util::SortedTabs;

// ---- events ----

struct InitCall {
    QString issueKey;
    std::optional<IssuesDetailsResponse> issueDetailsResponse;
    QString issueTypeId;
    QString projectId;
    std::optional<QString> description;
};
struct UpdateEditField {
    int index = 0;
    FieldModelPtr field;
};
struct SetFields {};
struct LoadIssueDetails {
    QString issueKey;
    QString issueId;
    std::optional<IssuesDetailsResponse> issueDetailsResponse;
    std::function<void()> onAiEditDescription;
};
struct BuildEditFields {
    FieldModelList fields;
    QList<SortedTabs> sortedTabs;
    std::function<void()> onAiEditDescription;
    quint64 generation = 0;
};
struct BuildEditJson {
    std::optional<QString> newDescription;
    std::optional<IssuesDetailsResponse> issueDetailResponse;
    std::function<void()> onDone;
    bool shouldPop = false;
};
struct EditIssue {
    QString issueKey; // the issue the update is sent for
    QString issueId;
    json::JsonValue json;
    std::shared_ptr<fields::AttachmentFieldModel> attachmentField;
    QList<issue_forms::rules::LinkRequest> links;
    std::function<void()> onDone;
    bool shouldPop = false;
};

using EditScreenEvent = std::variant<InitCall, UpdateEditField, SetFields, LoadIssueDetails, BuildEditFields,
                                     BuildEditJson, EditIssue>;

// ---- states ----

struct EditRevision {
    quint64 revision = 0;
};
#define ORVANE_EDIT_STATE_EQ(T)                                                                                       \
    bool operator==(const T &other) const { return revision == other.revision; }
struct EditScreenInitial : EditRevision {
    ORVANE_EDIT_STATE_EQ(EditScreenInitial)
};
struct EditScreenLoading : EditRevision {
    ORVANE_EDIT_STATE_EQ(EditScreenLoading)
};
struct EditScreenLoaded : EditRevision {
    FieldModelList fields;
    std::optional<ScreenFieldOrderResponse> fieldOrder;
    ORVANE_EDIT_STATE_EQ(EditScreenLoaded)
};
struct EditScreenError : EditRevision {
    QString message; // why the form could not be built, in words
    ORVANE_EDIT_STATE_EQ(EditScreenError)
};
#undef ORVANE_EDIT_STATE_EQ

using EditScreenState = std::variant<EditScreenInitial, EditScreenLoading, EditScreenLoaded, EditScreenError>;

// The update body built from the form and what follows it.
struct EditBody {
    json::JsonValue json; // {"fields": {...}, "update": {...}}
    std::shared_ptr<fields::AttachmentFieldModel> attachmentField;
    QList<issue_forms::rules::LinkRequest> links;
};

struct EditScreenServices {
    std::shared_ptr<issue_forms::IssueFormOutcomes> outcomes;
    app_util::HandleFieldsServices fieldServices;
};

class EditScreenBloc : public bloc::Bloc<EditScreenEvent, EditScreenState>,
                       public fields::FieldForm,
                       public app_util::FieldRulesSink
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the bloc registry")
    Q_PROPERTY(orvane::create_screen::CreateFieldListModel *fieldList READ fieldListModel CONSTANT)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)

public:
    explicit EditScreenBloc(EditScreenServices services = {}, QObject *parent = nullptr);
    ~EditScreenBloc() override;

    // fields::FieldForm
    void updateField(int position, FieldModelPtr model) override;
    FieldModelList fieldList() const override { return m_fields; }
    std::optional<QString> projectId() const override;
    std::optional<QString> issueTypeId() const override;
    std::optional<QString> issueKey() const override;
    void relayout() override;
    // app_util::FieldRulesSink
    void buildFields(std::shared_ptr<FieldModelList> fields, std::optional<QList<SortedTabs>> sortedTabs,
                     std::function<void()> onAiEditDescription) override;

    create_screen::CreateFieldListModel *fieldListModel() { return &m_fieldListModel; }
    fields::FieldFormScope *formScope() { return &m_scope; }
    void setOutcomes(std::shared_ptr<issue_forms::IssueFormOutcomes> outcomes) { m_services.outcomes = std::move(outcomes); }
    const std::shared_ptr<issue_forms::IssueFormOutcomes> &outcomes() const { return m_services.outcomes; }
    const QList<SortedTabs> &sortedTabs() const { return m_sortedTabs; }
    const std::optional<ScreenFieldOrderResponse> &fieldOrder() const { return m_fieldOrder; }
    const issue_forms::IssueFormChanges &changes() const { return m_changes; }
    bool isSaving() const { return m_isSaving; }
    const QString &targetIssueKey() const { return m_issueKey; }

    // The edit page has closed: the stored target goes, so a later edit from
    // the assistant cannot fall back on it.
    void clearTarget();

    // The update body of the form's models in list order; records epic,
    // sprint and request-type changes in `changes`.
    static EditBody buildBody(const FieldModelList &fields, const QString &issueKey,
                              issue_forms::IssueFormChanges &changes);
    // The assistant's body: only the new description.
    static json::JsonValue descriptionBody(const QString &description);

Q_SIGNALS:
    void isSavingChanged();

protected:
    QVariantMap toMap(const EditScreenState &state) const override;

private:
    using Emit = bloc::Emitter<EditScreenState>;
    class Load;

    QCoro::Task<> onInitCall(InitCall e, Emit out);
    QCoro::Task<> onUpdateEditField(UpdateEditField e, Emit out);
    QCoro::Task<> onSetFields(SetFields e, Emit out);
    QCoro::Task<> onLoadIssueDetails(LoadIssueDetails e, Emit out);
    QCoro::Task<> onBuildEditFields(BuildEditFields e, Emit out);
    QCoro::Task<> onBuildEditJson(BuildEditJson e, Emit out);
    QCoro::Task<> onEditIssue(EditIssue e, Emit out);

    QCoro::Task<> buildForm(IssuesDetailsResponse issue, QString eventIssueKey, QString eventIssueId,
                            std::function<void()> onAi, quint64 generation, Emit out);
    void applyEdit(std::function<void()> onDone, bool shouldPop, QString issueKey, QString issueId,
                   std::optional<QString> newDescription);

    template <class S>
    S next() const
    {
        S s;
        s.revision = ++m_revision;
        return s;
    }
    EditScreenError failed(const QString &words) const
    {
        auto s = next<EditScreenError>();
        s.message = words;
        return s;
    }
    EditScreenLoaded loaded() const;
    void setSaving(bool on);
    QString text(const QString &key, const QString &fallback) const;

    EditScreenServices m_services;
    fields::FieldFormScope m_scope;
    create_screen::CreateFieldListModel m_fieldListModel;
    mutable quint64 m_revision = 0;
    quint64 m_generation = 0;
    std::shared_ptr<Load> m_load;

    QString m_issueKey;
    QString m_issueId;
    std::optional<IssuesDetailsResponse> m_givenIssueDetails;
    std::optional<IssuesDetailsResponse> m_issueDetails;
    QString m_issueTypeId;
    QString m_projectId;
    std::optional<QString> m_description;
    FieldModelList m_fields;
    QList<SortedTabs> m_sortedTabs;
    std::optional<ScreenMetaResponse> m_editMeta;
    std::optional<ScreenFieldOrderResponse> m_fieldOrder;
    bool m_isSaving = false;
    issue_forms::IssueFormChanges m_changes;
};

} // namespace orvane::edit_screen

extern template class orvane::bloc::Bloc<orvane::edit_screen::EditScreenBloc::EventType, orvane::edit_screen::EditScreenBloc::StateType>;

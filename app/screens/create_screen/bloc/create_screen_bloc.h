#pragma once

// The form that creates an issue, a sub-task or a service-desk customer
// request: the project, issue-type and request-type selectors above the
// fields, the metadata of the chosen issue type (by site kind and version),
// the field list the editors change, the create request and what follows it
// (links, uploads, the recently viewed entry, the outcome).
//
// Handlers run side by side; the metadata loads come back as BuildFields.
// Every emitted state carries a new revision, so each one is delivered.

#include "app/app_util/handle_fields_screen/handle_fields_screen.h"
#include "app/core/bloc/bloc.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/local_data/local_database/tables/recently_viewed_table.h"
#include "app/network/extensions/service_desk/service_desk_api_calls.h"
#include "app/network/responses/project_meta_data.h"
#include "app/screens/create_screen/bloc/create_field_list_model.h"
#include "app/screens/create_screen/bloc/create_form_outcomes.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane::create_screen {

using ProjectMetaData = responses::project_meta_data::ProjectMetaData;
using IssueTypeItem = responses::project_meta_data::Issuetypes;
using app_util::ScreenFieldOrderResponse;
using app_util::ScreenMetaResponse;
using app_util::SortedTabs;
using fields::FieldModelList;
using fields::FieldModelPtr;
using SelectorPtr = std::shared_ptr<fields::SelectFieldModel>;

// ---- events ----

struct InitCall {};
struct UseRequestTypeFields {
    bool useRequestTypeFields = false;
};
struct GetProjectsFromServer {
    bool isSubTask = false;
    std::optional<QString> linkedIssueKey;
    std::optional<QString> selectedIssueTypeId;
    std::optional<QString> selectedProjectId;
    std::optional<QString> subTaskIssueId;
    std::optional<QString> subTaskIssueKey;
    std::optional<QString> subTaskProjectId;
};
struct BuildProjectsAndIssueFields {
    QList<ProjectMetaData> projects;
};
struct ProjectFieldTap {
    ProjectMetaData project;
};
struct OnCreateIssue {};
struct SetIssueFieldItems {
    QList<IssueTypeItem> issueTypes;
};
struct IssueFieldTap {
    IssueTypeItem issueType;
};
// The built models of one metadata load; `projectId`, `issueTypeId` and the
// mode name the choice the load was for.
struct BuildFields {
    FieldModelList fields;
    QList<SortedTabs> sortedTabs;
    QString projectId;
    QString issueTypeId;
    bool requestTypeMode = false;
};
struct UpdateField {
    int index = 0;
    FieldModelPtr field;
};
struct BuildIssueJson {};
struct CreateIssue {
    json::JsonValue issueJson;
    std::shared_ptr<fields::AttachmentFieldModel> attachmentField;
    bool isRequest = false;
    std::optional<json::JsonValue> linkedIssues;
    quint64 attempt = 0; // which press of Create sent it
};
struct RetryUploadingFailedAttachments {
    std::shared_ptr<fields::AttachmentFieldModel> attachmentField;
};

using CreateScreenEvent =
    std::variant<InitCall, UseRequestTypeFields, GetProjectsFromServer, BuildProjectsAndIssueFields, ProjectFieldTap,
                 OnCreateIssue, SetIssueFieldItems, IssueFieldTap, BuildFields, UpdateField, BuildIssueJson,
                 CreateIssue, RetryUploadingFailedAttachments>;

// ---- states ----

struct StateRevision {
    quint64 revision = 0;
};
#define ORVANE_CREATE_STATE_EQ(T)                                                                                     \
    bool operator==(const T &other) const { return revision == other.revision; }

struct CreateScreenInitial : StateRevision {
    ORVANE_CREATE_STATE_EQ(CreateScreenInitial)
};
struct CreateScreenLoading : StateRevision {
    ORVANE_CREATE_STATE_EQ(CreateScreenLoading)
};
struct CreateScreenProjectsLoaded : StateRevision {
    ORVANE_CREATE_STATE_EQ(CreateScreenProjectsLoaded)
};
struct CreateScreenLoaded : StateRevision {
    FieldModelList fieldsSection;
    QList<SelectorPtr> firstSection;
    std::optional<ScreenFieldOrderResponse> fieldOrder;
    QList<ProjectMetaData> projects;
    bool useRequestTypeFields = false;
    QString projectId;
    SelectorPtr projectField;
    SelectorPtr issueTypeField;
    std::optional<ScreenMetaResponse> createMetaResponse;
    ORVANE_CREATE_STATE_EQ(CreateScreenLoaded)
};
struct CreateGetFieldsError : StateRevision {
    QString message;
    ORVANE_CREATE_STATE_EQ(CreateGetFieldsError)
};
struct CreateScreenLoadingError : StateRevision {
    ORVANE_CREATE_STATE_EQ(CreateScreenLoadingError)
};
#undef ORVANE_CREATE_STATE_EQ

using CreateScreenState = std::variant<CreateScreenInitial, CreateScreenLoading, CreateScreenProjectsLoaded,
                                       CreateScreenLoaded, CreateGetFieldsError, CreateScreenLoadingError>;

// Seams to the world outside; the defaults are the application's own.
struct CreateScreenServices {
    std::shared_ptr<CreateFormOutcomes> outcomes;
    std::function<void(local_data::RecentlyViewed)> storeRecentItem;
    app_util::HandleFieldsServices fieldServices;
    std::function<qint64()> nowMs;
};

class CreateScreenBloc : public bloc::Bloc<CreateScreenEvent, CreateScreenState>,
                         public fields::FieldForm,
                         public app_util::FieldRulesSink
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the bloc registry or by the create page")
    Q_PROPERTY(orvane::create_screen::CreateFieldListModel *fieldList READ fieldListModel CONSTANT)
    Q_PROPERTY(bool showStackLoader READ showStackLoader NOTIFY showStackLoaderChanged)

public:
    explicit CreateScreenBloc(CreateScreenServices services = {}, QObject *parent = nullptr);
    ~CreateScreenBloc() override;

    // fields::FieldForm
    void updateField(int position, FieldModelPtr model) override;
    FieldModelList fieldList() const override { return m_fields; }
    std::optional<QString> projectId() const override { return m_projectId; }
    std::optional<QString> issueTypeId() const override { return m_issueTypeId; }
    std::optional<QString> issueKey() const override { return std::nullopt; }
    void relayout() override;
    void retryFailedAttachments(FieldModelPtr attachmentField) override;
    // app_util::FieldRulesSink: a build without a load's tag (the select
    // editor after clearing dependent fields) is for the current choice.
    void buildFields(std::shared_ptr<FieldModelList> fields, std::optional<QList<SortedTabs>> sortedTabs,
                     std::function<void()> onAiEditDescription) override;

    CreateFieldListModel *fieldListModel() { return &m_fieldListModel; }
    // What the form shows beside its state; the page that shows the form
    // hands in its own and takes it back when it goes.
    void setOutcomes(std::shared_ptr<CreateFormOutcomes> outcomes) { m_services.outcomes = std::move(outcomes); }
    const std::shared_ptr<CreateFormOutcomes> &outcomes() const { return m_services.outcomes; }
    const std::optional<ScreenFieldOrderResponse> &fieldOrder() const { return m_fieldOrder; }
    fields::FieldFormScope *formScope() { return &m_scope; }
    bool showStackLoader() const { return m_showStackLoader; }

    // Read by the screen and the editors.
    const QList<SortedTabs> &sortedTabs() const { return m_sortedTabs; }
    bool isServiceDeskProject() const { return m_isServiceDeskProject; }
    bool useRequestTypeFieldsMode() const { return m_useRequestTypeFields; }
    const QString &createdIssueKey() const { return m_createdIssueKey; }
    const QString &createdIssueId() const { return m_createdIssueId; }
    SelectorPtr projectSelector() const { return m_projectSelector; }
    SelectorPtr issueTypeSelector() const { return m_issueTypeSelector; }
    SelectorPtr requestTypeSelector() const { return m_requestTypeSelector; }
    QList<SelectorPtr> firstSection() const { return m_firstSection; }
    const std::optional<QString> &requestTypeFieldId() const { return m_requestTypeFieldId; }
    const std::optional<QStringList> &projectSections() const { return m_projectSections; }
    const std::optional<QString> &projectLabel() const { return m_projectLabel; }
    bool isVersion9OrUp() const { return m_isVersion9OrUp; }
    bool isVersion8OrUp() const { return m_isVersion8OrUp; }

    // The request-type map of a request type as the server sent it: its
    // service desk, id, issue type, first icon URL and description, as texts.
    static json::JsonValue requestTypeValue(const json::JsonValue &requestType);
    // The quick-create form's project list: its label (cut before the first
    // "<"), its section labels, and per section entry the project of
    // `projects` with that id, labelled; absent when the form cannot be read.
    struct QuickCreateProjects {
        std::optional<QString> label;
        QStringList sections;
        QList<ProjectMetaData> projects;
    };
    static std::optional<QuickCreateProjects> readQuickCreateProjects(const QString &editHtml,
                                                                      const QList<ProjectMetaData> &projects);

Q_SIGNALS:
    void showStackLoaderChanged();

protected:
    QVariantMap toMap(const CreateScreenState &state) const override;

private:
    using Emit = bloc::Emitter<CreateScreenState>;
    class FieldsLoad;
    friend class FieldsLoad;

    QCoro::Task<> onInitCall(InitCall e, Emit out);
    QCoro::Task<> onUseRequestTypeFields(UseRequestTypeFields e, Emit out);
    QCoro::Task<> onGetProjectsFromServer(GetProjectsFromServer e, Emit out);
    QCoro::Task<> onBuildProjectsAndIssueFields(BuildProjectsAndIssueFields e, Emit out);
    QCoro::Task<> onProjectFieldTap(ProjectFieldTap e, Emit out);
    QCoro::Task<> onOnCreateIssue(OnCreateIssue e, Emit out);
    QCoro::Task<> onSetIssueFieldItems(SetIssueFieldItems e, Emit out);
    QCoro::Task<> onIssueFieldTap(IssueFieldTap e, Emit out);
    QCoro::Task<> onBuildFields(BuildFields e, Emit out);
    QCoro::Task<> onUpdateField(UpdateField e, Emit out);
    QCoro::Task<> onBuildIssueJson(BuildIssueJson e, Emit out);
    QCoro::Task<> onCreateIssue(CreateIssue e, Emit out);
    QCoro::Task<> onRetryUploadingFailedAttachments(RetryUploadingFailedAttachments e, Emit out);

    // Starts the metadata load of an issue type (or of the chosen request
    // type); its result arrives as BuildFields.
    void getCreateScreenFields(QString issueTypeId, QString projectId, QString projectKey,
                               bool useRequestTypeFields = false);
    QCoro::Task<> loadCreateScreenFields(QString issueTypeId, QString projectId, QString projectKey,
                                         bool useRequestTypeFields, quint64 generation);
    void fieldsLoaded(BuildFields event);

    QCoro::Task<> readProjectList();
    QCoro::Task<bool> uploadAttachments(std::shared_ptr<fields::AttachmentFieldModel> field, bool retry);

    void setStackLoader(bool on);
    QString text(const QString &key, const QString &fallback) const;
    CreateScreenLoaded loadedState(std::optional<FieldModelList> fieldsSection = std::nullopt) const;
    void emitLoaded(const Emit &out, std::optional<FieldModelList> fieldsSection = std::nullopt);
    template <class S>
    S next() const
    {
        S s;
        s.revision = ++m_revision;
        return s;
    }

    SelectorPtr makeProjectSelector(const QList<ProjectMetaData> &projects);
    SelectorPtr makeIssueTypeSelector(const QList<IssueTypeItem> &types);
    void showIssueType(const IssueTypeItem &type);
    void setIssueTypeItems(const QList<IssueTypeItem> &types);
    void awaitIssueTypes();
    bool projectIsServiceDesk(const QString &projectId) const;
    QList<json::JsonValue> projectRequestTypes(const QString &projectId) const;
    enum class RequestTypeCallback { A, B };
    void buildRequestTypeSelector(RequestTypeCallback variant, QList<IssueTypeItem> issueTypes);
    void onRequestTypeValue(RequestTypeCallback variant, const QList<IssueTypeItem> &issueTypes,
                            const fields::ServerValue &value);
    void syncRequestTypeWithIssueType(const QString &issueTypeId);
    void showRequestType(const std::optional<json::JsonValue> &requestType);
    QString selectorValueText(const SelectorPtr &selector) const;
    QList<IssueTypeItem> filteredIssueTypes(const ProjectMetaData &project) const;
    void setFieldsList(FieldModelList fields);
    void createAnother(std::shared_ptr<fields::AttachmentFieldModel> attachmentField);
    void storeRecent(const QString &summary, std::optional<QString> iconUrl);
    // A refused create: field texts at their rows, the rest in an alert.
    void showCreateRefusal(const network::CallbackError &error);
    void stopWaitingForCreate(quint64 attempt);
    void clearRecentChoice();

    CreateScreenServices m_services;
    fields::FieldFormScope m_scope;
    CreateFieldListModel m_fieldListModel;
    mutable quint64 m_revision = 0;

    QList<ProjectMetaData> m_projects;
    QHash<QString, QString> m_projectTypeKeys; // project id -> type key (Cloud)
    std::optional<QStringList> m_projectSections;
    std::optional<QString> m_projectId;
    std::optional<QString> m_parentIssueKey;
    std::optional<QString> m_parentIssueId;
    std::optional<QString> m_preselectedProjectKey;
    bool m_isSubTask = false;
    QString m_preferredProjectId;
    QString m_preferredIssueType;
    bool m_preferredProjectGiven = false;
    std::optional<QString> m_projectLabel;
    bool m_showStackLoader = false;
    SelectorPtr m_projectSelector;
    std::optional<QString> m_issueTypeId;
    std::optional<QString> m_linkedIssueKey;
    FieldModelList m_fields;
    FieldModelList m_previousFields;
    bool m_isVersion9OrUp = false;
    bool m_isVersion8OrUp = false;
    SelectorPtr m_issueTypeSelector;
    // The issue-type row was tapped while the chosen project's types were on their way.
    bool m_openIssueTypesWhenLoaded = false;
    QList<SelectorPtr> m_firstSection;
    std::optional<ScreenMetaResponse> m_createMetaResponse;
    std::optional<ScreenFieldOrderResponse> m_fieldOrder;
    QList<SortedTabs> m_sortedTabs;
    QString m_createdIssueKey;
    QString m_createdIssueId;
    std::optional<QList<json::JsonValue>> m_requestTypes;
    std::optional<QList<network::RequestTypesApiCalls::ServiceDesk>> m_serviceDesks;
    bool m_isServiceDeskProject = false;
    SelectorPtr m_requestTypeSelector;
    bool m_useRequestTypeFields = false;
    std::optional<QString> m_requestTypeFieldId;
    quint64 m_fieldsGeneration = 0;
    DialogHandle m_pendingLoading = 0; // the indicator BuildIssueJson opened for CreateIssue
    // Each press of Create counts; a wait the user stopped marks every press
    // up to it, so their late answers neither close the form nor go on.
    quint64 m_createAttempt = 0;
    quint64 m_stoppedAttempt = 0;
    std::shared_ptr<FieldsLoad> m_currentLoad;
};

} // namespace orvane::create_screen

extern template class orvane::bloc::Bloc<orvane::create_screen::CreateScreenBloc::EventType, orvane::create_screen::CreateScreenBloc::StateType>;

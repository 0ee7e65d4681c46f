#include "app/screens/create_screen/bloc/create_screen_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/html/html_document.h"
#include "app/bloc/app_bloc.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/functions/unreadable_input.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/app_service/api_types.h"
#include "app/network/extensions/attachments/attachments_api_calls.h"
#include "app/core_widgets/fields/functions/attachment_uploads.h"
#include "app/network/extensions/create/create_api_calls.h"
#include "app/network/extensions/issue_links/issue_links_api_calls.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/network/extensions/projects/projects_api_calls.h"
#include "app/network/extensions/server_info/server_info_api_calls.h"
#include "app/screens/transition_screen/bloc/issue_form_changes.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcCreateForm, "orvane.createform")

using namespace Qt::Literals::StringLiterals;

namespace orvane::create_screen {

using fields::SelectFieldModel;
using fields::SelectFieldParam;
using fields::ServerValue;
using json::JsonValue;
using network::RequestTypesApiCalls;

namespace {

const QString kFirstIssueType = u"firstIssueType"_s;
const QString kServiceDesk = u"service_desk"_s;
const QString kRaiseOnBehalfOf = u"raiseOnBehalfOf"_s;

QString failureText(const std::exception &e)
{
    if (const auto *callback = dynamic_cast<const network::CallbackError *>(&e))
        return callback->text();
    return QString::fromStdString(e.what());
}

bool isCloud()
{
    const auto &user = AppBlocValues::currentUser();
    return user && user->isCloud;
}

QString baseUrl()
{
    const auto &user = AppBlocValues::currentUser();
    return user ? user->baseUrl.value_or(QString()) : QString();
}

std::optional<QString> textMember(const JsonValue &value, std::string_view key)
{
    if (!value.node().isObject())
        return std::nullopt;
    std::optional<QString> out;
    value.node().with(key, [&out](const json::Node &n) {
        if (!n.isNull())
            out = fields::textForm(n.toValue());
    });
    return out;
}

JsonValue oneEntry(std::string_view key, const QString &value)
{
    json::ObjectWriter w;
    w.add(key, value);
    return std::move(w).build();
}

// A new issue leaves out what the user left empty: an empty text, and in a
// map (the time tracking's estimates) the members that are empty texts or
// null; nothing at all when no member is left.
std::optional<JsonValue> withoutEmptyTexts(const JsonValue &value)
{
    const json::Node n = value.node();
    if (n.isText())
        return n.toText().isEmpty() ? std::nullopt : std::optional<JsonValue>(value);
    if (!n.isObject())
        return value;
    json::ObjectWriter kept;
    qsizetype count = 0;
    bool dropped = false;
    n.forEachMember([&](std::string_view key, const json::Node &member) {
        if (member.isNull() || (member.isText() && member.toText().isEmpty())) {
            dropped = true;
            return;
        }
        kept.add(key, member.toValue());
        ++count;
    });
    if (!dropped)
        return value;
    if (count == 0)
        return std::nullopt;
    return std::move(kept).build();
}

bool isUnsetPlaceholder(const JsonValue &value)
{
    const json::Node n = value.node();
    return n.isObject() && n.size() == 1 && n.optText("value") == u"Select a Value"_s;
}

// The project avatar or issue-type icon shown in a selector.
std::optional<QString> avatarOf(const ProjectMetaData &project)
{
    return project.avatarUrls ? project.avatarUrls->avatar48 : std::nullopt;
}

QString issueTypeIdOf(const IssueTypeItem &type) { return type.id.value_or(QString()); }

QCoro::Task<std::optional<ScreenFieldOrderResponse>> fieldOrderOrNothing(QString projectId, QString issueTypeId,
                                                                         bool isSubTask, QString parentIssueId)
{
    try {
        co_return co_await network::CreateApiCalls::getCreateIssueFieldsOrder(projectId, issueTypeId, isSubTask,
                                                                             parentIssueId);
    } catch (const std::exception &e) {
        qCInfo(lcCreateForm) << "no field order:" << e.what();
        co_return std::nullopt;
    }
}

} // namespace

// The field engine of one metadata load posts here; the build reaches the
// bloc tagged with the choice it was loaded for, later rule updates reach it
// unchanged.
class CreateScreenBloc::FieldsLoad : public QObject, public fields::FieldForm, public app_util::FieldRulesSink
{
public:
    FieldsLoad(CreateScreenBloc *bloc, QString projectId, QString issueTypeId, bool requestTypeMode)
        : m_bloc(bloc), m_projectId(std::move(projectId)), m_issueTypeId(std::move(issueTypeId)),
          m_requestTypeMode(requestTypeMode)
    {
        m_scope.setForm(ScreensEnum::CreateScreen, this);
    }

    fields::FieldFormScope *scope() { return &m_scope; }
    std::unique_ptr<app_util::HandleFieldsScreen> engine;

    void buildFields(std::shared_ptr<FieldModelList> fields, std::optional<QList<SortedTabs>> sortedTabs,
                     std::function<void()>) override
    {
        if (!m_bloc || !fields)
            return;
        BuildFields event;
        event.fields = *fields;
        event.sortedTabs = sortedTabs.value_or(QList<SortedTabs>{});
        event.projectId = m_projectId;
        event.issueTypeId = m_issueTypeId;
        event.requestTypeMode = m_requestTypeMode;
        m_bloc->fieldsLoaded(std::move(event));
    }
    void updateField(int position, FieldModelPtr model) override
    {
        if (m_bloc)
            m_bloc->updateField(position, std::move(model));
    }
    FieldModelList fieldList() const override { return m_bloc ? m_bloc->fieldList() : FieldModelList{}; }
    std::optional<QString> projectId() const override { return m_projectId; }
    std::optional<QString> issueTypeId() const override { return m_issueTypeId; }
    std::optional<QString> issueKey() const override { return std::nullopt; }
    void relayout() override
    {
        if (m_bloc)
            m_bloc->relayout();
    }

private:
    QPointer<CreateScreenBloc> m_bloc;
    fields::FieldFormScope m_scope;
    QString m_projectId;
    QString m_issueTypeId;
    bool m_requestTypeMode = false;
};

CreateScreenBloc::CreateScreenBloc(CreateScreenServices services, QObject *parent)
    : Bloc(CreateScreenInitial{}, parent), m_services(std::move(services))
{
    if (!m_services.storeRecentItem)
        m_services.storeRecentItem = [](local_data::RecentlyViewed row) { AppBloc::addRecentItemToDatabase(row); };
    if (!m_services.nowMs)
        m_services.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    m_scope.setForm(ScreensEnum::CreateScreen, this);
    m_projectSelector = std::make_shared<SelectFieldModel>(u"project"_s);

    on<InitCall>(&CreateScreenBloc::onInitCall);
    on<UseRequestTypeFields>(&CreateScreenBloc::onUseRequestTypeFields);
    on<GetProjectsFromServer>(&CreateScreenBloc::onGetProjectsFromServer);
    on<BuildProjectsAndIssueFields>(&CreateScreenBloc::onBuildProjectsAndIssueFields);
    on<ProjectFieldTap>(&CreateScreenBloc::onProjectFieldTap);
    on<OnCreateIssue>(&CreateScreenBloc::onOnCreateIssue);
    on<SetIssueFieldItems>(&CreateScreenBloc::onSetIssueFieldItems);
    on<IssueFieldTap>(&CreateScreenBloc::onIssueFieldTap);
    on<BuildFields>(&CreateScreenBloc::onBuildFields);
    on<UpdateField>(&CreateScreenBloc::onUpdateField);
    on<BuildIssueJson>(&CreateScreenBloc::onBuildIssueJson);
    on<CreateIssue>(&CreateScreenBloc::onCreateIssue);
    on<RetryUploadingFailedAttachments>(&CreateScreenBloc::onRetryUploadingFailedAttachments);
    publishInitial();
}

CreateScreenBloc::~CreateScreenBloc() = default;

// ---- helpers ----

QString CreateScreenBloc::text(const QString &key, const QString &fallback) const
{
    return localization::AppLocalization::current()->text(key, fallback);
}

void CreateScreenBloc::setStackLoader(bool on)
{
    if (m_showStackLoader == on)
        return;
    m_showStackLoader = on;
    Q_EMIT showStackLoaderChanged();
}

CreateScreenLoaded CreateScreenBloc::loadedState(std::optional<FieldModelList> fieldsSection) const
{
    auto s = next<CreateScreenLoaded>();
    s.fieldsSection = fieldsSection.value_or(m_fields);
    s.firstSection = m_firstSection;
    if (!m_useRequestTypeFields)
        s.fieldOrder = m_fieldOrder;
    s.projects = m_projects;
    s.useRequestTypeFields = m_useRequestTypeFields;
    s.projectId = m_projectId.value_or(QString());
    s.projectField = m_projectSelector;
    s.issueTypeField = m_issueTypeSelector;
    s.createMetaResponse = m_createMetaResponse;
    return s;
}

void CreateScreenBloc::emitLoaded(const Emit &out, std::optional<FieldModelList> fieldsSection)
{
    out(loadedState(std::move(fieldsSection)));
}

void CreateScreenBloc::setFieldsList(FieldModelList fields)
{
    m_fields = std::move(fields);
    for (const auto &f : std::as_const(m_fields))
        f->setScreensType(ScreensEnum::CreateScreen);
    m_fieldListModel.setFields(m_fields);
}

void CreateScreenBloc::relayout()
{
    if (std::holds_alternative<CreateScreenLoaded>(state()))
        setState(loadedState());
}

QString CreateScreenBloc::selectorValueText(const SelectorPtr &selector) const
{
    if (!selector)
        return {};
    const ServerValue v = selector->getServerValue();
    if (!v || v->isNull() || v->node().isObject() || v->node().isList())
        return {};
    return fields::textForm(*v).value_or(QString());
}

void CreateScreenBloc::clearRecentChoice()
{
    local_data::SharedPreferenceWrapper::setRecentProject(QString());
    local_data::SharedPreferenceWrapper::setRecentIssueType(QString());
}

QList<IssueTypeItem> CreateScreenBloc::filteredIssueTypes(const ProjectMetaData &project) const
{
    QList<IssueTypeItem> out;
    for (const auto &type : project.issuetypes.value_or(QList<IssueTypeItem>{}))
        if (type.subtask.value_or(false) == m_isSubTask)
            out << type;
    return out;
}

SelectorPtr CreateScreenBloc::makeProjectSelector(const QList<ProjectMetaData> &projects)
{
    const SelectFieldParam hint(text(u"selectAProject"_s, u"Select a project"_s), std::nullopt);
    fields::SelectFieldSettings s;
    s.labelText = m_projectLabel ? *m_projectLabel : text(u"project"_s, u"Project"_s);
    s.defaultSelectFieldParam = hint;
    s.selectFieldParam = hint;
    s.isRequired = true;
    for (const auto &p : projects)
        s.items << fields::FieldItem(p);
    s.sections = m_projectSections;
    auto selector = std::make_shared<SelectFieldModel>(u"project"_s, std::move(s));
    QPointer<CreateScreenBloc> self(this);
    std::weak_ptr<SelectFieldModel> weak = selector;
    const fields::FieldItems items = selector->items();
    selector->onWidgetTap = [self, weak, items] {
        if (!self || !self->m_services.outcomes)
            return;
        self->m_openIssueTypesWhenLoaded = false;
        self->m_services.outcomes->showPickSheet(
            self->text(u"selectAProject"_s, u"Select a project"_s), weak.lock(), items,
            [self](const fields::FieldItem &item) {
                if (self && std::holds_alternative<ProjectMetaData>(item))
                    self->add(ProjectFieldTap{std::get<ProjectMetaData>(item)});
            });
    };
    return selector;
}

SelectorPtr CreateScreenBloc::makeIssueTypeSelector(const QList<IssueTypeItem> &types)
{
    const SelectFieldParam hint(text(u"issueTypeHint"_s, u"Select an IssueType"_s), std::nullopt);
    fields::SelectFieldSettings s;
    s.labelText = text(u"issueType"_s, u"Issue Type"_s);
    s.defaultSelectFieldParam = hint;
    s.selectFieldParam = hint;
    s.isRequired = true;
    auto selector = std::make_shared<SelectFieldModel>(u"issueType"_s, std::move(s));
    m_issueTypeSelector = selector;
    setIssueTypeItems(types);
    return selector;
}

// The items of the issue-type selector (each an issue type as JSON) and the
// tap action that opens its sheet.
void CreateScreenBloc::setIssueTypeItems(const QList<IssueTypeItem> &types)
{
    if (!m_issueTypeSelector)
        return;
    fields::FieldItems items;
    for (const auto &t : types)
        items << fields::FieldItem(t.toJson());
    m_issueTypeSelector->setItems(items);
    QPointer<CreateScreenBloc> self(this);
    std::weak_ptr<SelectFieldModel> weak = m_issueTypeSelector;
    m_issueTypeSelector->onWidgetTap = [self, weak, items] {
        if (!self || !self->m_services.outcomes)
            return;
        self->m_services.outcomes->showPickSheet(
            self->text(u"issueTypeHint"_s, u"Select an IssueType"_s), weak.lock(), items,
            [self](const fields::FieldItem &item) {
                const JsonValue *raw = fields::fieldItemJson(item);
                if (!self || !raw || !raw->node().isObject())
                    return;
                self->add(IssueFieldTap{IssueTypeItem::fromJson(raw->node())});
            });
    };
}

// While a project's issue types are on their way the selector offers none (the
// previous project's are not this one's); a tap meanwhile opens the sheet once
// they have come.
void CreateScreenBloc::awaitIssueTypes()
{
    if (!m_issueTypeSelector)
        return;
    m_issueTypeSelector->setItems({});
    if (m_issueTypeSelector->defaultSelectFieldParam)
        m_issueTypeSelector->setDisplayValue(*m_issueTypeSelector->defaultSelectFieldParam);
    QPointer<CreateScreenBloc> self(this);
    m_issueTypeSelector->onWidgetTap = [self] {
        if (self)
            self->m_openIssueTypesWhenLoaded = true;
    };
}

void CreateScreenBloc::showIssueType(const IssueTypeItem &type)
{
    if (!m_issueTypeSelector)
        return;
    m_issueTypeSelector->setDisplayValue(SelectFieldParam(type.name, type.iconUrl));
    m_issueTypeSelector->setServerValue(JsonValue::fromText(issueTypeIdOf(type)));
}

bool CreateScreenBloc::projectIsServiceDesk(const QString &projectId) const
{
    return isCloud() && m_requestTypes && m_serviceDesks && m_projectTypeKeys.value(projectId) == kServiceDesk;
}

// Only the request types of the project's own service desk are offered: a
// request raised with another desk's request type is created in that desk's
// project, not in the project the user chose on the form.
QList<JsonValue> CreateScreenBloc::projectRequestTypes(const QString &projectId) const
{
    QList<JsonValue> out;
    if (!m_requestTypes || !m_serviceDesks)
        return out;
    QStringList desks;
    for (const auto &desk : std::as_const(*m_serviceDesks))
        if (desk.projectId == projectId)
            desks << desk.id;
    for (const auto &rt : std::as_const(*m_requestTypes))
        if (desks.contains(textMember(rt, "serviceDeskId").value_or(QString())))
            out << rt;
    return out;
}

JsonValue CreateScreenBloc::requestTypeValue(const JsonValue &requestType)
{
    std::optional<QString> icon;
    const json::Node n = requestType.node();
    if (n.isObject()) {
        n.with("icon", [&icon](const json::Node &iconNode) {
            if (iconNode.isText()) {
                icon = iconNode.toText();
            } else if (iconNode.isObject()) {
                iconNode.with("_links", [&icon](const json::Node &links) {
                    if (!links.isObject())
                        return;
                    links.with("iconUrls", [&icon](const json::Node &urls) {
                        if (!urls.isObject())
                            return;
                        for (std::string_view size : {"48x48", "24x24", "16x16"}) {
                            if (auto url = urls.optText(size)) {
                                icon = url;
                                return;
                            }
                        }
                    });
                });
            }
        });
    }
    json::ObjectWriter w;
    w.add("serviceDeskId", textMember(requestType, "serviceDeskId").value_or(QString()));
    w.add("requestTypeId", textMember(requestType, "id").value_or(QString()));
    w.add("issueTypeId", textMember(requestType, "issueTypeId").value_or(QString()));
    w.add("icon", icon.value_or(QString()));
    w.add("description", textMember(requestType, "description").value_or(QString()));
    return std::move(w).build();
}

void CreateScreenBloc::showRequestType(const std::optional<JsonValue> &requestType)
{
    if (!m_requestTypeSelector)
        return;
    if (!requestType) {
        m_requestTypeSelector->setDisplayValue(fields::selectValuePlaceholder());
        m_requestTypeSelector->setServerValue(json::ObjectWriter().build());
        return;
    }
    const JsonValue value = requestTypeValue(*requestType);
    m_requestTypeSelector->setDisplayValue(
        SelectFieldParam(textMember(*requestType, "name"), textMember(value, "icon")));
    m_requestTypeSelector->setServerValue(value);
}

void CreateScreenBloc::buildRequestTypeSelector(RequestTypeCallback variant, QList<IssueTypeItem> issueTypes)
{
    m_isServiceDeskProject = true;
    fields::SelectFieldSettings s;
    s.labelText = text(u"requestType"_s, u"Request type"_s);
    s.valueType = FieldValueTypeEnum::RequestType;
    for (const auto &rt : projectRequestTypes(m_projectId.value_or(QString())))
        s.items << fields::FieldItem(rt);
    QPointer<CreateScreenBloc> self(this);
    s.onSetServerValue = [self, variant, issueTypes](const ServerValue &value) {
        if (self)
            self->onRequestTypeValue(variant, issueTypes, value);
    };
    m_requestTypeSelector = std::make_shared<SelectFieldModel>(u"requesttype"_s, std::move(s));
}

void CreateScreenBloc::onRequestTypeValue(RequestTypeCallback variant, const QList<IssueTypeItem> &issueTypes,
                                          const ServerValue &value)
{
    const bool chosen = !issue_forms::rules::isEmpty(value);
    if (chosen) {
        const QString typeId = textMember(*value, "issueTypeId").value_or(QString());
        for (const auto &type : issueTypes) {
            if (issueTypeIdOf(type) == typeId) {
                showIssueType(type);
                break;
            }
        }
    }
    if (variant == RequestTypeCallback::A && !m_useRequestTypeFields)
        return;
    if (!chosen)
        m_useRequestTypeFields = false;
    setStackLoader(true);
    getCreateScreenFields(m_issueTypeId.value_or(QString()), m_projectId.value_or(QString()),
                          selectorValueText(m_projectSelector), m_useRequestTypeFields);
}

void CreateScreenBloc::syncRequestTypeWithIssueType(const QString &issueTypeId)
{
    if (!m_requestTypeSelector || !m_requestTypes)
        return;
    try {
        const ServerValue current = m_requestTypeSelector->getServerValue();
        if (current && current->node().isObject() && textMember(*current, "issueTypeId") == issueTypeId)
            return;
        std::optional<JsonValue> match;
        for (const auto &rt : projectRequestTypes(m_projectId.value_or(QString()))) {
            if (textMember(rt, "issueTypeId") == issueTypeId) {
                match = rt;
                break;
            }
        }
        showRequestType(match);
    } catch (const std::exception &e) {
        qCWarning(lcCreateForm) << "Error selecting request type: " << e.what();
    }
}

// ---- start-up ----

QCoro::Task<> CreateScreenBloc::onInitCall(InitCall, Emit out)
{
    setStackLoader(false);
    // The site's texts for refused fields were about the closed form only.
    m_scope.clearFieldErrors();
    m_requestTypeFieldId.reset();
    m_createMetaResponse.reset();
    m_fieldOrder.reset();
    m_sortedTabs.clear();
    setFieldsList({});
    m_previousFields.clear();
    out(next<CreateScreenInitial>());
    co_return;
}

QCoro::Task<> CreateScreenBloc::readProjectList()
{
    auto self = guard(this);
    const auto versions = co_await network::ServerInfoApiCalls::getJiraVersion(u"CreateScreenBloc"_s);
    if (!self)
        co_return;
    QList<int> numbers;
    for (qint64 n : versions.value_or(QList<qint64>{}))
        numbers << int(n);
    const bool cloud = isCloud();
    m_isVersion9OrUp = network::CreateApiCalls::usesDataCenter9CreateMeta(cloud, numbers);
    m_isVersion8OrUp = !cloud && !numbers.isEmpty() && numbers.first() >= 8;

    if (m_isVersion9OrUp) {
        m_projects = co_await network::ProjectsApiCalls::getProjectsTypesMetaDataV9();
    } else {
        const auto projects = co_await network::CreateApiCalls::getProjectsTypesMetaData();
        m_projects = projects.value_or(QList<ProjectMetaData>{});
    }
    if (!self)
        co_return;

    if (m_isVersion8OrUp) {
        const auto html = co_await network::ProjectsApiCalls::getProjectEditHtml();
        if (!self)
            co_return;
        if (html) {
            if (const auto read = readQuickCreateProjects(*html, m_projects)) {
                if (read->label)
                    m_projectLabel = read->label;
                // Without groups the sheet lists the projects flat; empty
                // sections would show none of them.
                if (read->sections.isEmpty())
                    m_projectSections.reset();
                else
                    m_projectSections = read->sections;
                m_projects = read->projects;
            }
        }
    } else if (cloud) {
        m_projectSections.reset();
        try {
            const auto all = co_await network::ProjectsApiCalls::getProjects(u"CreateScreenBloc"_s);
            if (!self)
                co_return;
            m_projectTypeKeys.clear();
            for (const auto &p : all)
                if (p.id && p.projectTypeKey)
                    m_projectTypeKeys.insert(*p.id, *p.projectTypeKey);
            m_requestTypes = co_await RequestTypesApiCalls::getCloudRequestTypeMaps();
            if (!self)
                co_return;
            m_serviceDesks = co_await RequestTypesApiCalls::getCloudServiceDesks();
        } catch (const std::exception &e) {
            qCInfo(lcCreateForm) << "no service-desk support:" << failureText(e);
        }
    }
}

std::optional<CreateScreenBloc::QuickCreateProjects>
CreateScreenBloc::readQuickCreateProjects(const QString &editHtml, const QList<ProjectMetaData> &projects)
{
    const auto doc = html::HtmlDocument::parse(editHtml);
    const html::HtmlNode group = doc.root().selectFirst(u".field-group");
    if (!group)
        return std::nullopt;
    QuickCreateProjects out;
    if (const html::HtmlNode label = group.selectFirst(u"label")) {
        const QString inner = label.innerHtml();
        const qsizetype cut = inner.indexOf(u'<');
        out.label = cut < 0 ? inner : inner.left(cut);
    }
    const auto inner = html::HtmlDocument::parse(group.innerHtml());
    const html::HtmlNode options = inner.root().selectFirst(u"#project-options");
    const auto suggestions = options ? options.attribute(u"data-suggestions") : std::nullopt;
    if (!suggestions) {
        out.projects = projects;
        return out.label ? std::optional(out) : std::nullopt;
    }
    const auto parsed = JsonValue::parse(suggestions->toUtf8());
    if (parsed.isLeft() || !parsed.rightValue().node().isList())
        return out.label ? std::optional(out) : std::nullopt;
    try {
        const json::Node groups = parsed.rightValue().node();
        groups.items([&](const json::Node &grp) {
            grp.expect(json::Kind::Object);
            const QString sectionLabel = grp.optText("label").value_or(QString());
            out.sections << sectionLabel;
            grp.optList("items", [&](const json::Node &item) {
                item.expect(json::Kind::Object);
                const auto value = item.optValue("value");
                const QString id = value ? fields::textForm(*value).value_or(QString()) : QString();
                for (const auto &p : projects) {
                    if (p.id == id) {
                        // Labelled with its group, the section the project sheet
                        // lists it under.
                        out.projects << p.copyWith(sectionLabel);
                        break;
                    }
                }
                return 0;
            });
            return 0;
        });
    } catch (const std::exception &e) {
        qCInfo(lcCreateForm) << "unreadable quick-create project list:" << e.what();
        return std::nullopt;
    }
    return out;
}

QCoro::Task<> CreateScreenBloc::onGetProjectsFromServer(GetProjectsFromServer e, Emit out)
{
    auto self = guard(this);
    m_isServiceDeskProject = false;
    m_useRequestTypeFields = false;
    m_requestTypeSelector.reset();
    m_scope.clearFieldErrors();
    setFieldsList({});
    m_isSubTask = e.isSubTask;
    m_linkedIssueKey = e.linkedIssueKey;
    out(next<CreateScreenLoading>());

    m_preferredProjectId = local_data::SharedPreferenceWrapper::getRecentProject();
    m_preferredIssueType = local_data::SharedPreferenceWrapper::getRecentIssueType();
    m_preferredProjectGiven = false;
    if (e.selectedIssueTypeId && !e.selectedIssueTypeId->isEmpty())
        m_preferredIssueType = *e.selectedIssueTypeId;
    if (e.selectedProjectId && !e.selectedProjectId->isEmpty()) {
        m_preferredProjectId = *e.selectedProjectId;
        m_preferredProjectGiven = true;
        // A project given without a type (none used before) opens on its first type,
        // so the project is chosen rather than dropped for want of a type.
        if (m_preferredIssueType.isEmpty())
            m_preferredIssueType = kFirstIssueType;
    }
    if (m_isSubTask) {
        m_preferredProjectId = e.subTaskProjectId.value_or(QString());
        m_preferredProjectGiven = true;
        m_parentIssueKey = e.subTaskIssueKey;
        m_parentIssueId = e.subTaskIssueId;
        m_preferredIssueType.clear();
    }
    try {
        co_await readProjectList();
        if (!self)
            co_return;
        out(next<CreateScreenProjectsLoaded>());
        add(BuildProjectsAndIssueFields{m_projects});
    } catch (const std::exception &ex) {
        if (!self)
            co_return;
        qCWarning(lcCreateForm) << "project list failed:" << failureText(ex);
        auto error = next<CreateGetFieldsError>();
        error.message = u"Cannot get project or issue types fields"_s;
        out(error);
    }
}

QCoro::Task<> CreateScreenBloc::onBuildProjectsAndIssueFields(BuildProjectsAndIssueFields e, Emit out)
{
    auto self = guard(this);
    if (!std::holds_alternative<CreateScreenProjectsLoaded>(state()) || m_projects.isEmpty()) {
        auto error = next<CreateGetFieldsError>();
        error.message = text(u"getCreateProjectsError"_s, u"Error loading projects or issue types"_s);
        out(error);
        co_return;
    }
    m_projectSelector = makeProjectSelector(e.projects);
    QList<IssueTypeItem> issueTypes;
    std::optional<ProjectMetaData> chosen;

    if (!m_preferredProjectId.isEmpty() && (!m_preferredIssueType.isEmpty() || m_isSubTask)) {
        for (const auto &p : std::as_const(e.projects)) {
            if ((m_isSubTask ? p.id : p.key) == m_preferredProjectId) {
                chosen = p;
                break;
            }
        }
        if (chosen) {
            m_preselectedProjectKey = chosen->key;
            m_projectSelector->setDisplayValue(SelectFieldParam(chosen->name, avatarOf(*chosen)));
            m_projectSelector->setServerValue(JsonValue::fromText(chosen->key.value_or(QString())));
            m_projectId = chosen->id;
            if (m_isVersion9OrUp) {
                const auto types = co_await network::ProjectsApiCalls::tryProjectIssueTypes(chosen->id.value_or(QString()));
                if (!self)
                    co_return;
                // A failed call is the error; a project without types is none.
                for (const auto &t : types.value_or(QList<IssueTypeItem>{}))
                    if (t.subtask.value_or(false) == m_isSubTask)
                        issueTypes << t;
                if (!types)
                    out(next<CreateScreenLoadingError>());
            } else {
                issueTypes = filteredIssueTypes(*chosen);
            }
        } else {
            // A project the opener asked for must be offered; a stored recent
            // one that is no longer offered is forgotten.
            if (m_preferredProjectGiven) {
                if (m_services.outcomes) {
                    m_services.outcomes->closeForm();
                    m_services.outcomes->showToast(text(u"createPermissionError"_s,
                                                        u"You don't have the needed permission to view this project"_s));
                }
            } else {
                clearRecentChoice();
            }
            m_preferredProjectId.clear();
            m_preferredIssueType.clear();
        }
    }

    makeIssueTypeSelector(issueTypes);
    if (m_isSubTask)
        add(SetIssueFieldItems{issueTypes});

    const bool serviceDesk = chosen && projectIsServiceDesk(chosen->id.value_or(QString()));
    if (!m_preferredProjectId.isEmpty() && !issueTypes.isEmpty() && !m_preferredIssueType.isEmpty()) {
        setStackLoader(true);
        IssueTypeItem type = issueTypes.first();
        if (m_preferredIssueType != kFirstIssueType) {
            for (const auto &t : std::as_const(issueTypes)) {
                if (t.name == m_preferredIssueType || t.id == m_preferredIssueType) {
                    type = t;
                    break;
                }
            }
        }
        m_issueTypeId = type.id;
        showIssueType(type);
        if (serviceDesk) {
            buildRequestTypeSelector(RequestTypeCallback::A, issueTypes);
            syncRequestTypeWithIssueType(issueTypeIdOf(type));
        }
        setStackLoader(true);
        getCreateScreenFields(issueTypeIdOf(type), m_projectId.value_or(QString()),
                              selectorValueText(m_projectSelector));
    } else if (!m_preferredProjectId.isEmpty() && m_isSubTask && issueTypes.size() == 1) {
        const IssueTypeItem type = issueTypes.first();
        m_issueTypeId = type.id;
        showIssueType(type);
        if (serviceDesk)
            buildRequestTypeSelector(RequestTypeCallback::B, issueTypes);
        setStackLoader(true);
        getCreateScreenFields(issueTypeIdOf(type), m_projectId.value_or(QString()),
                              selectorValueText(m_projectSelector));
        m_preferredIssueType.clear();
        m_preferredProjectId.clear();
    }

    if (m_isSubTask) {
        m_firstSection = {m_issueTypeSelector};
    } else {
        m_firstSection = {m_projectSelector, m_issueTypeSelector};
        if (m_isServiceDeskProject && m_requestTypeSelector)
            m_firstSection << m_requestTypeSelector;
    }
    emitLoaded(out);
}

QCoro::Task<> CreateScreenBloc::onProjectFieldTap(ProjectFieldTap e, Emit out)
{
    auto self = guard(this);
    const ProjectMetaData project = e.project;
    if (!m_isSubTask)
        local_data::SharedPreferenceWrapper::setRecentProject(project.key.value_or(QString()));
    if (!m_fields.isEmpty())
        m_previousFields = m_fields;
    setFieldsList({});
    m_sortedTabs.clear();
    if (m_firstSection.size() == 3)
        m_firstSection.removeLast();
    m_isServiceDeskProject = false;
    m_requestTypeSelector.reset();
    m_createMetaResponse.reset();
    m_fieldOrder.reset();
    m_projectSelector->setDisplayValue(SelectFieldParam(project.name, avatarOf(project)));
    m_projectSelector->setServerValue(JsonValue::fromText(project.key.value_or(QString())));
    m_projectId = project.id;
    if (!m_issueTypeSelector)
        makeIssueTypeSelector({});

    QList<IssueTypeItem> types;
    bool typesKnown = false;
    m_openIssueTypesWhenLoaded = false;
    if (m_isVersion9OrUp) {
        m_issueTypeSelector->apiCallOnInit = true;
        awaitIssueTypes();
        const auto all = co_await network::ProjectsApiCalls::getProjectIssueTypes(project.id.value_or(QString()));
        if (!self || m_projectId != project.id)
            co_return;
        for (const auto &t : all)
            if (t.subtask.value_or(false) == m_isSubTask)
                types << t;
        setIssueTypeItems(types);
        if (std::exchange(m_openIssueTypesWhenLoaded, false) && m_issueTypeSelector->onWidgetTap)
            m_issueTypeSelector->onWidgetTap();
    } else {
        types = filteredIssueTypes(project);
        typesKnown = true;
        add(SetIssueFieldItems{types});
    }
    if (m_issueTypeSelector->defaultSelectFieldParam)
        m_issueTypeSelector->setDisplayValue(*m_issueTypeSelector->defaultSelectFieldParam);

    if (typesKnown && !m_preferredIssueType.isEmpty() && !m_preferredProjectId.isEmpty() && !types.isEmpty()) {
        for (const auto &t : std::as_const(types)) {
            if (t.id == m_preferredIssueType) {
                add(IssueFieldTap{t});
                co_return;
            }
        }
    }
    if (projectIsServiceDesk(project.id.value_or(QString()))) {
        buildRequestTypeSelector(RequestTypeCallback::B, types);
        m_firstSection << m_requestTypeSelector;
    }
    emitLoaded(out);
}

QCoro::Task<> CreateScreenBloc::onSetIssueFieldItems(SetIssueFieldItems e, Emit out)
{
    setIssueTypeItems(e.issueTypes);
    emitLoaded(out);
    co_return;
}

QCoro::Task<> CreateScreenBloc::onIssueFieldTap(IssueFieldTap e, Emit out)
{
    const IssueTypeItem type = e.issueType;
    if (!m_isSubTask) {
        local_data::SharedPreferenceWrapper::setRecentProject(selectorValueText(m_projectSelector));
        local_data::SharedPreferenceWrapper::setRecentIssueType(type.name.value_or(QString()));
    }
    m_issueTypeId = type.id;
    setStackLoader(true);
    if (!m_fields.isEmpty())
        m_previousFields = m_fields;
    setFieldsList({});
    m_createMetaResponse.reset();
    m_fieldOrder.reset();
    m_sortedTabs.clear();
    showIssueType(type);
    if (m_isServiceDeskProject && m_firstSection.size() == 3)
        syncRequestTypeWithIssueType(issueTypeIdOf(type));
    emitLoaded(out);
    // Picking an issue type always loads the issue's own fields.
    m_useRequestTypeFields = false;
    getCreateScreenFields(issueTypeIdOf(type), m_projectId.value_or(QString()), selectorValueText(m_projectSelector));
    co_return;
}

QCoro::Task<> CreateScreenBloc::onUseRequestTypeFields(UseRequestTypeFields e, Emit out)
{
    m_useRequestTypeFields = e.useRequestTypeFields;
    setStackLoader(true);
    getCreateScreenFields(m_issueTypeId.value_or(QString()), m_projectId.value_or(QString()),
                          selectorValueText(m_projectSelector), m_useRequestTypeFields);
    if (std::holds_alternative<CreateScreenLoaded>(state())) {
        auto s = std::get<CreateScreenLoaded>(state());
        s.revision = ++m_revision;
        s.useRequestTypeFields = m_useRequestTypeFields;
        out(s);
    }
    co_return;
}

// ---- metadata ----

void CreateScreenBloc::getCreateScreenFields(QString issueTypeId, QString projectId, QString projectKey,
                                             bool useRequestTypeFields)
{
    const quint64 generation = ++m_fieldsGeneration;
    runDetached(loadCreateScreenFields(std::move(issueTypeId), std::move(projectId), std::move(projectKey),
                                       useRequestTypeFields, generation),
                u"create form fields"_s);
}

QCoro::Task<> CreateScreenBloc::loadCreateScreenFields(QString issueTypeId, QString projectId, QString projectKey,
                                                       bool useRequestTypeFields, quint64 generation)
{
    auto self = guard(this);
    std::optional<ScreenMetaResponse> meta;
    std::optional<ScreenFieldOrderResponse> order;
    bool failed = false;
    if (useRequestTypeFields) {
        const ServerValue chosen = m_requestTypeSelector ? m_requestTypeSelector->getServerValue() : std::nullopt;
        const QString deskId = chosen ? textMember(*chosen, "serviceDeskId").value_or(QString()) : QString();
        const QString typeId = chosen ? textMember(*chosen, "requestTypeId").value_or(QString()) : QString();
        try {
            meta = co_await RequestTypesApiCalls::getRequestFields(projectKey, issueTypeId, deskId, typeId);
        } catch (const std::exception &e) {
            qCWarning(lcCreateForm) << "request fields failed:" << failureText(e);
            failed = true;
        }
    } else {
        auto orderTask = fieldOrderOrNothing(projectId, issueTypeId, m_isSubTask, m_parentIssueId.value_or(QString()));
        try {
            if (m_isVersion9OrUp)
                meta = co_await network::CreateApiCalls::getCreateMetaDataV9(projectKey, issueTypeId);
            else
                meta = co_await network::CreateApiCalls::getCreateMetaData(projectKey, issueTypeId);
        } catch (const std::exception &e) {
            qCWarning(lcCreateForm) << "create metadata failed:" << failureText(e);
            failed = true;
        }
        order = co_await std::move(orderTask);
    }
    if (!self || generation != m_fieldsGeneration)
        co_return;
    if (failed) {
        setStackLoader(false);
        auto error = next<CreateGetFieldsError>();
        error.message = text(u"getCreateProjectsError"_s, u"Error loading projects or issue types"_s);
        setState(error);
        co_return;
    }
    m_createMetaResponse = meta;
    m_fieldOrder = useRequestTypeFields ? std::nullopt : order;

    auto load = std::make_shared<FieldsLoad>(this, projectId, issueTypeId, useRequestTypeFields);
    app_util::HandleFieldsInputs in;
    in.scope = load->scope();
    in.screenMetadata = m_createMetaResponse;
    if (m_linkedIssueKey && !m_linkedIssueKey->isEmpty())
        in.prefill = app_util::PrefillMap::forLinkedIssue(*m_linkedIssueKey);
    in.isSubTask = m_isSubTask;
    in.isVersion9OrUp = m_isVersion9OrUp;
    in.issueContextId = issueTypeId;
    in.fieldOrder = m_fieldOrder;
    in.projectId = projectId;
    in.projectKey = projectKey;
    in.screenType = ScreensEnum::CreateScreen;
    in.isRequestTypeForm = m_isServiceDeskProject;
    load->engine = std::make_unique<app_util::HandleFieldsScreen>(std::move(in), m_services.fieldServices);
    m_currentLoad = load;
    try {
        co_await load->engine->showScreenFields();
    } catch (const std::exception &e) {
        qCWarning(lcCreateForm) << "field build failed:" << e.what();
    }
    if (!self)
        co_return;
    setStackLoader(false);
}

void CreateScreenBloc::fieldsLoaded(BuildFields event) { add(std::move(event)); }

void CreateScreenBloc::buildFields(std::shared_ptr<FieldModelList> fields, std::optional<QList<SortedTabs>> sortedTabs,
                                   std::function<void()>)
{
    if (!fields)
        return;
    BuildFields event;
    event.fields = *fields;
    event.sortedTabs = sortedTabs.value_or(QList<SortedTabs>{});
    event.projectId = m_projectId.value_or(QString());
    event.issueTypeId = m_issueTypeId.value_or(QString());
    event.requestTypeMode = m_useRequestTypeFields;
    add(std::move(event));
}

QCoro::Task<> CreateScreenBloc::onBuildFields(BuildFields e, Emit out)
{
    // A build for a choice the user has since left is not shown.
    if (e.projectId != m_projectId.value_or(QString()) || e.issueTypeId != m_issueTypeId.value_or(QString()) ||
        e.requestTypeMode != m_useRequestTypeFields)
        co_return;
    FieldModelList fields = e.fields;
    m_sortedTabs = e.sortedTabs;
    m_requestTypeFieldId.reset();
    if (m_isServiceDeskProject && !m_useRequestTypeFields) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields.at(i)->apiType() == FieldApiTypeEnum::GetRequestType) {
                m_requestTypeFieldId = fields.at(i)->fieldId();
                fields.removeAt(i);
                break;
            }
        }
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldModelPtr &fresh = fields.at(i);
        for (const auto &old : std::as_const(m_previousFields)) {
            if (old->fieldId() != fresh->fieldId())
                continue;
            auto newSelect = std::dynamic_pointer_cast<SelectFieldModel>(fresh);
            auto oldSelect = std::dynamic_pointer_cast<SelectFieldModel>(old);
            auto newMulti = std::dynamic_pointer_cast<fields::MultiSelectFieldModel>(fresh);
            auto oldMulti = std::dynamic_pointer_cast<fields::MultiSelectFieldModel>(old);
            if (newSelect) {
                if (oldSelect && (newSelect->autoCompleteUrl == oldSelect->autoCompleteUrl ||
                                  newSelect->items() == oldSelect->items())) {
                    if (const auto shown = oldSelect->getDisplayValue())
                        newSelect->setDisplayValue(*shown);
                    newSelect->setServerValue(oldSelect->getServerValue());
                }
            } else if (newMulti) {
                if (fresh->fieldId() != u"attachment"_s && oldMulti &&
                    newMulti->autoCompleteUrl == oldMulti->autoCompleteUrl && newMulti->items() == oldMulti->items())
                    fields[i] = old;
            } else if (fresh->fieldId() != u"attachment"_s) {
                fields[i] = old;
            }
            break;
        }
    }
    setFieldsList(fields);
    emitLoaded(out);
    co_return;
}

// ---- edits ----

void CreateScreenBloc::updateField(int position, FieldModelPtr model)
{
    add(UpdateField{position, std::move(model)});
}

void CreateScreenBloc::retryFailedAttachments(FieldModelPtr attachmentField)
{
    if (auto field = std::dynamic_pointer_cast<fields::AttachmentFieldModel>(attachmentField))
        add(RetryUploadingFailedAttachments{field});
}

QCoro::Task<> CreateScreenBloc::onUpdateField(UpdateField e, Emit out)
{
    const bool loaded = std::holds_alternative<CreateScreenLoaded>(state());
    if (e.index >= 0) {
        if (e.index < m_fields.size() && e.field) {
            m_fields[e.index] = e.field;
            e.field->setScreensType(ScreensEnum::CreateScreen);
            m_fieldListModel.replace(e.index, e.field);
        }
        if (loaded)
            emitLoaded(out);
        co_return;
    }
    auto selector = std::dynamic_pointer_cast<SelectFieldModel>(e.field);
    if (!selector)
        co_return;
    int index = e.index;
    if (index == -3) {
        if (m_useRequestTypeFields || m_firstSection.size() < 3)
            co_return;
        m_firstSection[2] = selector;
        m_requestTypeSelector = selector;
        if (loaded)
            emitLoaded(out);
        co_return;
    }
    const bool valueEmpty = issue_forms::rules::isEmpty(selector->getServerValue());
    // In a sub-task form the first selector is the issue-type selector.
    const bool issueTypeChange = index == -2 || (index == -1 && m_isSubTask);
    if (!issueTypeChange && index == -1) {
        if (m_issueTypeSelector) {
            m_issueTypeSelector->clearValue();
            m_issueTypeSelector->setItems({});
        }
        if (m_firstSection.size() == 3)
            m_firstSection.removeLast();
        m_isServiceDeskProject = false;
    } else if (issueTypeChange && m_isServiceDeskProject && m_firstSection.size() == 3 && valueEmpty) {
        showRequestType(std::nullopt);
    }
    const qsizetype at = -index - 1;
    if (at < m_firstSection.size()) {
        m_firstSection[at] = selector;
        if (at == 0 && !m_isSubTask)
            m_projectSelector = selector;
        else if (issueTypeChange)
            m_issueTypeSelector = selector;
    }
    if (valueEmpty)
        clearRecentChoice();
    m_sortedTabs.clear();
    if (loaded)
        emitLoaded(out, FieldModelList{});
    co_return;
}

// ---- the request ----

QCoro::Task<> CreateScreenBloc::onOnCreateIssue(OnCreateIssue, Emit)
{
    // A description typed just before Create is still waiting to be written back.
    fields::MarkdownFieldModel::writeBackPending(m_fields);
    add(BuildIssueJson{});
    co_return;
}

QCoro::Task<> CreateScreenBloc::onBuildIssueJson(BuildIssueJson, Emit out)
{
    emitLoaded(out);
    // Typed text a field cannot send (letters for a number, an estimate that
    // is no duration) is never sent as it is, nor silently left out.
    if (const QStringList unreadable = fields::unreadableInputs(m_fields); !unreadable.isEmpty()) {
        if (m_services.outcomes)
            m_services.outcomes->showAlert(text(u"invalidData"_s, u"Invalid Data"_s), unreadable.join(u'\n'), [] {});
        co_return;
    }
    const quint64 attempt = ++m_createAttempt;
    QPointer<CreateScreenBloc> waiting(this);
    const DialogHandle loading = m_services.outcomes ? m_services.outcomes->showWaiting([waiting, attempt] {
        if (waiting)
            waiting->stopWaitingForCreate(attempt);
    })
                                                     : 0;
    const bool requestMode = m_useRequestTypeFields;

    QList<std::pair<QString, JsonValue>> entries; // "fields", in order
    auto find = [&entries](const QString &id) -> const JsonValue * {
        for (const auto &[key, value] : entries)
            if (key == id)
                return &value;
        return nullptr;
    };
    auto put = [&entries](const QString &id, JsonValue value) {
        for (auto &[key, v] : entries) {
            if (key == id) {
                v = std::move(value);
                return;
            }
        }
        entries.push_back({id, std::move(value)});
    };
    std::optional<QString> raiseOnBehalfOf;
    std::shared_ptr<fields::AttachmentFieldModel> attachmentField;
    std::optional<JsonValue> linkedIssues;
    QStringList missing;

    const FieldModelList snapshot = m_fields;
    for (const auto &field : snapshot) {
        const QString id = field->fieldId();
        bool attachmentHoldsFiles = false;
        bool linksHoldIssues = false;
        try {
            const ServerValue value = field->getServerValue();
            const auto type = field->fieldType();
            if (id == kRaiseOnBehalfOf && requestMode) {
                if (value && value->node().isObject()) {
                    auto who = value->node().optText("name");
                    if (!who)
                        who = value->node().optText("accountId");
                    if (who && !who->isEmpty())
                        raiseOnBehalfOf = who;
                }
            } else if (id == u"attachment"_s) {
                if (!field->items().isEmpty()) {
                    attachmentField = std::dynamic_pointer_cast<fields::AttachmentFieldModel>(field);
                    attachmentHoldsFiles = true;
                }
            } else if (type == FieldType::LinkedIssues) {
                if (!issue_forms::rules::isEmpty(value)) {
                    linkedIssues = *value;
                    const auto issues = value->node().isObject() ? value->node().optValue("issues") : std::nullopt;
                    linksHoldIssues = issues && issues->node().isList() && issues->node().size() > 0;
                }
            } else if (std::dynamic_pointer_cast<fields::MarkdownFieldModel>(field)) {
                if (value && value->node().isText() && !value->node().toText().isEmpty())
                    put(id, *value);
            } else if (!fields::isChoiceKind(type)) {
                const std::optional<JsonValue> filled =
                    value && !value->isNull() ? withoutEmptyTexts(*value) : std::nullopt;
                if (filled && !(filled->node().isObject() && filled->node().size() == 0) &&
                    !isUnsetPlaceholder(*filled)) {
                    JsonValue sent = *filled;
                    if (auto text = std::dynamic_pointer_cast<fields::CreateTextFieldModel>(field);
                        text && text->isNumber && value->node().isText()) {
                        bool ok = false;
                        const QString t = value->node().toText();
                        if (text->isFloat) {
                            const double d = t.toDouble(&ok);
                            if (ok)
                                sent = JsonValue::fromReal(d);
                        } else {
                            const qint64 n = t.toLongLong(&ok);
                            if (ok)
                                sent = JsonValue::fromInt(n);
                        }
                    }
                    put(id, sent);
                }
            } else if (value && !value->isNull() && !(value->node().isObject() && value->node().size() == 0) &&
                       !isUnsetPlaceholder(*value) && !(value->node().isList() && value->node().size() == 0)) {
                const auto api = field->apiType();
                const json::Node n = value->node();
                if (api == FieldApiTypeEnum::GetInsightDefaults || api == FieldApiTypeEnum::GetInsightCloud) {
                    if (n.isList()) {
                        put(id, *value);
                    } else {
                        json::ArrayWriter list;
                        list.push(*value);
                        put(id, std::move(list).build());
                    }
                } else if (type == FieldType::LabelField) {
                    if (n.isList()) {
                        json::ArrayWriter labels;
                        n.items([&labels](const json::Node &entry) {
                            if (entry.isObject() && entry.present("label"))
                                entry.with("label", [&labels](const json::Node &l) { labels.push(l.toValue()); });
                            else
                                labels.push(entry.toValue());
                            return 0;
                        });
                        put(id, std::move(labels).build());
                    } else {
                        put(id, *value);
                    }
                } else if (const std::optional<JsonValue> kept = withoutEmptyTexts(*value);
                           kept && !(kept->node().isObject() && kept->node().size() == 0)) {
                    put(id, *kept);
                }
            }
        } catch (const std::exception &e) {
            qCWarning(lcCreateForm) << "field" << id << "left out of the request:" << e.what();
        }

        if (!field->getIsRequired())
            continue;
        bool filled = false;
        if (id == kRaiseOnBehalfOf) {
            filled = !requestMode || (raiseOnBehalfOf && !raiseOnBehalfOf->isEmpty());
        } else if (id == u"attachment"_s) {
            filled = attachmentHoldsFiles;
        } else if (field->fieldType() == FieldType::LinkedIssues) {
            filled = linksHoldIssues;
        } else if (const JsonValue *sent = find(id)) {
            const json::Node n = sent->node();
            if (n.isNumber())
                filled = !std::isnan(n.toReal());
            else if (n.isFlag())
                filled = true;
            else
                filled = !issue_forms::rules::isEmpty(*sent);
        }
        if (!filled)
            missing << field->getLabelText();
    }

    if (!missing.isEmpty()) {
        const QString message = missing.size() == 1
                                    ? u"Field : "_s + missing.first() + u" is required"_s
                                    : u"Fields : "_s + missing.join(u", "_s) + u" are required"_s;
        if (m_services.outcomes) {
            m_services.outcomes->close(loading);
            QPointer<CreateScreenBloc> self(this);
            m_services.outcomes->showAlert(text(u"alert"_s, u"Alert"_s), message, [self] {
                if (self)
                    self->setState(self->loadedState());
            });
        }
        co_return;
    }

    json::ObjectWriter fieldsObject;
    json::ObjectWriter body;
    if (requestMode) {
        for (const auto &[key, value] : entries)
            fieldsObject.add(key.toStdString(), value);
        body.add("requestFieldValues", std::move(fieldsObject));
        if (m_requestTypeSelector) {
            const ServerValue chosen = m_requestTypeSelector->getServerValue();
            if (chosen && chosen->node().isObject()) {
                body.addIfPresent("serviceDeskId", textMember(*chosen, "serviceDeskId"));
                body.addIfPresent("requestTypeId", textMember(*chosen, "requestTypeId"));
            }
        }
        body.addIfPresent("raiseOnBehalfOf", raiseOnBehalfOf);
    } else {
        const QString projectKey =
            m_isSubTask ? m_preselectedProjectKey.value_or(QString()) : selectorValueText(m_projectSelector);
        fieldsObject.add("project", oneEntry("key", projectKey));
        fieldsObject.add("issuetype", oneEntry("id", selectorValueText(m_issueTypeSelector)));
        if (m_isSubTask)
            fieldsObject.add("parent", oneEntry("key", m_parentIssueKey.value_or(QString())));
        if (m_requestTypeFieldId && m_isServiceDeskProject && m_requestTypeSelector) {
            const ServerValue chosen = m_requestTypeSelector->getServerValue();
            const auto requestTypeId = chosen ? textMember(*chosen, "requestTypeId") : std::nullopt;
            if (requestTypeId && !requestTypeId->isEmpty())
                fieldsObject.add(m_requestTypeFieldId->toStdString(), *requestTypeId);
        }
        for (const auto &[key, value] : entries)
            fieldsObject.add(key.toStdString(), value);
        body.add("fields", std::move(fieldsObject));
        body.add("update", json::ObjectWriter());
    }
    CreateIssue create;
    create.issueJson = std::move(body).build();
    create.attachmentField = attachmentField;
    create.isRequest = requestMode;
    create.linkedIssues = linkedIssues;
    create.attempt = attempt;
    m_pendingLoading = loading;
    add(std::move(create));
}

QCoro::Task<bool> CreateScreenBloc::uploadAttachments(std::shared_ptr<fields::AttachmentFieldModel> field, bool retry)
{
    QPointer<CreateScreenBloc> self(this);
    const auto report = [self, field] {
        if (!self)
            return;
        int index = -1;
        for (qsizetype i = 0; i < self->m_fields.size(); ++i) {
            if (self->m_fields.at(i)->fieldId() == field->fieldId()) {
                index = int(i);
                break;
            }
        }
        self->add(UpdateField{index, field});
    };
    fields::AttachmentUploads::Options options;
    options.failedOnly = retry;
    options.marksFailure = true;
    if (const auto outcomes = m_services.outcomes)
        options.waitShown = [outcomes](std::function<void()> stopWaiting) -> std::function<void()> {
            const DialogHandle waiting = outcomes->showWaiting(std::move(stopWaiting));
            return [outcomes, waiting] { outcomes->close(waiting); };
        };
    auto task = fields::AttachmentUploads::run(field, m_createdIssueKey, options, report);
    const bool allOk = co_await std::move(task);
    co_return !allOk;
}

void CreateScreenBloc::storeRecent(const QString &summary, std::optional<QString> iconUrl)
{
    local_data::RecentlyViewed row;
    row.currentClickTimesStamp = m_services.nowMs();
    row.itemURL = baseUrl() + u"/browse/"_s + m_createdIssueKey;
    row.itemType = u"issue"_s;
    row.itemKeys = m_createdIssueKey;
    row.itemName = local_data::RecentlyViewed::issueName(summary);
    row.userID = AppBlocValues::currentUserId();
    row.itemIconURL = std::move(iconUrl);
    m_services.storeRecentItem(row);
}

void CreateScreenBloc::showCreateRefusal(const network::CallbackError &error)
{
    // Texts about fields go to their rows; the rest is told in an alert that
    // stays until closed.
    const QString left = error.fieldErrors().isEmpty()
                             ? error.text()
                             : issue_forms::placeFieldErrors(issue_forms::toastOn(m_services.outcomes), m_scope, m_fields,
                                                             error.fieldErrors(), network::wordsBesideFieldErrors(error));
    if (m_services.outcomes && (error.fieldErrors().isEmpty() || !left.isEmpty()))
        m_services.outcomes->showAlert(text(u"error"_s, u"Error"_s), network::issueNotCreated(left), [] {});
}

// The request may have reached the site already: the words say it may still
// create the issue, and the form keeps every value so Create can be pressed
// again.
void CreateScreenBloc::stopWaitingForCreate(quint64 attempt)
{
    if (attempt <= m_stoppedAttempt)
        return;
    m_stoppedAttempt = attempt;
    if (m_services.outcomes)
        m_services.outcomes->showAlert(
            text(u"alert"_s, u"Alert"_s),
            text(u"stoppedWaitingCreate"_s,
                 u"Stopped waiting. The site may still create the issue: look for it before you create it again."_s),
            [] {});
}

QCoro::Task<> CreateScreenBloc::onCreateIssue(CreateIssue e, Emit out)
{
    auto self = guard(this);
    DialogHandle loading = std::exchange(m_pendingLoading, 0);
    auto closeLoading = [this, &loading] {
        if (m_services.outcomes)
            m_services.outcomes->close(loading);
    };
    JsonValue reply;
    try {
        if (e.isRequest)
            reply = co_await RequestTypesApiCalls::createRequest(e.issueJson);
        else
            reply = co_await network::CreateApiCalls::createIssue(e.issueJson);
    } catch (const network::CallbackError &ex) {
        if (!self)
            co_return;
        if (e.attempt <= m_stoppedAttempt) {
            qCInfo(lcCreateForm) << "create answered after the wait was stopped:" << ex.text();
            co_return;
        }
        closeLoading();
        showCreateRefusal(ex);
        co_return;
    } catch (const std::exception &ex) {
        if (!self)
            co_return;
        if (e.attempt <= m_stoppedAttempt) {
            qCInfo(lcCreateForm) << "create answered after the wait was stopped:" << failureText(ex);
            co_return;
        }
        closeLoading();
        showCreateRefusal(network::CallbackError(network::failureWords(failureText(ex))));
        co_return;
    }
    if (!self)
        co_return;
    if (e.attempt <= m_stoppedAttempt) {
        // The user stopped waiting and may be creating it again: the form
        // stays as it is and nothing more is sent for this issue, but that it
        // was created is told, not dropped.
        QString key = textMember(reply, "key").value_or(QString());
        if (key.isEmpty())
            key = textMember(reply, "issueKey").value_or(QString());
        QString message = text(u"createdAfterStopped"_s, u"The site created %1 after you stopped waiting."_s).arg(key);
        if (e.attachmentField || e.linkedIssues)
            message += u' ' + text(u"createdAfterStoppedParts"_s,
                                   u"Its links and attachments from this form were not added."_s);
        if (m_services.outcomes)
            m_services.outcomes->showAlert(text(u"issueCreated"_s, u"Issue created"_s), message, [] {});
        co_return;
    }
    m_createdIssueKey = textMember(reply, "key").value_or(QString());
    m_createdIssueId = textMember(reply, "id").value_or(QString());
    // Created: the create's wait is over, and its Cancel would tell of an
    // issue the site may still create. The links and files that follow show
    // a plain indicator; a file's wait offers its own Cancel.
    if (m_services.outcomes) {
        m_services.outcomes->close(loading);
        loading = m_services.outcomes->showLoading();
    }
    if (e.isRequest) {
        if (m_createdIssueKey.isEmpty())
            m_createdIssueKey = textMember(reply, "issueKey").value_or(QString());
        if (m_createdIssueId.isEmpty())
            m_createdIssueId = textMember(reply, "issueId").value_or(QString());
    }

    // Each link is tried; one refused does not stop the others.
    QStringList failedLinks;
    if (!e.isRequest && e.linkedIssues && e.linkedIssues->node().isObject()) {
        const json::Node links = e.linkedIssues->node();
        responses::issue_link_types::IssueLinkTypeResponse linkType;
        linkType.id = textMember(*e.linkedIssues, "id");
        linkType.inWard = links.optFlag("inward").value_or(false);
        QStringList keys;
        if (const auto issues = links.optValue("issues"); issues && issues->node().isList())
            issues->node().items([&keys](const json::Node &k) {
                if (k.isText())
                    keys << k.toText();
                return 0;
            });
        const std::optional<QString> caller = u"CreateScreenBloc"_s;
        for (const QString &key : std::as_const(keys)) {
            // A link whose answer was lost is told by the issue's links read back.
            const issue_forms::rules::LinkRequest link{linkType.id.value_or(QString()), linkType.inWard, key,
                                                       m_createdIssueKey};
            auto sending = issue_forms::sendLink(link, *caller);
            const std::optional<QString> notStored = co_await std::move(sending);
            if (!self)
                co_return;
            if (notStored)
                failedLinks << key;
        }
    }

    bool uploadsFailed = false;
    if (e.attachmentField) {
        uploadsFailed = co_await uploadAttachments(e.attachmentField, false);
        if (!self)
            co_return;
    }
    closeLoading();
    emitLoaded(out);

    QString summary;
    for (const auto &f : std::as_const(m_fields)) {
        if (f->fieldId() == u"summary"_s) {
            const ServerValue v = f->getServerValue();
            if (v && v->node().isText())
                summary = v->node().toText();
            break;
        }
    }
    storeRecent(summary, std::nullopt);
    try {
        const QString icon = co_await network::IssuesApiCalls::getIssueTypeIcon(m_createdIssueKey);
        if (!self)
            co_return;
        storeRecent(summary, icon);
    } catch (const std::exception &ex) {
        if (!self)
            co_return;
        qCInfo(lcCreateForm) << "no issue-type icon:" << failureText(ex);
    }

    if (!m_services.outcomes)
        co_return;
    const QString created = text(u"issue"_s, u"issue"_s) + u' ' + m_createdIssueKey + u' ' +
                            text(u"issueCreatedSuccessfully"_s, u"issueCreatedSuccessfully"_s);
    if (uploadsFailed || !failedLinks.isEmpty()) {
        QString message = created;
        if (!failedLinks.isEmpty())
            message += u", "_s + text(u"issueLinksFailed"_s, u"not linked with"_s) + u' ' + failedLinks.join(u", "_s);
        if (uploadsFailed) {
            QList<AttachmentWidget> failed;
            for (const AttachmentWidget &entry : e.attachmentField->entries())
                if (!fields::AttachmentUploads::succeeded(entry))
                    failed << entry;
            e.attachmentField->setEntries(failed);
            int index = -1;
            for (qsizetype i = 0; i < m_fields.size(); ++i)
                if (m_fields.at(i) == e.attachmentField)
                    index = int(i);
            add(UpdateField{index, e.attachmentField});
            message += u", "_s + text(u"attachmentsErrorMessage"_s, u"attachmentsErrorMessage"_s);
        }
        m_services.outcomes->showSnackBar(message);
        co_return;
    }
    QPointer<CreateScreenBloc> guardSelf(this);
    auto attachment = e.attachmentField;
    m_services.outcomes->showSuccessDialog(
        created, text(u"openIssues"_s, u"Open issue"_s), text(u"createAnotherOne"_s, u"Create another"_s),
        [guardSelf] {
            if (!guardSelf)
                return;
            const QString id = guardSelf->m_createdIssueId;
            const QString key = guardSelf->m_createdIssueKey;
            guardSelf->add(InitCall{});
            // The form is done with: it closes, so the issue's page is not
            // left with an emptied create form behind it (its back arrow
            // would lead there).
            if (guardSelf->m_services.outcomes) {
                guardSelf->m_services.outcomes->closeForm();
                guardSelf->m_services.outcomes->openIssue(id, key);
            }
        },
        [guardSelf, attachment] {
            if (guardSelf)
                guardSelf->createAnother(attachment);
        },
        [guardSelf] {
            // Closed by Escape: the person stays on the form, which starts
            // afresh, so the issue just sent is not there to be sent again.
            if (guardSelf)
                guardSelf->add(InitCall{});
        });
}

// Keeps every value but the summary, the description and the attachments.
void CreateScreenBloc::createAnother(std::shared_ptr<fields::AttachmentFieldModel> attachmentField)
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const FieldModelPtr &f = m_fields.at(i);
        if (f->fieldId() == u"summary"_s) {
            f->clearValue();
            f->setServerValue(std::nullopt);
            add(UpdateField{int(i), f});
        } else if (attachmentField && f == attachmentField) {
            attachmentField->setEntries({});
            attachmentField->uploaded = false;
            attachmentField->uploading = false;
            attachmentField->uploadFailed = false;
            add(UpdateField{int(i), f});
        } else if (f->fieldId() == u"description"_s) {
            if (auto md = std::dynamic_pointer_cast<fields::MarkdownFieldModel>(f)) {
                if (md->textEditingController)
                    md->textEditingController->clear();
                // The editor's document too, or the next issue's editor would
                // still show the old text while nothing of it is sent.
                md->setIsUpdated(false);
                md->storedDelta.reset();
                md->editorController()->clear();
                md->setServerValue(std::nullopt);
                add(UpdateField{int(i), f});
            }
        }
    }
}

QCoro::Task<> CreateScreenBloc::onRetryUploadingFailedAttachments(RetryUploadingFailedAttachments e, Emit)
{
    if (!e.attachmentField || m_createdIssueKey.isEmpty())
        co_return;
    co_await uploadAttachments(e.attachmentField, true);
}

QVariantMap CreateScreenBloc::toMap(const CreateScreenState &state) const
{
    QVariantMap map;
    std::visit(
        [&map](const auto &s) {
            using S = std::decay_t<decltype(s)>;
            map.insert(u"revision"_s, s.revision);
            if constexpr (std::is_same_v<S, CreateScreenInitial>)
                map.insert(u"kind"_s, u"CreateScreenInitial"_s);
            else if constexpr (std::is_same_v<S, CreateScreenLoading>)
                map.insert(u"kind"_s, u"CreateScreenLoading"_s);
            else if constexpr (std::is_same_v<S, CreateScreenProjectsLoaded>)
                map.insert(u"kind"_s, u"CreateScreenProjectsLoaded"_s);
            else if constexpr (std::is_same_v<S, CreateScreenLoaded>) {
                map.insert(u"kind"_s, u"CreateScreenLoaded"_s);
                map.insert(u"projectId"_s, s.projectId);
                map.insert(u"useRequestTypeFields"_s, s.useRequestTypeFields);
                map.insert(u"fieldCount"_s, s.fieldsSection.size());
                map.insert(u"selectorCount"_s, s.firstSection.size());
            } else if constexpr (std::is_same_v<S, CreateGetFieldsError>) {
                map.insert(u"kind"_s, u"CreateGetFieldsError"_s);
                map.insert(u"message"_s, s.message);
            } else {
                map.insert(u"kind"_s, u"CreateScreenLoadingError"_s);
            }
        },
        state);
    return map;
}

} // namespace orvane::create_screen

#include "moc_create_screen_bloc.cpp"

template class orvane::bloc::Bloc<orvane::create_screen::CreateScreenBloc::EventType, orvane::create_screen::CreateScreenBloc::StateType>;

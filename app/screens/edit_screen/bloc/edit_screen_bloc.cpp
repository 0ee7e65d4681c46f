/*
 * Runs the form that edits one issue: reads the issue, builds its fields and writes the changes
 * back. Loading passes from onLoadIssueDetails to buildForm, whose engine reports through Load
 * with a BuildEditFields event that fills m_fields and emits the loaded state. Saving passes from
 * onBuildEditJson through applyEdit to onEditIssue, which writes the body first and then sends
 * files, links and the recorded changes. An assistant's description edit loads the form first too,
 * and its save is a callback run when the fields arrive. m_generation numbers the loads, so
 * results of an overtaken one are dropped after each wait.
 */
#include "app/screens/edit_screen/bloc/edit_screen_bloc.h"

#include "app/network/app_service/failure_words.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "app/app_util/parse_issues_values/parse_issues_values.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/functions/unreadable_input.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/network/app_service/api_types.h"
#include "app/network/extensions/create/create_api_calls.h"
#include "app/network/extensions/edit/edit_api_calls.h"
#include "app/network/extensions/issue_details/issue_details_api_calls.h"
#include "app/network/extensions/issues/issues_api_calls.h"
#include "app/screens/transition_screen/bloc/issue_form_load.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcEditForm, "orvane.editform")

using namespace Qt::Literals::StringLiterals;

namespace orvane::edit_screen {

using fields::ServerValue;
using json::JsonValue;
namespace rules = issue_forms::rules;
using rules::Members;

namespace {

const QString kClassName = u"EditScreenBloc"_s;

// No value, JSON null and {} all count as nothing chosen.
bool absentOrEmptyMap(const ServerValue &v) { return !v || v->isNull() || rules::isEmptyMap(v); }

// Holds references to objects of buildBody's loop, so a Step must not outlive its iteration. `ptr`
// shares ownership of the same model, for the attachment rule, which keeps it beyond the build.
struct Step {
    const fields::MainFieldsInterface &model;
    ServerValue value;
    const QString &issueKey;
    issue_forms::IssueFormChanges &changes;
    FieldModelPtr ptr;
};
using StepOut = rules::BodyParts<EditBody>;
using Rule = rules::FieldRule<Step, StepOut>;

// The choice kinds go in the body only once the user changed them.
void choiceValue(const Step &s, StepOut &o)
{
    if (!s.model.isUpdated() || rules::isUnsetPlaceholder(s.value))
        return;
    const QString id = s.model.fieldId();
    const auto api = s.model.apiType();
    const auto type = s.model.fieldType();
    // These two kinds are settled before the null-or-[] choice below, because their cleared form
    // is [] whatever the field type. A value that assetsList cannot turn into a list is left out
    // of the body.
    if (api == FieldApiTypeEnum::GetInsightDefaults || api == FieldApiTypeEnum::GetInsightCloud) {
        if (absentOrEmptyMap(s.value)) {
            o.fields.put(id, JsonValue::parse(QByteArrayView("[]")).rightValue());
        } else if (const ServerValue list = rules::assetsList(*s.value)) {
            o.fields.put(id, *list);
        }
        return;
    }
    if (type == FieldType::LabelField) {
        // A cleared label field is not skipped: labelList gets a null value instead, and its
        // result is sent.
        o.fields.put(id, s.value ? rules::labelList(*s.value) : rules::labelList(JsonValue()));
        return;
    }
    // A cleared choice: null clears a single value, [] a list; {} would be refused.
    if (absentOrEmptyMap(s.value)) {
        o.fields.put(id, type == FieldType::MultiSelectField ? JsonValue::parse(QByteArrayView("[]")).rightValue()
                                                             : JsonValue());
        return;
    }
    o.fields.put(id, *s.value);
}

// The field steps of the update body; the first rule that matches applies.
const Rule kEditRules[] = {
    {"change record",
     [](const Step &s) { return issue_forms::IssueFormChanges::kindOf(s.model).has_value(); },
     [](const Step &s, StepOut &) {
         // Such a field stays out of the body. It is recorded here and sent by m_changes.apply in
         // onEditIssue, once the body has been accepted. The dereference relies on the match above
         // having found a kind.
         s.changes.recordEditChange(*issue_forms::IssueFormChanges::kindOf(s.model), s.value);
     }},
    {"timetracking",
     [](const Step &s) { return s.model.fieldId() == u"timetracking"_s; },
     [](const Step &s, StepOut &o) {
         // Time tracking is written as an edit entry under "update", not as a plain value under
         // "fields".
         if (s.value && !s.value->isNull())
             o.update.put(u"timetracking"_s, rules::editEntry(*s.value));
     }},
    {"issue links",
     [](const Step &s) { return s.model.fieldId() == u"issuelinks"_s; },
     [](const Step &s, StepOut &o) { o.body.links << rules::linkRequests(s.value, s.issueKey); }},
    {"attachment",
     [](const Step &s) { return s.model.fieldId() == u"attachment"_s; },
     [](const Step &s, StepOut &o) {
         // Files cannot travel in the JSON, so the body only keeps the model, and onEditIssue
         // uploads its items after the save. With no items the pointer stays null and the upload
         // is skipped.
         if (!s.model.items().isEmpty())
             o.body.attachmentField = std::dynamic_pointer_cast<fields::AttachmentFieldModel>(s.ptr);
     }},
    {"choice", [](const Step &s) { return fields::isChoiceKind(s.model.fieldType()); }, choiceValue},
    {"text",
     [](const Step &s) { return dynamic_cast<const fields::CreateTextFieldModel *>(&s.model) != nullptr; },
     [](const Step &s, StepOut &o) { rules::putTextModel(o.fields, s.model); }},
    {"rich text",
     [](const Step &s) { return dynamic_cast<const fields::MarkdownFieldModel *>(&s.model) != nullptr; },
     [](const Step &s, StepOut &o) {
         // A null is left out here even when the user changed the field, unlike in the catch-all
         // rule below.
         if (!s.value || s.value->isNull() || rules::isUnsetPlaceholder(s.value))
             return;
         o.fields.put(s.model.fieldId(), *s.value);
     }},
    {"value",
     [](const Step &) { return true; },
     [](const Step &s, StepOut &o) {
         // This rule matches everything and so must stay last. A present value such as 5 is sent
         // whether or not it was changed; a null is sent only for an updated field.
         if (rules::isUnsetPlaceholder(s.value))
             return;
         if (!s.value || s.value->isNull()) {
             // A value the form could not prefill is not cleared on the issue;
             // one the user cleared is.
             if (s.model.isUpdated())
                 o.fields.put(s.model.fieldId(), JsonValue());
             return;
         }
         o.fields.put(s.model.fieldId(), *s.value);
     }},
};

// Turns a failed read into nullopt, since the form can be built without the order. The id is taken
// by value because the coroutine needs it after its caller has moved on.
QCoro::Task<std::optional<ScreenFieldOrderResponse>> orderOrNothing(QString issueId)
{
    try {
        co_return co_await network::EditApiCalls::getEditIssueFieldsOrder(issueId, kClassName);
    } catch (const std::exception &ex) {
        qCInfo(lcEditForm) << "no quick-edit order:" << ex.what();
        co_return std::nullopt;
    }
}

// The issue with its description (raw and rendered) replaced by `description`.
IssuesDetailsResponse withDescription(IssuesDetailsResponse issue, const QString &description)
{
    // Both `fields` and `renderedFields` are dereferenced untested, so the caller must have
    // checked them. The issue is a copy, and the caller's own stays as it was.
    QVariantMap raw = issue.fields->toVariant().toMap();
    raw.insert(u"description"_s, description);
    issue.fields = JsonValue::fromVariant(raw);
    QVariantMap rendered = issue.renderedFields->toVariant().toMap();
    // The rendered side holds a map with the same text under both keys, while the raw side holds
    // the plain string.
    rendered.insert(u"description"_s, QVariantMap{{u"message"_s, description}, {u"markdownValue"_s, description}});
    issue.renderedFields = JsonValue::fromVariant(rendered);
    return issue;
}

} // namespace

// Links one run of the form engine back to the bloc. It carries the generation it was made for,
// which lets onBuildEditFields recognise fields from an overtaken load.
class EditScreenBloc::Load : public issue_forms::FormLoad<EditScreenBloc>
{
public:
    Load(EditScreenBloc *bloc, quint64 generation) : FormLoad(bloc, generation, ScreensEnum::EditScreen) {}

    void buildFields(std::shared_ptr<FieldModelList> fields, std::optional<QList<SortedTabs>> sortedTabs,
                     std::function<void()> onAi) override
    {
        // The fields go in as an event instead of straight into m_fields, so the generation is
        // compared when the event is handled, not when it is sent.
        if (m_bloc && fields)
            m_bloc->add(BuildEditFields{*fields, sortedTabs.value_or(QList<SortedTabs>{}), std::move(onAi), m_generation});
    }
};

EditScreenBloc::EditScreenBloc(EditScreenServices services, QObject *parent)
    : Bloc(EditScreenInitial{}, parent), m_services(std::move(services))
{
    m_scope.setForm(ScreensEnum::EditScreen, this);
    on<InitCall>(&EditScreenBloc::onInitCall);
    on<UpdateEditField>(&EditScreenBloc::onUpdateEditField);
    on<SetFields>(&EditScreenBloc::onSetFields);
    on<LoadIssueDetails>(&EditScreenBloc::onLoadIssueDetails);
    on<BuildEditFields>(&EditScreenBloc::onBuildEditFields);
    on<BuildEditJson>(&EditScreenBloc::onBuildEditJson);
    on<EditIssue>(&EditScreenBloc::onEditIssue);
    publishInitial();
}

EditScreenBloc::~EditScreenBloc() = default;

// In the members an empty string means "not known"; this accessor and the two after it turn that
// into nullopt.
std::optional<QString> EditScreenBloc::projectId() const
{
    return m_projectId.isEmpty() ? std::nullopt : std::optional<QString>(m_projectId);
}
std::optional<QString> EditScreenBloc::issueTypeId() const
{
    return m_issueTypeId.isEmpty() ? std::nullopt : std::optional<QString>(m_issueTypeId);
}
std::optional<QString> EditScreenBloc::issueKey() const
{
    return m_issueKey.isEmpty() ? std::nullopt : std::optional<QString>(m_issueKey);
}

QString EditScreenBloc::text(const QString &key, const QString &fallback) const
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// Makes a snapshot with copies of the field list and the order. A later change to m_fields reaches
// the state only when another loaded() is emitted.
EditScreenLoaded EditScreenBloc::loaded() const
{
    auto s = next<EditScreenLoaded>();
    s.fields = m_fields;
    s.fieldOrder = m_fieldOrder;
    return s;
}

void EditScreenBloc::setSaving(bool on)
{
    // The signal goes out only on a real change. The flag also serves onBuildEditJson as its guard
    // against a second save.
    if (m_isSaving == on)
        return;
    m_isSaving = on;
    Q_EMIT isSavingChanged();
}

void EditScreenBloc::relayout()
{
    // Limited to the loaded state, so a new layout cannot replace a loading or error state with a
    // form.
    if (std::holds_alternative<EditScreenLoaded>(state()))
        setState(loaded());
}

void EditScreenBloc::updateField(int position, FieldModelPtr model) { add(UpdateEditField{position, std::move(model)}); }

void EditScreenBloc::buildFields(std::shared_ptr<FieldModelList> fields, std::optional<QList<SortedTabs>> sortedTabs,
                                 std::function<void()> onAi)
{
    // Stamped with the current generation, so the fields are accepted unless another load begins
    // before the event is handled.
    if (fields)
        add(BuildEditFields{*fields, sortedTabs.value_or(QList<SortedTabs>{}), std::move(onAi), m_generation});
}

void EditScreenBloc::clearTarget()
{
    // Raising the number voids a load that is still waiting: it compares generations after its
    // wait and stops. The fields, the project and the issue type are left as they are.
    ++m_generation;
    m_load.reset();
    m_issueKey.clear();
    m_issueId.clear();
    m_givenIssueDetails.reset();
    m_description.reset();
}

QCoro::Task<> EditScreenBloc::onInitCall(InitCall e, Emit)
{
    m_issueKey = e.issueKey;
    // Left empty until the load fills it from the issue, so an id of the previous target cannot be
    // combined with the new key.
    m_issueId.clear();
    m_givenIssueDetails = e.issueDetailsResponse;
    m_issueTypeId = e.issueTypeId;
    m_projectId = e.projectId;
    m_description = e.description;
    add(LoadIssueDetails{});
    co_return;
}

QCoro::Task<> EditScreenBloc::onSetFields(SetFields, Emit) { co_return; }

QCoro::Task<> EditScreenBloc::onLoadIssueDetails(LoadIssueDetails e, Emit out)
{
    // Turns false once the bloc is destroyed. It has to be tested after each co_await, before a
    // member is touched.
    auto self = guard(this);
    const quint64 generation = ++m_generation;
    m_load.reset();
    out(next<EditScreenLoading>());
    // Changes recorded for the issue loaded before would otherwise be sent with the next save of
    // this one.
    m_changes.reset();

    // The assistant's edit names its own issue; the page's target is not used for it.
    const bool aiEdit = bool(e.onAiEditDescription);
    // For the page, the issue given to InitCall comes before the one in the event. An assistant's
    // edit uses only its event's issue, and when that is missing the issue is read by the event's
    // key.
    std::optional<IssuesDetailsResponse> given = aiEdit ? e.issueDetailsResponse
                                                        : (m_givenIssueDetails ? m_givenIssueDetails : e.issueDetailsResponse);
    if (!given) {
        const QString key = aiEdit ? e.issueKey : m_issueKey;
        auto read = co_await network::IssueDetailsApiCalls::getIssueDetails(key);
        // Either the bloc is gone or a newer load owns the state. In both cases this one must end
        // without emitting, even an error.
        if (!self || generation != m_generation)
            co_return;
        if (read.isLeft()) {
            out(failed(network::failureWords(read.leftValue().message)));
            co_return;
        }
        IssuesDetailsResponse issue = read.rightValue();
        if (!aiEdit) {
            if (issue.fields && issue.fields->node().isObject()) {
                const json::Node f = issue.fields->node();
                // The issue's own project and type replace those from InitCall, which remain only
                // where the issue gives no id.
                m_projectId = rules::idOf(f.optValue("project")).value_or(m_projectId);
                m_issueTypeId = rules::idOf(f.optValue("issuetype")).value_or(m_issueTypeId);
            }
            m_issueId = issue.id.value_or(QString());
            // Applies only to an issue the page has just read. The last two tests meet
            // withDescription's precondition.
            if (m_description && !m_description->isEmpty() && issue.fields && issue.renderedFields)
                issue = withDescription(issue, *m_description);
        }
        co_await buildForm(issue, e.issueKey, e.issueId, e.onAiEditDescription, generation, out);
        co_return;
    }
    if (!aiEdit)
        m_issueId = given->id.value_or(QString());
    co_await buildForm(*given, e.issueKey, e.issueId, e.onAiEditDescription, generation, out);
}

QCoro::Task<> EditScreenBloc::buildForm(IssuesDetailsResponse issue, QString eventIssueKey, QString eventIssueId,
                                        std::function<void()> onAi, quint64 generation, Emit out)
{
    auto self = guard(this);
    const bool aiEdit = bool(onAi);
    // An assistant's edit goes by the key and id of its event. The page goes by the members and
    // uses the event only where a member is empty; the condition before the "?" is the whole "||".
    const QString key = aiEdit || m_issueKey.isEmpty() ? eventIssueKey : m_issueKey;
    const QString id = aiEdit || m_issueId.isEmpty() ? eventIssueId : m_issueId;
    m_issueDetails = issue;

    app_util::PrefillMap prefill;
    try {
        const app_util::ParseIssueValues parser(key, issue);
        prefill = co_await parser.parseValues();
    } catch (const std::exception &ex) {
        qCWarning(lcEditForm) << "the issue's values could not be read:" << ex.what();
        // An overtaken load fails silently, so its error does not cover the state of the newer
        // one.
        if (self && generation == m_generation)
            out(failed(network::failureWords(QString::fromUtf8(ex.what()))));
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;

    // The metadata and the quick-edit order at the same time.
    auto metaWords = std::make_shared<QString>();
    // Failure can arrive in two ways: as an exception, or as an empty result with words left in
    // metaWords. Below, the exception's words come first, then metaWords, then the general
    // wording.
    auto metaCall = network::CreateApiCalls::getEditMeta(key, metaWords);
    auto orderCall = orderOrNothing(id);
    std::optional<ScreenMetaResponse> meta;
    QString metaFailure;
    try {
        meta = co_await std::move(metaCall);
    } catch (const std::exception &ex) {
        qCWarning(lcEditForm) << "no edit metadata:" << ex.what();
        metaFailure = network::failureWords(QString::fromUtf8(ex.what()));
    }
    // Needs no try of its own, because orderOrNothing has already turned a failed request into
    // nullopt.
    auto order = co_await std::move(orderCall);
    if (!self || generation != m_generation)
        co_return;
    m_editMeta = meta;
    // When this load got no order, the one already held stays in use.
    if (order)
        m_fieldOrder = order;
    if (!meta) {
        if (metaFailure.isEmpty())
            metaFailure = metaWords->isEmpty() ? network::failureWords(QString()) : *metaWords;
        out(failed(metaFailure));
        co_return;
    }
    // Set after the reset in onLoadIssueDetails and before the fields are shown, so the old values
    // belong to this load by the time a save records changes.
    m_changes.setOldValues(meta, prefill);

    // Shared, because m_load may be reset by a newer load while showFields is suspended; the local
    // pointer then keeps the engine alive until this coroutine ends.
    auto load = std::make_shared<Load>(this, generation);
    app_util::HandleFieldsInputs in;
    in.scope = load->scope();
    in.screenMetadata = meta;
    in.prefill = prefill;
    in.issueContextId = id;
    in.fieldOrder = m_fieldOrder;
    in.projectId = m_projectId;
    // The part before the first dash: "ABC-12" gives "ABC".
    in.projectKey = key.section(u'-', 0, 0);
    in.screenType = ScreensEnum::EditScreen;
    in.onAiEditDescription = onAi;
    load->engine = std::make_unique<app_util::HandleFieldsScreen>(std::move(in), m_services.fieldServices);
    m_load = load;
    // Only a failure comes back here. The fields themselves arrive through Load::buildFields as an
    // event.
    const std::optional<QString> failure = co_await issue_forms::showFields(load, lcEditForm);
    if (failure && self && generation == m_generation)
        out(failed(*failure));
}

QCoro::Task<> EditScreenBloc::onBuildEditFields(BuildEditFields e, Emit out)
{
    // The event may have waited in the queue while a newer load began; its fields then belong to
    // another form.
    if (e.generation != m_generation)
        co_return;
    m_fields = e.fields;
    m_sortedTabs = e.sortedTabs;
    for (const auto &f : std::as_const(m_fields))
        f->setScreensType(ScreensEnum::EditScreen);
    m_fieldListModel.setFields(m_fields);
    // For an assistant's edit this callback is applyEdit, which queues the save.
    if (e.onAiEditDescription)
        e.onAiEditDescription();
    out(loaded());
    co_return;
}

QCoro::Task<> EditScreenBloc::onUpdateEditField(UpdateEditField e, Emit out)
{
    if (!e.field || e.index < 0)
        co_return;
    // This mark lets a choice, or a value the user cleared, into the body later; without it the
    // rules take the field as untouched.
    e.field->setIsUpdated(true);
    e.field->setScreensType(ScreensEnum::EditScreen);
    // An index at or past the end appends instead of leaving a gap: with 3 fields, index 7 puts
    // the model at position 3.
    if (e.index >= m_fields.size()) {
        m_fields.push_back(e.field);
        m_fieldListModel.setFields(m_fields);
    } else {
        m_fields[e.index] = e.field;
        m_fieldListModel.replace(e.index, e.field);
    }
    // While loading or after an error the model is stored, but no loaded state is emitted over the
    // current one.
    if (std::holds_alternative<EditScreenLoaded>(state()))
        out(loaded());
    co_return;
}

// Gives each model, in list order, to the first matching rule in kEditRules. Apart from the
// returned body it also writes to `changes`, so building a body is not free of side effects.
EditBody EditScreenBloc::buildBody(const FieldModelList &fields, const QString &issueKey,
                                   issue_forms::IssueFormChanges &changes)
{
    EditBody body;
    // The rules write links and the attachment model to `body` through this object, while the two
    // leading parts collect "fields" and "update" until they are joined after the loop.
    StepOut out{{}, {}, body};
    for (const auto &model : fields) {
        if (!model)
            continue;
        const Step step{*model, model->getServerValue(), issueKey, changes, model};
        rules::applyFirstRule(kEditRules, step, out, lcEditForm);
    }
    body.json = rules::fieldsAndUpdate(out.fields, out.update);
    return body;
}

// For the text "x" this gives {"fields":{"description":"x"},"update":{}}, so no other field of the
// issue is named.
JsonValue EditScreenBloc::descriptionBody(const QString &description)
{
    json::ObjectWriter fieldsObject;
    fieldsObject.add("description", description);
    json::ObjectWriter w;
    w.add("fields", std::move(fieldsObject));
    w.add("update", json::ObjectWriter());
    return std::move(w).build();
}

void EditScreenBloc::applyEdit(std::function<void()> onDone, bool shouldPop, QString issueKey, QString issueId,
                               std::optional<QString> newDescription)
{
    // The body is built now, not when the event is handled, so values typed afterwards are not
    // part of this save. Key and id are parameters because an assistant's edit may name another
    // issue than the page's.
    EditIssue edit;
    edit.issueKey = issueKey;
    edit.issueId = issueId;
    edit.onDone = std::move(onDone);
    edit.shouldPop = shouldPop;
    if (newDescription) {
        // The assistant changes the description and nothing else.
        edit.json = descriptionBody(*newDescription);
    } else {
        EditBody body = buildBody(m_fields, issueKey, m_changes);
        edit.json = body.json;
        edit.attachmentField = body.attachmentField;
        edit.links = body.links;
    }
    add(std::move(edit));
}

QCoro::Task<> EditScreenBloc::onBuildEditJson(BuildEditJson e, Emit)
{
    // A missing newDescription is what marks a save from the page; with one, the event is an
    // assistant's edit, handled further down.
    if (!e.newDescription) {
        // A save from the page; a second press while one runs is ignored.
        if (m_isSaving || !std::holds_alternative<EditScreenLoaded>(state()))
            co_return;
        // Typed text a field cannot send is never sent as it is, nor dropped.
        if (const QStringList unreadable = fields::unreadableInputs(m_fields); !unreadable.isEmpty()) {
            if (m_services.outcomes)
                m_services.outcomes->showAlert(text(u"invalidData"_s, u"Invalid Data"_s), unreadable.join(u'\n'));
            co_return;
        }
        // Stays on across the queued event, until onEditIssue clears it after a failed write or
        // once the files have been handled.
        setSaving(true);
        // A description typed just before Save may still wait for its write-back.
        fields::MarkdownFieldModel::writeBackPending(m_fields);
        // A direct call, so the fields are read immediately after the write-back above. Reading
        // them earlier would miss the last typed text.
        applyEdit(e.onDone, e.shouldPop, m_issueKey, m_issueId, std::nullopt);
        co_return;
    }
    setSaving(true);
    const QString key = e.issueDetailResponse ? e.issueDetailResponse->key.value_or(QString()) : QString();
    const QString id = e.issueDetailResponse ? e.issueDetailResponse->id.value_or(QString()) : QString();
    // The callback below is kept by the load and may be called after the bloc is gone, so it must
    // not hold a plain `this`.
    QPointer<EditScreenBloc> weak(this);
    auto onDone = e.onDone;
    const bool shouldPop = e.shouldPop;
    const QString description = *e.newDescription;
    LoadIssueDetails load;
    load.issueKey = key;
    load.issueId = id;
    load.issueDetailsResponse = e.issueDetailResponse;
    // Besides running the save, a non-empty callback is how onLoadIssueDetails and buildForm
    // recognise an assistant's edit. It carries its own key and id, so the page's target plays no
    // part in the save.
    load.onAiEditDescription = [weak, onDone, shouldPop, key, id, description] {
        if (weak)
            weak->applyEdit(onDone, shouldPop, key, id, description);
    };
    add(std::move(load));
    co_return;
}

QCoro::Task<> EditScreenBloc::onEditIssue(EditIssue e, Emit)
{
    auto self = guard(this);
    const auto outcomes = m_services.outcomes;
    // Cancel on a long wait stops the wait, not the request; the issue is
    // then read back.
    const auto wait = std::make_shared<lost_answer::WriteWait>();
    // The wait object is shared by the Cancel callback and the coroutine, as either may be the
    // last to use it. Without an outcomes object there is no dialog, and the handle is 0.
    const issue_forms::DialogHandle loading = outcomes ? outcomes->showWaiting([wait] { wait->stop(); }) : 0;
    const QString key = e.issueKey;

    QString failure;
    network::FieldErrors fieldErrors;
    bool ok = false;
    std::optional<QString> told; // what a lost answer, read back, came to
    // Created before the request starts, so it covers the whole write; issueOutcomeAfterFailure
    // consults it if no clear answer comes.
    lost_answer::WriteWatch watch(u"/issue/"_s + key);
    try {
        const JsonValue body = e.json;
        // A save that ends after the user stopped waiting: the issue's views
        // read what the site now holds.
        std::function<void(const std::optional<int> *)> late = [key](const std::optional<int> *) {
            IssueChangeHub::instance()->announce(key);
        };
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto saving = network::IssuesApiCalls::updateIssue(key, body, kClassName);
        auto answering = lost_answer::untilAnswerOrStop(std::move(saving), wait, std::move(late));
        const auto answered = co_await std::move(answering);
        // Two levels are tested: the outer is empty when the user stopped waiting, the inner when
        // the call ended without a success value. Only a value at both levels counts as saved.
        if (answered)
            ok = answered->has_value();
        else
            watch.waitStopped();
    } catch (const network::CallbackError &ex) {
        // With field errors present, `failure` holds only the words that stand beside them;
        // otherwise it holds the whole text.
        fieldErrors = ex.fieldErrors();
        failure = fieldErrors.isEmpty() ? ex.text() : network::wordsBesideFieldErrors(ex);
    } catch (const std::exception &ex) {
        failure = network::failureWords(issue_forms::failureText(ex));
    }
    if (!self)
        co_return;
    // Field errors are a plain refusal by the site and need no second look. After other failures,
    // or a stopped wait, the write may still have gone through, so the issue is read back.
    if (!ok && fieldErrors.isEmpty()) {
        // Collects the names the body touched, so only those are read back. A body with "summary"
        // under "fields" and "timetracking" under "update" asks for "summary,timetracking", with
        // the comma percent-encoded in the URL.
        const QJsonObject sent = QJsonDocument::fromJson(e.json.serialize()).object();
        QStringList asked;
        for (auto it = sent.constBegin(); it != sent.constEnd(); ++it)
            for (const QString &name : it.value().toObject().keys())
                asked << name;
        // Named first: gcc 12 destroys a temporary made inside a co_await
        // expression twice.
        auto pending507 = lost_answer::issueOutcomeAfterFailure(
            key, watch, lost_answer::Write::FieldEdit,
            u"/rest/api/2/issue/"_s + key + u"?fields="_s + QString::fromLatin1(QUrl::toPercentEncoding(asked.join(u','))),
            [sent](const QJsonObject &issue) { return lost_answer::issueHoldsEdit(issue, sent); });
        const auto outcome = co_await std::move(pending507);
        if (!self)
            co_return;
        // If the issue holds the edit, the save counts as done and goes on to the files and links
        // below. Without an outcome the first failure text stands.
        if (outcome) {
            told = outcome->words;
            ok = outcome->verdict == lost_answer::Verdict::Held;
            failure = outcome->words;
        }
    }
    if (!ok) {
        if (outcomes)
            outcomes->close(loading);
        // Texts about fields go to their rows; the rest is told in an alert
        // that stays until closed, not in a toast over the form.
        const QString left = fieldErrors.isEmpty()
                                 ? failure
                                 : issue_forms::placeFieldErrors(issue_forms::toastOn(outcomes), m_scope, m_fields, fieldErrors, failure);
        // No alert appears when each text found its row and nothing is left to say. Words from a
        // read-back are shown as they are, without the "not updated" wording.
        if (outcomes && (fieldErrors.isEmpty() || !left.isEmpty()))
            outcomes->showAlert(text(u"error"_s, u"Error"_s), told ? *told : network::issueNotUpdated(left));
        // The form stays open with the user's input, and clearing the flag lets Save be pressed
        // again.
        setSaving(false);
        co_return;
    }

    // The save was taken: its wait is over, and the overlay's Cancel has
    // nothing more to stop. A file's wait offers its own Cancel.
    issue_forms::DialogHandle working = loading;
    if (outcomes) {
        outcomes->close(loading);
        // The old handle is closed before the new one is taken, so `working` is the only dialog
        // left to close later.
        working = outcomes->showLoading();
    }
    QStringList notStored; // the files and links the site does not hold
    if (e.attachmentField) {
        // The model is looked up by identity, since its position may have changed since the body
        // was built. If it is no longer in the list the index stays -1 and the progress reports do
        // nothing.
        int index = -1;
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            if (m_fields.at(i) == e.attachmentField)
                index = int(i);
        auto field = e.attachmentField;
        QPointer<EditScreenBloc> weak(this);
        // A named callback: a capturing temporary inside the co_await
        // expression is destroyed twice by GCC 12 and corrupts the heap.
        const std::function<void()> report = [weak, index, field] {
            if (weak && index >= 0)
                weak->add(UpdateEditField{index, field});
        };
        auto uploading = issue_forms::uploadAttachments(field, key, report, outcomes);
        // Gathers what could not be uploaded instead of ending the save, because the fields are
        // already stored on the site.
        notStored << co_await std::move(uploading);
        if (!self)
            co_return;
    }
    setSaving(false);
    if (outcomes)
        outcomes->close(working);
    if (!e.links.isEmpty()) {
        // Named before the co_await for the same reason as the upload above. Links that fail join
        // the files in notStored.
        auto linking = issue_forms::sendLinks(e.links, kClassName);
        notStored << co_await std::move(linking);
        if (!self)
            co_return;
    }
    // Sends what the change record rule set aside while the body was built, and returns words for
    // the parts that failed.
    const QStringList failed = co_await m_changes.apply(key, e.issueId, kClassName);
    if (!self)
        co_return;
    // Failed changes are appended to the success text, as in "Issue ABC-1 updated successfully; "
    // followed by the first failure's words.
    QString toast = told ? *told : text(u"issueUpdatedSuccessfully"_s, u"Issue %1 updated successfully"_s).arg(key);
    for (const QString &f : failed)
        toast += u"; "_s + f;
    if (outcomes) {
        // The outcome is told once: by this toast when the files and links were stored, otherwise
        // by tellNotStored below.
        if (notStored.isEmpty())
            outcomes->showToast(toast);
        if (e.shouldPop)
            outcomes->closePage(QVariantMap{{u"result"_s, u"save"_s}});
        // The fields were saved, so the page closes; what was not stored is
        // told in words that stay, after the page has gone.
        if (!notStored.isEmpty()) {
            // The toast was not shown in this case, so the read-back's words and the failed
            // changes have to join the list or they would be lost.
            if (told)
                notStored.prepend(*told);
            notStored << failed;
            issue_forms::tellNotStored(*outcomes,
                                       text(u"issueUpdatedNotAllStored"_s, u"Issue %1 was updated, but not all of it was stored"_s).arg(key),
                                       notStored);
        }
    }
    // Reached only after an accepted save, even if some files, links or changes failed. It runs
    // last, when the page has already been told to close.
    if (e.onDone)
        e.onDone();
}

QVariantMap EditScreenBloc::toMap(const EditScreenState &state) const
{
    // Flattens the state to a map with its revision and a "kind" name. The last branch serves the
    // error state, so a newly added state type would land there and need a `message` member to
    // compile.
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            QVariantMap m{{u"revision"_s, s.revision}};
            if constexpr (std::is_same_v<S, EditScreenInitial>)
                m.insert(u"kind"_s, u"EditScreenInitial"_s);
            else if constexpr (std::is_same_v<S, EditScreenLoading>)
                m.insert(u"kind"_s, u"EditScreenLoading"_s);
            else if constexpr (std::is_same_v<S, EditScreenLoaded>) {
                m.insert(u"kind"_s, u"EditScreenLoaded"_s);
                m.insert(u"fieldCount"_s, int(s.fields.size()));
            } else {
                m.insert(u"kind"_s, u"EditScreenError"_s);
                m.insert(u"message"_s, s.message);
            }
            return m;
        },
        state);
}

} // namespace orvane::edit_screen

#include "moc_edit_screen_bloc.cpp"

// Instantiates the base class for this bloc's event and state types. It comes after the class
// because it takes both types from it.
template class orvane::bloc::Bloc<orvane::edit_screen::EditScreenBloc::EventType, orvane::edit_screen::EditScreenBloc::StateType>;

/*
 * Runs one issue's status change from opening the form to closing its page. A load reads the
 * issue, prefills the screen's fields through an engine held by Load, and posts the built list
 * back as an event. Pressing send turns the field list into a request body through the first
 * matching rule of a table, sends a service desk comment by itself, then posts the event that
 * makes the transition. Uploads, links and the change records follow only a transition the site
 * took. Handlers suspend at network calls, so after each one they check that the bloc still lives,
 * and the load also checks m_generation, which a newer load raises. m_applying stays set from the
 * press until success or failure and blocks a second press.
 */
#include "app/screens/transition_screen/bloc/transition_bloc.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/parse_issues_values/parse_issues_values.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/functions/unreadable_input.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/network/app_service/api_types.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/comments/comments_api_calls.h"
#include "app/network/extensions/edit/edit_api_calls.h"
#include "app/network/extensions/issue_details/issue_details_api_calls.h"
#include "app/network/extensions/transitions/transitions_api_calls.h"
#include "app/screens/transition_screen/bloc/issue_form_load.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTransitionForm, "orvane.transitionform")

using namespace Qt::Literals::StringLiterals;

namespace orvane::transition_screen {

using fields::ServerValue;
using json::JsonValue;
namespace rules = issue_forms::rules;

namespace {

const QString kClassName = u"TransitionBloc"_s;

// Only these three codes count as taken. Any other status, 202 included, goes down the refusal
// path in onApplyTransition.
bool isSuccess(int status) { return status == 200 || status == 201 || status == 204; }

using rules::Members;

// The step input of one field model.
struct Step {
    // A reference into the list buildBody walks, as signature, issueKey and changes refer to its
    // arguments, so a Step must not outlive its turn of that loop.
    const fields::MainFieldsInterface &model;
    // Read once from the model before the rules run. It may be absent as well as null, so rules
    // test both before they dereference it.
    ServerValue value;
    bool isServiceDesk;
    const QString &signature;
    const QString &issueKey;
    issue_forms::IssueFormChanges &changes;
    // The same object as `model`, but shared: the attachment rule needs ownership, because the
    // uploads go on long after the Step is gone.
    FieldModelPtr ptr;
};
using StepOut = rules::BodyParts<TransitionBody>;

using Rule = rules::FieldRule<Step, StepOut>;

// Decided by the field id, not the type. The linked issues rule, which stands earlier in the
// table, excludes such a field so that it reaches the attachment rule.
bool isAttachment(const Step &s) { return s.model.fieldId() == u"attachment"_s; }

// Builds [{"add": {"body": text, "properties": [{"key": "sd.public.comment", "value": {"internal":
// flag}}]}}], the list that goes under "comment" in the body's "update" member. Each writer is
// moved into the one around it, so it must not be used again after that.
JsonValue commentUpdate(const QString &body, bool internal)
{
    json::ObjectWriter value;
    value.add("internal", internal);
    json::ObjectWriter property;
    property.add("key", u"sd.public.comment"_s).add("value", std::move(value));
    json::ArrayWriter properties;
    properties.push(std::move(property).build());
    json::ObjectWriter add;
    add.add("body", body).add("properties", std::move(properties));
    json::ObjectWriter entry;
    entry.add("add", std::move(add));
    json::ArrayWriter list;
    list.push(std::move(entry).build());
    return std::move(list).build();
}

// Gives {"id": id}. The cleared select rule uses it with "-1" to say that nothing is chosen.
JsonValue oneId(const QString &id)
{
    json::ObjectWriter w;
    w.add("id", id);
    return std::move(w).build();
}

// Only a markdown model carries the internal flag. Any other model for the comment field, or a
// flag never set, counts as a public comment.
bool internalFlag(const fields::MainFieldsInterface &model)
{
    const auto *markdown = dynamic_cast<const fields::MarkdownFieldModel *>(&model);
    return markdown && markdown->isInternal.value_or(false);
}

// The field steps of the transition body; the first rule that matches applies.
const Rule kTransitionRules[] = {
    {"comment",
     [](const Step &s) { return s.model.fieldId() == u"comment"_s; },
     [](const Step &s, StepOut &o) {
         // isEmpty must come first, since it covers the absent value that the next test would
         // dereference. An empty comment adds nothing to the body; a required one has already been
         // stopped in buildBody.
         if (rules::isEmpty(s.value) || !s.value->node().isText())
             return;
         const QString text = s.value->node().toText();
         if (s.isServiceDesk) {
             // On a service desk the comment stays out of the transition body.
             // onBuildTransitionJson sends it by its own request before the transition, with the
             // typed text and without the signature.
             o.body.sendCommentApart = true;
             o.body.commentText = text;
             o.body.commentInternal = internalFlag(s.model);
         } else {
             // The signature follows the text after a blank stretch: "Done" with signature "Sent
             // by app" gives "Done \n \n Sent by app".
             o.update.put(u"comment"_s, commentUpdate(text + u" \n \n "_s + s.signature, internalFlag(s.model)));
         }
     }},
    {"change record",
     [](const Step &s) { return issue_forms::IssueFormChanges::kindOf(s.model).has_value(); },
     [](const Step &s, StepOut &) {
         // Nothing is put in the body here. Epic, sprint and request type are only recorded as
         // changed against their old value, and m_changes.apply sends them after the transition.
         // Because this rule matches first, such a field cannot reach the generic rules below and
         // be sent twice.
         s.changes.recordTransitionChange(*issue_forms::IssueFormChanges::kindOf(s.model), s.value);
     }},
    {"timetracking",
     [](const Step &s) { return s.model.fieldId() == u"timetracking"_s; },
     [](const Step &s, StepOut &o) {
         // Goes into "update" as [{"edit": value}], not into "fields". With no value the member is
         // left out, so the estimates on the issue stay as they are.
         if (s.value && !s.value->isNull())
             o.update.put(u"timetracking"_s, rules::editEntry(*s.value));
     }},
    {"linked issues",
     [](const Step &s) { return !isAttachment(s) && s.model.fieldType() == FieldType::LinkedIssues; },
     [](const Step &s, StepOut &o) { o.body.links << rules::linkRequests(s.value, s.issueKey); }},
    {"text",
     [](const Step &s) { return dynamic_cast<const fields::CreateTextFieldModel *>(&s.model) != nullptr; },
     [](const Step &s, StepOut &o) { rules::putTextModel(o.fields, s.model); }},
    {"attachment",
     [](const Step &s) { return isAttachment(s); },
     [](const Step &s, StepOut &o) {
         // The files are not part of the JSON body. The model is handed on for the uploads, and a
         // field without items leaves attachmentField null, which skips that step.
         if (!s.model.items().isEmpty())
             o.body.attachmentField = std::dynamic_pointer_cast<fields::AttachmentFieldModel>(s.ptr);
     }},
    {"other kinds",
     [](const Step &s) { return !fields::isChoiceKind(s.model.fieldType()); },
     [](const Step &s, StepOut &o) {
         // This rule takes every kind that is not a choice, so the rules after it see choice kinds
         // only. Here an absent, null or untouched value leaves the field out of the request,
         // whereas the cleared choices below are sent explicitly.
         if (!s.value || s.value->isNull() || rules::isUnsetPlaceholder(s.value))
             return;
         o.fields.put(s.model.fieldId(), *s.value);
     }},
    {"Assets",
     [](const Step &s) {
         // Tested by the API type, before the rules for select and multi-select fields, so an
         // Assets field gets its list form whatever choice type it has.
         const auto api = s.model.apiType();
         return api == FieldApiTypeEnum::GetInsightDefaults || api == FieldApiTypeEnum::GetInsightCloud;
     },
     [](const Step &s, StepOut &o) {
         // A single value becomes a list of one. An absent, null or empty value leaves the field
         // out, since assetsList gives nothing for an empty list.
         if (!s.value || s.value->isNull())
             return;
         if (const ServerValue list = rules::assetsList(*s.value))
             o.fields.put(s.model.fieldId(), *list);
     }},
    {"placeholder", [](const Step &s) { return rules::isUnsetPlaceholder(s.value); }, [](const Step &, StepOut &) {}},
    {"labels",
     [](const Step &s) { return s.model.fieldType() == FieldType::LabelField; },
     [](const Step &s, StepOut &o) {
         // An absent value passes through labelList as null, so the field is put in the body even
         // when no label is chosen.
         o.fields.put(s.model.fieldId(), s.value ? rules::labelList(*s.value) : rules::labelList(JsonValue()));
     }},
    {"cleared assignee",
     [](const Step &s) {
         // Must stand before the cleared select rule: an assignee that is a select field would
         // match there too and be sent as {"id": "-1"} instead of null.
         return s.model.fieldId() == u"assignee"_s && (!s.value || s.value->isNull() || rules::isEmptyMap(s.value));
     },
     // Unassigned: {"name": "-1"} would ask Jira for the automatic assignee.
     [](const Step &s, StepOut &o) { o.fields.put(s.model.fieldId(), JsonValue()); }},
    {"cleared select",
     [](const Step &s) {
         // Absent, null and {} all mean that the user took the choice away, and {"id": "-1"} is
         // sent for them. The untouched placeholder never gets here, as an earlier rule takes it
         // and sends nothing.
         return s.model.fieldType() == FieldType::SelectField &&
                (!s.value || s.value->isNull() || rules::isEmptyMap(s.value));
     },
     [](const Step &s, StepOut &o) { o.fields.put(s.model.fieldId(), oneId(u"-1"_s)); }},
    {"cleared multi-select",
     [](const Step &s) {
         // A cleared multi-select is sent as []. A value that is already an empty list does not
         // match here; the last rule sends it unchanged, with the same result.
         return s.model.fieldType() == FieldType::MultiSelectField &&
                (!s.value || s.value->isNull() || rules::isEmptyMap(s.value));
     },
     [](const Step &s, StepOut &o) { o.fields.put(s.model.fieldId(), JsonValue::parse(QByteArrayView("[]")).rightValue()); }},
    {"value",
     [](const Step &) { return true; },
     [](const Step &s, StepOut &o) { o.fields.put(s.model.fieldId(), s.value ? *s.value : JsonValue()); }},
};

} // namespace

// The field engine of one LoadDetails posts here; a build for an earlier
// load is dropped.
class TransitionBloc::Load : public issue_forms::FormLoad<TransitionBloc>
{
public:
    Load(TransitionBloc *bloc, quint64 generation) : FormLoad(bloc, generation, ScreensEnum::TransitionFieldsScreens) {}

    // The transition form has no tabs and no AI action.
    void buildFields(std::shared_ptr<FieldModelList> fields, std::optional<QList<app_util::SortedTabs>>,
                     std::function<void()>) override
    {
        // The event carries the generation this engine was started for, not the bloc's current
        // one. That lets onBuildTransitionFields tell a late list of load 1 from the list of load
        // 2.
        if (m_bloc && fields)
            m_bloc->add(BuildTransitionFields{*fields, m_generation});
    }
};

TransitionBloc::TransitionBloc(TransitionServices services, QObject *parent)
    : Bloc(TransitionInitial{}, parent), m_services(std::move(services))
{
    // Without a signature source given, the current user's signature is looked up at each call, so
    // a change made while the form is open counts. No user or no signature gives an empty text.
    if (!m_services.signature)
        m_services.signature = [] {
            const auto &user = AppBlocValues::currentUser();
            return user ? user->signature.value_or(QString()) : QString();
        };
    // The bloc has a scope of its own beside the one in Load. showRefusal passes it to
    // placeFieldErrors to reach the rows of the form.
    m_scope.setForm(ScreensEnum::TransitionFieldsScreens, this);
    on<LoadDetails>(&TransitionBloc::onLoadDetails);
    on<BuildTransitionFields>(&TransitionBloc::onBuildTransitionFields);
    on<UpdateTransitionField>(&TransitionBloc::onUpdateTransitionField);
    on<BuildTransitionJson>(&TransitionBloc::onBuildTransitionJson);
    on<ApplyTransition>(&TransitionBloc::onApplyTransition);
    publishInitial();
}

TransitionBloc::~TransitionBloc() = default;

QString TransitionBloc::text(const QString &key, const QString &fallback) const
{
    return localization::AppLocalization::current()->text(key, fallback);
}

TransitionLoaded TransitionBloc::loaded() const
{
    auto s = next<TransitionLoaded>();
    s.fieldsSection = m_fields;
    return s;
}

// Emits the field list again only while the form is shown. In any other state it does nothing, so
// a layout request cannot turn a running transition or a load back into an open form.
void TransitionBloc::relayout()
{
    if (std::holds_alternative<TransitionLoaded>(state()))
        setState(loaded());
}

// Posts an event instead of changing the list at once, so each replacement goes through the index
// check in onUpdateTransitionField.
void TransitionBloc::updateField(int position, FieldModelPtr model)
{
    add(UpdateTransitionField{position, std::move(model)});
}

void TransitionBloc::buildFields(std::shared_ptr<FieldModelList> fields, std::optional<QList<app_util::SortedTabs>>,
                                 std::function<void()>)
{
    // A list built through the bloc itself takes the current generation, so it is dropped only if
    // another load starts before its event is handled.
    if (fields)
        add(BuildTransitionFields{*fields, m_generation});
}

void TransitionBloc::showError(const QString &message)
{
    if (m_services.outcomes)
        m_services.outcomes->showAlert(text(u"error"_s, u"Error"_s), message);
}

// Tells why the site refused, in one of three ways. Without texts per field, one alert gives the
// whole answer. With them, placeFieldErrors puts each under its row, and an alert follows only for
// what had no row. If every text found its row, no alert opens. The QVariant must hold an
// ApiResponse.
void TransitionBloc::showRefusal(const QVariant &answer)
{
    const auto response = answer.value<network::ApiResponse>();
    const network::FieldErrors errors = network::jiraFieldErrors(response.body);
    if (errors.isEmpty()) {
        showError(network::statusNotChanged(network::failureWords(answer)));
        return;
    }
    const QString left = issue_forms::placeFieldErrors(issue_forms::toastOn(m_services.outcomes), m_scope, m_fields, errors,
                                                       network::wordsBesideFieldErrors(answer));
    if (!left.isEmpty())
        showError(network::statusNotChanged(left));
}

TransitionLoadError TransitionBloc::loadError(const QString &message) const
{
    auto error = next<TransitionLoadError>();
    error.message = message;
    return error;
}

QCoro::Task<> TransitionBloc::onLoadDetails(LoadDetails e, Emit out)
{
    auto self = guard(this);
    // From here on, results of earlier loads are stale: their coroutines end at the next check and
    // their built lists are dropped.
    const quint64 generation = ++m_generation;
    // Gives up the bloc's hold on the earlier engine. If that engine is still suspended in
    // showFields, the coroutine's own pointer keeps it alive until it finishes.
    m_load.reset();
    out(next<TransitionLoading>());
    m_onTransitionDone = e.onTransitionDone;
    m_fromIssueDetails = e.fromIssueDetails;
    m_transitionId = e.transitionId;
    m_issueId = e.issueId;
    m_issueKey = e.issueKey.isEmpty() ? std::nullopt : std::optional<QString>(e.issueKey);
    m_isCommentRequired = e.isCommentRequired;
    m_refusal = e.refusal;
    m_changes.reset();
    m_fields.clear();
    m_applying = false;
    m_issueDetails.reset();
    m_projectId.reset();
    m_issueTypeId.reset();
    // Without fields no issue is read: the project type given decides the comment's way.
    m_isServiceDesk = e.projectTypeKey == u"service_desk"_s;

    // An absent value, one that is not an object and an empty object all count as a screen without
    // fields.
    const bool hasFields = e.transitionFields && e.transitionFields->node().isObject() &&
                           e.transitionFields->node().size() > 0;
    if (!hasFields) {
        // An empty list still makes a form: onBuildTransitionFields adds the comment field to it,
        // so a transition without a screen shows the comment alone.
        add(BuildTransitionFields{{}, generation});
        co_return;
    }
    const auto meta = app_util::ScreenMetaResponse::wrap(QString(), QString(), *e.transitionFields);

    // Suspends while the issue is read. The check below tests `self` first, because comparing
    // m_generation on a bloc that is gone would read freed memory; the later checks keep the same
    // order.
    auto read = co_await network::IssueDetailsApiCalls::getIssueDetails(e.issueKey);
    if (!self || generation != m_generation)
        co_return;
    if (read.isLeft()) {
        out(loadError(network::failureWords(read.leftValue().message)));
        co_return;
    }
    IssuesDetailsResponse issue = read.rightValue();
    m_issueDetails = issue;
    if (issue.fields && issue.fields->node().isObject()) {
        const json::Node f = issue.fields->node();
        const auto project = f.optValue("project");
        m_projectId = rules::idOf(project);
        m_issueTypeId = rules::idOf(f.optValue("issuetype"));
        // The project read with the issue overrides the type given in the event. If the issue
        // comes back without fields, the value from the event stays.
        m_isServiceDesk = project && project->node().isObject() &&
                          project->node().optText("projectTypeKey") == u"service_desk"_s;
    }
    m_issueId = issue.id.value_or(u"-1"_s);
    // Every later request names the issue by its loaded key.
    if (issue.key && !issue.key->isEmpty())
        m_issueKey = issue.key;

    // Stays empty if the parser throws: the form then opens without prefilled values instead of
    // failing.
    app_util::PrefillMap prefill;
    try {
        const app_util::ParseIssueValues parser(m_issueKey.value_or(QString()), issue);
        prefill = co_await parser.parseValues();
    } catch (const std::exception &ex) {
        qCWarning(lcTransitionForm) << "the issue's values could not be read:" << ex.what();
    }
    if (!self || generation != m_generation)
        co_return;
    // Has to come before the fields are shown, as the old values are what the rules compare with
    // when they decide whether epic, sprint or request type changed.
    m_changes.setOldValues(meta, prefill);

    // The order is optional. A failed request is only logged, and the engine gets no order.
    std::optional<app_util::ScreenFieldOrderResponse> order;
    try {
        order = co_await network::EditApiCalls::getEditIssueFieldsOrder(m_issueId, kClassName);
    } catch (const std::exception &ex) {
        qCInfo(lcTransitionForm) << "no quick-edit order:" << ex.what();
    }
    if (!self || generation != m_generation)
        co_return;

    // Shared between m_load and the showFields coroutine, so the engine outlives its awaits even
    // if a newer load resets m_load meanwhile.
    auto load = std::make_shared<Load>(this, generation);
    app_util::HandleFieldsInputs in;
    in.scope = load->scope();
    in.screenMetadata = meta;
    in.prefill = prefill;
    in.issueContextId = m_issueId;
    in.projectId = m_projectId.value_or(QString());
    in.screenType = ScreensEnum::TransitionFieldsScreens;
    in.transitionFieldOrderResponse = order;
    load->engine = std::make_unique<app_util::HandleFieldsScreen>(std::move(in), m_services.fieldServices);
    m_load = load;
    const std::optional<QString> failure = co_await issue_forms::showFields(load, lcTransitionForm);
    // On success nothing is emitted here: the loaded state comes from the BuildTransitionFields
    // event that the engine's list has posted.
    if (failure && self && generation == m_generation)
        out(loadError(*failure));
}

QCoro::Task<> TransitionBloc::onBuildTransitionFields(BuildTransitionFields e, Emit out)
{
    if (e.generation != m_generation)
        co_return;
    m_fields = e.fields;
    fields::MarkdownFieldSettings settings;
    settings.isRequired = m_isCommentRequired;
    // The comment is added here, after the screen's own fields, so it is always the last row. Its
    // required flag comes from the load event, and buildBody enforces it like that of any other
    // field.
    m_fields.push_back(
        std::make_shared<fields::MarkdownFieldModel>(u"comment"_s, text(u"comment"_s, u"Comment"_s), settings));
    for (const auto &f : std::as_const(m_fields))
        f->setScreensType(ScreensEnum::TransitionFieldsScreens);
    m_fieldListModel.setFields(m_fields);
    // The loaded state goes out before a waiting refusal is shown, so its texts can be placed in
    // the new field list. std::exchange empties m_refusal, so it is told once and not again on a
    // later build.
    out(loaded());
    // The refusal that opened the form: why, at the fields the form holds.
    if (const auto refusal = std::exchange(m_refusal, std::nullopt))
        showRefusal(QVariant::fromValue(*refusal));
    co_return;
}

QCoro::Task<> TransitionBloc::onUpdateTransitionField(UpdateTransitionField e, Emit out)
{
    // An update may arrive after the list was replaced by a shorter one; a position outside the
    // list is dropped.
    if (!e.field || e.index < 0 || e.index >= m_fields.size())
        co_return;
    m_fields[e.index] = e.field;
    e.field->setScreensType(ScreensEnum::TransitionFieldsScreens);
    m_fieldListModel.replace(e.index, e.field);
    // Keeps the kind of state it finds. Upload progress comes through here during a transition and
    // must emit ApplyingTransition again, since a loaded state would show the form as open for
    // input. While loading or after a load error, no state is emitted.
    if (std::holds_alternative<ApplyingTransition>(state())) {
        auto s = next<ApplyingTransition>();
        s.fieldsSection = m_fields;
        out(s);
    } else if (std::holds_alternative<TransitionLoaded>(state())) {
        out(loaded());
    }
    co_return;
}

// Collects everything one press has to send, with all input passed as arguments. Besides the
// returned body it writes to `changes`, where the rules mark the records that apply must send
// later.
TransitionBody TransitionBloc::buildBody(const FieldModelList &fields, bool isServiceDesk, const QString &signature,
                                         const QString &issueKey, issue_forms::IssueFormChanges &changes)
{
    TransitionBody body;
    StepOut out{{}, {}, body};
    for (const auto &model : fields) {
        if (!model)
            continue;
        const ServerValue value = model->getServerValue();
        if (model->getIsRequired()) {
            // An attachment field is judged by its items, every other field by its value. A
            // missing field is noted and skipped, and the loop goes on, so all the missing labels
            // are reported together.
            const bool empty = model->fieldId() == u"attachment"_s ? model->items().isEmpty() : rules::isEmpty(value);
            if (empty) {
                body.missing << model->getLabelText();
                continue;
            }
        }
        const Step step{*model, value, isServiceDesk, signature, issueKey, changes, model};
        rules::applyFirstRule(kTransitionRules, step, out, lcTransitionForm);
    }
    // Built after the loop, because the rules fill both members field by field. Links, attachments
    // and the separate comment are already in `body`, which `out` refers to.
    body.json = rules::fieldsAndUpdate(out.fields, out.update);
    return body;
}

QCoro::Task<> TransitionBloc::onBuildTransitionJson(BuildTransitionJson, Emit out)
{
    // A second press while the transition runs would send it twice.
    if (m_applying || !std::holds_alternative<TransitionLoaded>(state()))
        co_return;
    auto self = guard(this);
    // A comment typed without the toolbar's send counts as well.
    fields::MarkdownFieldModel::writeBackPending(m_fields);
    // Typed text a field cannot send is never sent as it is, nor dropped.
    if (const QStringList unreadable = fields::unreadableInputs(m_fields); !unreadable.isEmpty()) {
        if (m_services.outcomes)
            m_services.outcomes->showAlert(text(u"invalidData"_s, u"Invalid Data"_s), unreadable.join(u'\n'));
        co_return;
    }
    TransitionBody body =
        buildBody(m_fields, m_isServiceDesk, m_services.signature(), m_issueKey.value_or(QString()), m_changes);
    if (!body.missing.isEmpty()) {
        // One alert for each missing field. m_applying is not set yet and the state is still
        // loaded, so the user can fill them in and press again.
        for (const QString &label : std::as_const(body.missing))
            if (m_services.outcomes)
                m_services.outcomes->showAlert(text(u"requiredField"_s, u"Required Field"_s),
                                               label + text(u"isRequired"_s, u" is required"_s));
        co_return;
    }
    // Set before the first await, so a second press during the comment request finds it. It stays
    // set across the ApplyTransition event; onApplyTransition or the catch below clears it.
    m_applying = true;
    auto applying = next<ApplyingTransition>();
    applying.fieldsSection = m_fields;
    out(applying);
    if (body.sendCommentApart) {
        try {
            const QString issueKey = m_issueKey.value_or(QString());
            const QString comment = body.commentText;
            const QString noVisibility;
            co_await network::CommentsApiCalls::addAComment(body.commentInternal, issueKey, comment, noVisibility,
                                                            kClassName);
        } catch (const std::exception &e) {
            // The exception may arrive after the bloc is gone, so this check comes before any
            // member is touched.
            if (!self)
                co_return;
            m_applying = false;
            // The comment goes first: refused, the status is not changed either.
            showError(network::commentNotSent(network::failureWords(issue_forms::failureText(e))));
            out(loaded());
            co_return;
        }
        if (!self)
            co_return;
    }
    // The transition is a separate event that carries the finished body, so edits made to the
    // fields from now on do not change what is sent.
    add(ApplyTransition{body.json, body.attachmentField, body.links});
}

// Joins a refusal's general messages with " , " and appends the field texts directly:
// {"errorMessages": ["A", "B"], "errors": {"x": "C"}} gives "A , BC". An entry that is not text is
// turned into its text form. A body that is not a JSON object gives an empty string.
QString TransitionBloc::refusalText(const QByteArray &body)
{
    QString out;
    auto parsed = JsonValue::parse(QByteArrayView(body));
    if (parsed.isLeft() || !parsed.rightValue().node().isObject())
        return out;
    const JsonValue doc = parsed.rightValue();
    const json::Node n = doc.node();
    if (const auto messages = n.optValue("errorMessages"); messages && messages->node().isList()) {
        QStringList texts;
        messages->node().items([&texts](const json::Node &m) {
            texts << (m.isText() ? m.toText() : fields::textForm(m.toValue()).value_or(QString()));
            return 0;
        });
        out += texts.join(u" , "_s);
    }
    if (const auto errors = n.optValue("errors"); errors && errors->node().isObject())
        errors->node().forEachMember([&out](std::string_view, const json::Node &v) {
            out += v.isText() ? v.toText() : fields::textForm(v.toValue()).value_or(QString());
        });
    return out;
}

QCoro::Task<> TransitionBloc::onApplyTransition(ApplyTransition e, Emit out)
{
    auto self = guard(this);
    // Key, ids and generation are copied before the first await: a new load may overwrite the
    // members meanwhile, and the uploads and links must still go to the issue that was
    // transitioned.
    const QString issueKey = m_issueKey.value_or(QString());
    const QString issueId = m_issueId;
    const qint64 transitionId = m_transitionId;
    const quint64 generation = m_generation;
    std::optional<network::ApiResponse> response;
    QString failure;
    try {
        const JsonValue body = e.json;
        response = co_await network::TransitionsApiCalls::putTransitionsIssueDestinations(issueKey, transitionId,
                                                                                         kClassName, body);
    } catch (const network::CallbackError &ex) {
        // This text is shown as it came, while the text of any other exception is logged and first
        // turned into words.
        failure = ex.text();
    } catch (const std::exception &ex) {
        qCWarning(lcTransitionForm) << "the transition request failed:" << ex.what();
        failure = network::failureWords(QString::fromUtf8(ex.what()));
    }
    if (!self)
        co_return;
    // Covers two failures: no response, told from `failure`, and a response with another status,
    // whose body can hold texts for single fields. Both lead back to the loaded state with the
    // input kept.
    if (!response || !isSuccess(response->statusCode)) {
        m_applying = false;
        if (response)
            showRefusal(QVariant::fromValue(*response));
        else
            showError(network::statusNotChanged(failure));
        out(loaded());
        co_return;
    }

    // After the transition, and only after one the site took: the uploads,
    // the links and the change records. A refused transition keeps the form
    // and its input open for another try; uploading the files and making the
    // links then anyway would attach each file and make each link a second
    // time on that try, and leave the issue changed by a form that said it
    // failed.
    QStringList notStored; // the files and links the site does not hold
    if (e.attachmentField) {
        // The row is looked up by field id. If the list no longer holds it, the index stays -1 and
        // report does nothing, while the upload itself goes on.
        int index = -1;
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            if (m_fields.at(i)->fieldId() == e.attachmentField->fieldId())
                index = int(i);
        auto field = e.attachmentField;
        QPointer<TransitionBloc> weak(this);
        // A named callback: a capturing temporary inside the co_await
        // expression is destroyed twice by GCC 12 and corrupts the heap.
        const std::function<void()> report = [weak, index, field] {
            if (weak && index >= 0)
                weak->add(UpdateTransitionField{index, field});
        };
        auto uploading = issue_forms::uploadAttachments(field, issueKey, report, m_services.outcomes);
        notStored << co_await std::move(uploading);
        if (!self)
            co_return;
    }
    if (!e.links.isEmpty()) {
        auto linking = issue_forms::sendLinks(e.links, kClassName);
        notStored << co_await std::move(linking);
        if (!self)
            co_return;
    }
    // Runs after uploads and links. A record that cannot be changed does not undo the transition;
    // its text only joins the toast or the alert below.
    const QStringList failed = co_await m_changes.apply(issueKey, issueId, kClassName);
    if (!self)
        co_return;
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::transition);
    m_applying = false;
    out(loaded());
    // The callback is left out when the form was opened from the issue details, and also when
    // another load has begun, because m_onTransitionDone then belongs to that load.
    if (!m_fromIssueDetails && m_onTransitionDone && generation == m_generation)
        m_onTransitionDone();
    QString toast = text(u"transitionDone"_s, u"Transition Done!"_s);
    // With one failed record the toast reads "Transition Done!; the epic could not be changed:
    // <reason>".
    for (const QString &f : failed)
        toast += u"; "_s + f;
    if (m_services.outcomes) {
        // The toast appears only if every file and link was stored. Otherwise the alert after
        // closePage takes its place, which is why the failed records are added to its list there.
        if (notStored.isEmpty())
            m_services.outcomes->showToast(toast);
        // The result is 204 for every success, also when the site answered 200 or 201.
        m_services.outcomes->closePage(QVariantMap{{u"result"_s, 204}});
        // The status changed, so the page closes; what was not stored is told
        // in words that stay, after the page has gone.
        if (!notStored.isEmpty()) {
            notStored << failed;
            issue_forms::tellNotStored(*m_services.outcomes,
                                       text(u"transitionDoneNotAllStored"_s, u"The status was changed, but not all of the form was stored"_s),
                                       notStored);
        }
    }
}

// Turns a state into a plain map: "revision" and "kind" for each, "fieldCount" for the two states
// that hold fields, "message" for a load error.
QVariantMap TransitionBloc::toMap(const TransitionState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            QVariantMap m{{u"revision"_s, s.revision}};
            if constexpr (std::is_same_v<S, TransitionInitial>)
                m.insert(u"kind"_s, u"TransitionInitial"_s);
            else if constexpr (std::is_same_v<S, TransitionLoading>)
                m.insert(u"kind"_s, u"TransitionLoading"_s);
            else if constexpr (std::is_same_v<S, TransitionLoaded>) {
                m.insert(u"kind"_s, u"TransitionLoaded"_s);
                m.insert(u"fieldCount"_s, int(s.fieldsSection.size()));
            } else if constexpr (std::is_same_v<S, ApplyingTransition>) {
                m.insert(u"kind"_s, u"ApplyingTransition"_s);
                m.insert(u"fieldCount"_s, int(s.fieldsSection.size()));
            } else {
                // The last branch takes whatever the tests above did not match. A state type added
                // without its own branch would be labelled a load error here, or fail to compile
                // if it has no `message`.
                m.insert(u"kind"_s, u"TransitionLoadError"_s);
                m.insert(u"message"_s, s.message);
            }
            return m;
        },
        state);
}

} // namespace orvane::transition_screen

#include "moc_transition_bloc.cpp"

// Instantiates the Bloc template for this pair of event and state types in this translation unit.
template class orvane::bloc::Bloc<orvane::transition_screen::TransitionBloc::EventType, orvane::transition_screen::TransitionBloc::StateType>;

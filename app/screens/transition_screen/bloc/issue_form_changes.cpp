#include "app/screens/transition_screen/bloc/issue_form_changes.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/app_util/handle_fields_screen/field_dispatch.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/api_types.h"
#include "app/network/app_service/failure_words.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/network/extensions/attachments/attachments_api_calls.h"
#include "app/core_widgets/fields/functions/attachment_uploads.h"
#include "app/network/extensions/epics/epics_api_calls.h"
#include "app/network/extensions/issue_links/issue_links_api_calls.h"
#include "app/network/extensions/service_desk/service_desk_api_calls.h"
#include "app/network/extensions/sprints/sprints_api_calls.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcIssueForms, "orvane.issueforms")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_forms {

using json::JsonValue;

QString failureText(const std::exception &e)
{
    if (const auto *callback = dynamic_cast<const network::CallbackError *>(&e))
        return callback->text();
    return QString::fromStdString(e.what());
}

QString placeFieldErrors(const std::function<void(const QString &)> &toast, fields::FieldFormScope &scope,
                         const fields::FieldModelList &fields, const QList<QPair<QString, QString>> &errors,
                         const QString &general)
{
    const QStringList elsewhere = scope.showFieldErrors(fields, errors);
    const int atFields = int(errors.size() - elsewhere.size());
    if (atFields > 0 && toast)
        toast(network::fieldsNeedAttention(atFields));
    QStringList left;
    if (!general.trimmed().isEmpty())
        left << general.trimmed();
    left << elsewhere;
    return left.join(u'\n');
}

QVariantMap ChangeRecord::toMap() const
{
    return {{u"oldValue"_s, oldValue.toVariant()},
            {u"newValue"_s, newValue ? newValue->toVariant() : QVariant()},
            {u"update"_s, update}};
}

void IssueFormChanges::reset()
{
    epic = {};
    sprint = {};
    requestType = {};
}

ChangeRecord &IssueFormChanges::record(ChangeKind kind)
{
    switch (kind) {
    case ChangeKind::Epic:
        return epic;
    case ChangeKind::Sprint:
        return sprint;
    case ChangeKind::RequestType:
        break;
    }
    return requestType;
}

std::optional<ChangeKind> IssueFormChanges::kindOf(const fields::MainFieldsInterface &model)
{
    switch (model.apiType().value_or(FieldApiTypeEnum::GetDataAuto)) {
    case FieldApiTypeEnum::GetEpics:
        return ChangeKind::Epic;
    case FieldApiTypeEnum::GetSprints:
        return ChangeKind::Sprint;
    case FieldApiTypeEnum::GetRequestType:
        return ChangeKind::RequestType;
    default:
        return std::nullopt;
    }
}

void IssueFormChanges::setOldValues(const std::optional<responses::create_meta_response::ScreenMetaResponse> &meta,
                                    const app_util::PrefillMap &prefill)
{
    if (!meta || !meta->projects)
        return;
    std::optional<QString> ids[3];
    static const QString keys[3] = {u"com.pyxis.greenhopper.jira:gh-epic-link"_s,
                                    u"com.pyxis.greenhopper.jira:gh-sprint"_s,
                                    u"com.atlassian.servicedesk:vp-origin"_s};
    for (const auto &project : *meta->projects) {
        for (const auto &type : project.issuetypes.value_or(QList<responses::create_meta_response::Issuetypes>{})) {
            if (!type.fields)
                continue;
            for (const auto &field : type.fields->toList()) {
                const auto custom =
                    field.schema && field.schema->node().isObject() ? field.schema->node().optText("custom") : std::nullopt;
                if (!custom)
                    continue;
                for (int k = 0; k < 3; ++k)
                    if (!ids[k] && *custom == keys[k])
                        ids[k] = app_util::effectiveFieldId(field);
            }
        }
    }
    ChangeRecord *records[3] = {&epic, &sprint, &requestType};
    for (int k = 0; k < 3; ++k) {
        if (!ids[k])
            continue;
        const app_util::PrefillRecord *entry = prefill.record(*ids[k]);
        if (entry && entry->wantedValue && !entry->wantedValue->isNull())
            records[k]->oldValue = *entry->wantedValue;
    }
}

namespace {

bool oldIsEmpty(const ChangeRecord &r)
{
    return rules::isEmpty(r.oldValue);
}

bool differs(const ServerValue &value, const JsonValue &old)
{
    if (!value || value->isNull())
        return !rules::isEmpty(old);
    // The prefill gives an id as text where the editor may hold a number.
    return fields::textForm(*value) != fields::textForm(old);
}

} // namespace

bool IssueFormChanges::recordTransitionChange(ChangeKind kind, const ServerValue &value)
{
    ChangeRecord &r = record(kind);
    const bool absent = kind == ChangeKind::RequestType ? rules::isEmpty(value) : (!value || value->isNull());
    const bool changed = absent ? !oldIsEmpty(r) : differs(value, r.oldValue);
    if (!changed)
        return false;
    r.newValue = absent && kind == ChangeKind::RequestType ? ServerValue(JsonValue::fromText(QString())) : value;
    if (absent && kind != ChangeKind::RequestType)
        r.newValue = std::nullopt;
    r.update = true;
    return true;
}

bool IssueFormChanges::recordEditChange(ChangeKind kind, const ServerValue &value)
{
    ChangeRecord &r = record(kind);
    const bool absent = !value || value->isNull();
    const bool changed = absent ? !oldIsEmpty(r) : differs(value, r.oldValue);
    if (!changed)
        return false;
    if (absent)
        r.newValue = kind == ChangeKind::RequestType ? ServerValue(JsonValue::fromText(QString())) : std::nullopt;
    else
        r.newValue = value;
    r.update = true;
    return true;
}

namespace {

// The text of a record's new value; empty for absent, "" and {}.
QString newValueText(const ChangeRecord &r)
{
    if (rules::isEmpty(r.newValue))
        return {};
    return fields::textForm(*r.newValue).value_or(QString());
}

QString localized(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

} // namespace

QCoro::Task<QStringList> IssueFormChanges::apply(QString issueKey, QString issueId, QString className) const
{
    QStringList failed;
    const ChangeRecord epicRecord = epic, sprintRecord = sprint, requestRecord = requestType;
    if (epicRecord.update) {
        const QString target = newValueText(epicRecord);
        try {
            QList<QString> keys{issueKey};
            if (!target.isEmpty())
                co_await network::EpicsApiCalls::addEpic(keys, target, className);
            else
                co_await network::EpicsApiCalls::removeEpic(keys, className);
        } catch (const std::exception &e) {
            failed << localized(u"epicChangeFailed"_s, u"the epic could not be changed"_s) + u": "_s + failureText(e);
        }
    }
    if (sprintRecord.update) {
        const QString target = newValueText(sprintRecord);
        try {
            QList<QString> keys{issueKey};
            if (!target.isEmpty())
                co_await network::SprintsApiCalls::setSprintValue(keys, target, className);
            else
                co_await network::SprintsApiCalls::removeSprint(keys, className);
        } catch (const std::exception &e) {
            failed << localized(u"sprintChangeFailed"_s, u"the sprint could not be changed"_s) + u": "_s + failureText(e);
        }
    }
    if (requestRecord.update) {
        std::optional<JsonValue> answer;
        QString target;
        if (requestRecord.newValue && requestRecord.newValue->node().isObject())
            target = requestRecord.newValue->node().optText("requestTypeId").value_or(QString());
        if (target.isEmpty())
            target = newValueText(requestRecord);
        try {
            answer = co_await network::RequestTypesApiCalls::addRequestType(issueId, target, className);
        } catch (const std::exception &e) {
            qCInfo(lcIssueForms) << "request type change failed:" << e.what();
        }
        if (!answer)
            failed << localized(u"requestTypeChangeFailed"_s, u"the request type could not be changed"_s);
    }
    co_return failed;
}

// ---- rules ----

namespace rules {

bool isEmpty(const ServerValue &value)
{
    if (!value || value->isNull())
        return true;
    const json::Node n = value->node();
    if (n.isText())
        return n.toText().isEmpty();
    if (n.isObject() || n.isList())
        return n.size() == 0;
    return false;
}

bool isUnsetPlaceholder(const ServerValue &value)
{
    if (!value)
        return false;
    const json::Node n = value->node();
    return n.isObject() && n.size() == 1 && n.optText("value") == u"Select a Value"_s;
}

bool isEmptyMap(const ServerValue &value)
{
    return value && value->node().isObject() && value->node().size() == 0;
}

ServerValue textModelValue(const fields::MainFieldsInterface &model)
{
    const ServerValue value = model.getServerValue();
    if (!value || value->isNull())
        return std::nullopt;
    const auto *text = dynamic_cast<const fields::CreateTextFieldModel *>(&model);
    if (!text || !text->isNumber || !value->node().isText())
        return value;
    const QString t = value->node().toText().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    if (text->isFloat) {
        const double d = t.toDouble(&ok);
        if (ok)
            return JsonValue::fromReal(d);
    } else {
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return JsonValue::fromInt(n);
    }
    return value;
}

JsonValue labelList(const JsonValue &value)
{
    json::ArrayWriter labels;
    const json::Node n = value.node();
    if (n.isList()) {
        n.items([&labels](const json::Node &entry) {
            if (entry.isObject() && entry.present("label"))
                entry.with("label", [&labels](const json::Node &l) { labels.push(l.toValue()); });
            else
                labels.push(entry.toValue());
            return 0;
        });
    } else if (!value.isNull() && !(n.isObject() && n.size() == 0)) {
        labels.push(value);
    }
    return std::move(labels).build();
}

ServerValue assetsList(const JsonValue &value)
{
    if (value.node().isList())
        return value.node().size() == 0 ? ServerValue() : ServerValue(value);
    json::ArrayWriter list;
    list.push(value);
    return std::move(list).build();
}

QList<LinkRequest> linkRequests(const ServerValue &value, const QString &fallbackIssueKey)
{
    QList<LinkRequest> out;
    if (isEmpty(value) || !value->node().isObject())
        return out;
    const json::Node n = value->node();
    QString typeId;
    if (const auto id = n.optValue("id"))
        typeId = fields::textForm(*id).value_or(QString());
    const bool inward = n.optFlag("inward").value_or(false);
    const QString issueKey = n.optText("issueKey").value_or(fallbackIssueKey);
    if (const auto issues = n.optValue("issues"); issues && issues->node().isList())
        issues->node().items([&](const json::Node &k) {
            QString other;
            if (k.isText())
                other = k.toText();
            else if (k.isObject())
                other = k.optText("key").value_or(QString());
            if (!other.isEmpty())
                out << LinkRequest{typeId, inward, other, issueKey.isEmpty() ? fallbackIssueKey : issueKey};
            return 0;
        });
    return out;
}

void Members::put(const QString &key, JsonValue value)
{
    for (auto &[k, v] : m_entries)
        if (k == key) {
            v = std::move(value);
            return;
        }
    m_entries.push_back({key, std::move(value)});
}

json::ObjectWriter Members::write() const
{
    json::ObjectWriter w;
    for (const auto &[k, v] : m_entries)
        w.add(k.toStdString(), v);
    return w;
}

std::optional<QString> idOf(const std::optional<json::JsonValue> &object)
{
    if (!object || !object->node().isObject())
        return std::nullopt;
    const auto id = object->node().optValue("id");
    return id ? fields::textForm(*id) : std::nullopt;
}

json::JsonValue editEntry(const json::JsonValue &value)
{
    json::ObjectWriter entry;
    entry.add("edit", value);
    json::ArrayWriter list;
    list.push(std::move(entry).build());
    return std::move(list).build();
}

void putTextModel(Members &fields, const fields::MainFieldsInterface &model)
{
    const auto *text = dynamic_cast<const fields::CreateTextFieldModel *>(&model);
    if (const ServerValue sent = textModelValue(model))
        fields.put(model.fieldId(), *sent);
    else if (text && !text->isNumber)
        fields.put(model.fieldId(), json::JsonValue::fromText(QString()));
}

json::JsonValue fieldsAndUpdate(const Members &fields, const Members &update)
{
    json::ObjectWriter w;
    w.add("fields", fields.write());
    w.add("update", update.write());
    return std::move(w).build();
}

} // namespace rules

QCoro::Task<std::optional<QString>> sendLink(rules::LinkRequest link, QString className)
{
    responses::issue_link_types::IssueLinkTypeResponse type;
    type.id = link.linkTypeId;
    type.inWard = link.inward;
    QString failure;
    lost_answer::WriteWatch watch(u"/issueLink"_s);
    try {
        const auto result = co_await network::IssueLinksApiCalls::linkIssues(type, link.otherIssueKey, link.issueKey,
                                                                             className);
        if (std::holds_alternative<QString>(result))
            failure = std::get<QString>(result);
    } catch (const std::exception &e) {
        failure = failureText(e);
    }
    if (failure.isNull())
        co_return std::nullopt;
    qCWarning(lcIssueForms) << "link to" << link.otherIssueKey << "not made:" << failure;
    // Without an answer the site may hold the link: its issue's links tell.
    const QString issueKey = link.issueKey;
    const QString typeId = link.linkTypeId;
    const QString otherKey = link.otherIssueKey;
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    auto pending = lost_answer::outcomeAfterFailure(watch, lost_answer::Write::LinkAdd,
                                                    [issueKey, typeId, otherKey]() -> QCoro::Task<bool> {
                                                        return lost_answer::siteHolds(
                                                            u"/rest/api/2/issue/"_s + issueKey + u"?fields=issuelinks"_s,
                                                            [typeId, otherKey](const QJsonObject &issue) {
                                                                return lost_answer::issueLinksTo(issue, typeId, otherKey);
                                                            });
                                                    });
    const auto outcome = co_await std::move(pending);
    if (outcome && outcome->verdict == lost_answer::Verdict::Held) {
        IssueChangeHub::instance()->announce(issueKey);
        co_return std::nullopt;
    }
    co_return outcome ? outcome->words : network::linkNotAdded(network::failureWords(failure));
}

QCoro::Task<QStringList> sendLinks(QList<rules::LinkRequest> links, QString className)
{
    QStringList notStored;
    for (const auto &link : links) {
        auto sending = sendLink(link, className);
        const std::optional<QString> words = co_await std::move(sending);
        if (words)
            notStored << link.otherIssueKey + u": "_s + *words;
    }
    co_return notStored;
}

QCoro::Task<QStringList> uploadAttachments(std::shared_ptr<fields::AttachmentFieldModel> field, QString issueKey,
                                           std::function<void()> report, std::shared_ptr<IssueFormOutcomes> outcomes)
{
    // The edit and transition forms offer no retry: they keep no failure mark.
    fields::AttachmentUploads::Options options;
    if (outcomes)
        options.waitShown = [outcomes](std::function<void()> stopWaiting) -> std::function<void()> {
            const DialogHandle waiting = outcomes->showWaiting(std::move(stopWaiting));
            return [outcomes, waiting] { outcomes->close(waiting); };
        };
    auto task = fields::AttachmentUploads::run(field, issueKey, options, report);
    co_await std::move(task);
    QStringList notStored;
    if (!field)
        co_return notStored;
    for (const AttachmentWidget &entry : field->entries()) {
        if (fields::AttachmentUploads::succeeded(entry))
            continue;
        const QVariant &status = entry.attachment->uploadStatus;
        // A refusal keeps its words (AttachmentsApiCalls::uploadRefusal), a
        // lost answer what the read-back found.
        QString words;
        if (status.typeId() == QMetaType::QString)
            words = status.toString();
        else if (status.typeId() == QMetaType::QVariantMap && !status.toMap().value(u"reason"_s).toString().isEmpty())
            words = status.toMap().value(u"reason"_s).toString();
        else
            words = network::uploadFailureWords(status);
        notStored << QFileInfo(entry.attachment->file).fileName() + u": "_s + words;
    }
    co_return notStored;
}

void tellNotStored(IssueFormOutcomes &outcomes, const QString &title, const QStringList &notStored)
{
    outcomes.showAlert(title, notStored.join(u'\n'));
}

// ---- outcomes on the navigator ----

DialogHandle AppIssueFormOutcomes::keep(QObject *route)
{
    if (!route)
        return 0;
    const DialogHandle handle = ++m_next;
    m_routes.insert(handle, route);
    return handle;
}

DialogHandle AppIssueFormOutcomes::showLoading() { return keep(CommonFunctions::showTransparentLoadingIndicator()); }

DialogHandle AppIssueFormOutcomes::showWaiting(std::function<void()> onCancel)
{
    NavigatorRoute *route = CommonFunctions::showTransparentLoadingIndicator(true);
    if (route)
        QObject::connect(route, &NavigatorRoute::finished, route, [onCancel = std::move(onCancel)](const QVariant &value) {
            if (value.toString() == u"cancel"_s && onCancel)
                onCancel();
        });
    return keep(route);
}

void AppIssueFormOutcomes::close(DialogHandle handle)
{
    const QPointer<QObject> route = m_routes.take(handle);
    auto *r = qobject_cast<NavigatorRoute *>(route.data());
    if (!r || r->isCompleted())
        return;
    if (AppNavigator *navigator = CommonFunctions::context())
        navigator->popRoute(r);
}

void AppIssueFormOutcomes::showToast(const QString &text) { CommonFunctions::showToast(text); }

DialogHandle AppIssueFormOutcomes::showAlert(const QString &title, const QString &message)
{
    return keep(CommonFunctions::alertDialog(title, message, {}, QString(), u"ok"_s));
}

void AppIssueFormOutcomes::closePage(const QVariant &result)
{
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator || !m_page)
        return;
    if (NavigatorRoute *route = navigator->routeOf(m_page))
        navigator->popRoute(route, result);
}

} // namespace orvane::issue_forms

#pragma once

// What the transition and edit forms share: the three change records (epic
// link, sprint, customer request type) and the requests that apply them after
// the main request, the attachment uploads and issue links that follow it,
// the value rules both bodies use, and what the forms show beside their state
// (the loading indicator, alerts, toasts and the closing of their page).

#include "app/app_util/parse_issues_values/prefill_map.h"
#include "app/core/json/json.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/network/responses/create_meta_response.h"

#include <QCoro/QCoroTask>

#include <QLoggingCategory>

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::fields {
class FieldFormScope;
}

namespace orvane::issue_forms {

using DialogHandle = quint64;
using fields::FieldModelPtr;
using fields::ServerValue;

// One change record: the field's value on the issue when the form was built,
// the value chosen in the form, and whether the two differ.
struct ChangeRecord {
    json::JsonValue oldValue = json::JsonValue::fromText(QString());
    ServerValue newValue = json::JsonValue::fromText(QString());
    bool update = false;

    // {"oldValue", "newValue", "update"}.
    QVariantMap toMap() const;
    bool operator==(const ChangeRecord &) const = default;
};

// Which record a field step touches.
enum class ChangeKind { Epic, Sprint, RequestType };

// The three records of one form and the requests that apply them.
class IssueFormChanges
{
public:
    ChangeRecord epic;
    ChangeRecord sprint;
    ChangeRecord requestType;

    // Back to {"oldValue": "", "newValue": "", "update": false} each.
    void reset();
    // Each record's "oldValue" from the prefill entry of its field, the field
    // found in the form's metadata by its schema's custom key.
    void setOldValues(const std::optional<responses::create_meta_response::ScreenMetaResponse> &meta,
                      const app_util::PrefillMap &prefill);

    ChangeRecord &record(ChangeKind kind);
    // The record a lookup kind belongs to; absent for every other kind.
    static std::optional<ChangeKind> kindOf(const fields::MainFieldsInterface &model);

    // The field step of the transition form for a model of one of the three
    // lookup kinds: records a change and returns true when the value differs
    // from "oldValue". The request type treats an empty value as absent.
    bool recordTransitionChange(ChangeKind kind, const ServerValue &value);
    // The same for the edit form: an empty request type is a change too.
    bool recordEditChange(ChangeKind kind, const ServerValue &value);

    // Applies the records marked for update, in the order epic, sprint,
    // request type, each awaited. Returns what could not be changed, as
    // "the epic could not be changed: <reason>" texts.
    QCoro::Task<QStringList> apply(QString issueKey, QString issueId, QString className) const;
};

// Rules both form bodies use.
namespace rules {
// A value holds nothing: absent, null, an empty text, list or map.
bool isEmpty(const ServerValue &value);
// The untouched select placeholder {"value": "Select a Value"}.
bool isUnsetPlaceholder(const ServerValue &value);
// A map with no members.
bool isEmptyMap(const ServerValue &value);
// What a text model sends: numbers parsed for number fields, else the text;
// absent when it holds none.
ServerValue textModelValue(const fields::MainFieldsInterface &model);
// A label list: each item that is a map gives its "label", any other item itself.
json::JsonValue labelList(const json::JsonValue &value);
// An Assets value as a list: a list is copied, absent when empty; any other
// value becomes a list of that value.
ServerValue assetsList(const json::JsonValue &value);
// The link requests a linked-issues value asks for: one per entry of its
// "issues" list, each with its link type and direction.
struct LinkRequest {
    QString linkTypeId;
    bool inward = false;
    QString otherIssueKey;
    QString issueKey;
    bool operator==(const LinkRequest &) const = default;
};
QList<LinkRequest> linkRequests(const ServerValue &value, const QString &fallbackIssueKey);

// The members of a body object in the order first put; a later put of the
// same key replaces the value in place.
class Members
{
public:
    void put(const QString &key, json::JsonValue value);
    json::ObjectWriter write() const;

private:
    QList<std::pair<QString, json::JsonValue>> m_entries;
};

// The text form of an object's "id"; absent when the value is no object or
// has no id.
std::optional<QString> idOf(const std::optional<json::JsonValue> &object);
// The update entry that sets a value: [{"edit": value}].
json::JsonValue editEntry(const json::JsonValue &value);
// Puts a text model's field: what it sends, or "" for an empty text; an empty
// number field is left out.
void putTextModel(Members &fields, const fields::MainFieldsInterface &model);
// The request body {"fields": …, "update": …}.
json::JsonValue fieldsAndUpdate(const Members &fields, const Members &update);

// What the field steps build: the body's "fields" and "update" members and
// the form's own request parts (links, attachments, …).
template <class Body>
struct BodyParts {
    Members fields;
    Members update;
    Body &body;
};

// One rule of a form's field steps (`Step` names the field's `model`).
template <class Step, class Out>
struct FieldRule {
    const char *name;
    bool (*matches)(const Step &);
    void (*apply)(const Step &, Out &);
};

// Applies the first rule of `table` that matches `step`; a rule that throws
// leaves the field out, logged in `category`.
template <class Step, class Out, std::size_t N>
void applyFirstRule(const FieldRule<Step, Out> (&table)[N], const Step &step, Out &out,
                    QMessageLogger::CategoryFunction category)
{
    for (const auto &rule : table) {
        if (!rule.matches(step))
            continue;
        try {
            rule.apply(step, out);
        } catch (const std::exception &e) {
            qCWarning(category) << "field" << step.model.fieldId() << "left out:" << e.what();
        }
        break;
    }
}
} // namespace rules

// What the forms show beside their state. Dialogs and the indicator are
// closed by their handles, never by popping whatever is on top.
class IssueFormOutcomes
{
public:
    virtual ~IssueFormOutcomes() = default;
    virtual DialogHandle showLoading() = 0;
    // The indicator of a write: a wait that lasts says so and offers Cancel,
    // which closes it and calls `onCancel` (the write goes on).
    virtual DialogHandle showWaiting(std::function<void()> onCancel)
    {
        Q_UNUSED(onCancel);
        return showLoading();
    }
    virtual void close(DialogHandle handle) = 0;
    virtual void showToast(const QString &text) = 0;
    // One confirm button that only closes the alert.
    virtual DialogHandle showAlert(const QString &title, const QString &message) = 0;
    // Closes the form's page with `result`.
    virtual void closePage(const QVariant &result) = 0;
};

// Sends the links one after the other. Answers, one line each ("DEMO-3:
// <why>"), the links the site does not hold: refused, or without an answer
// and not found among the issue's links read back.
QCoro::Task<QStringList> sendLinks(QList<rules::LinkRequest> links, QString className);
// One such link: none when the site holds it, else why not in words.
QCoro::Task<std::optional<QString>> sendLink(rules::LinkRequest link, QString className);

// Uploads the attachment field's files to the issue one after the other,
// marking each entry uploading, then uploaded with the upload's answer (200
// on success, else the answer the upload gave, or what the issue's
// attachments read back after a lost answer); `report` is called after each
// change of the model. A file gone out in full whose answer is awaited shows
// the wait on `outcomes`, whose Cancel stops that wait (not the upload).
// Answers, one line each ("name.txt: <why>"), the files the site does not hold.
QCoro::Task<QStringList> uploadAttachments(std::shared_ptr<fields::AttachmentFieldModel> field, QString issueKey,
                                           std::function<void()> report, std::shared_ptr<IssueFormOutcomes> outcomes);

// The files and links a saved form could not store, told in an alert that
// stays until closed (its page has closed: the fields were saved).
void tellNotStored(IssueFormOutcomes &outcomes, const QString &title, const QStringList &notStored);

// The outcomes on the app's navigator for the page `page`.
class AppIssueFormOutcomes : public IssueFormOutcomes
{
public:
    explicit AppIssueFormOutcomes(QPointer<QQuickItem> page) : m_page(std::move(page)) {}
    DialogHandle showLoading() override;
    DialogHandle showWaiting(std::function<void()> onCancel) override;
    void close(DialogHandle handle) override;
    void showToast(const QString &text) override;
    DialogHandle showAlert(const QString &title, const QString &message) override;
    void closePage(const QVariant &result) override;
    void detachPage() { m_page = nullptr; }

private:
    DialogHandle keep(QObject *route);
    QPointer<QQuickItem> m_page;
    QHash<DialogHandle, QPointer<QObject>> m_routes;
    DialogHandle m_next = 0;
};

// The text of a failed request for the forms' toasts and dialogs.
QString failureText(const std::exception &e);

// A write the site refused with texts per field: each goes under its field's
// row (the rows scroll to the first) and a toast says only how many fields
// need attention. Answers what is left to tell in words: the general texts
// and those of fields the form has no row for (empty when nothing is left).
// The toast of a form's outcomes (none when the form has none).
template <class Outcomes>
std::function<void(const QString &)> toastOn(const std::shared_ptr<Outcomes> &outcomes)
{
    return [outcomes](const QString &text) {
        if (outcomes)
            outcomes->showToast(text);
    };
}
QString placeFieldErrors(const std::function<void(const QString &)> &toast, fields::FieldFormScope &scope,
                         const fields::FieldModelList &fields, const QList<QPair<QString, QString>> &errors,
                         const QString &general);

} // namespace orvane::issue_forms

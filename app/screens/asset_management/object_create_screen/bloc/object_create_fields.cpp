/*
 * Turns the attributes of an Assets object type into form field models and turns the edited models
 * back into a request body. buildObjectCreateField picks a model from each attribute's type,
 * default type and cardinality, filling it on edit from the values existingValuesById indexed by
 * attribute id. Later buildObjectCreatePayload reads each model, checks required marks and
 * cardinality, and writes the entries or collects messages. On edit, objectValuesSnapshot has to
 * be taken before the user changes anything, because the payload leaves out fields whose values
 * equal it. The reply functions at the end extract readable error text from a response.
 */
#include "app/screens/asset_management/object_create_screen/bloc/object_create_fields.h"

#include "app/core_widgets/fields/configs/date_time_formats.h"
#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/date_time_field_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/network/app_service/active_account.h"
#include "app/network/data_models/environment_type.h"
#include "app/network/extensions/asset/asset_endpoints.h"
#include "app/network/responses/jira_user.h"

#include <QUrl>

#include <typeinfo>

using namespace Qt::Literals::StringLiterals;

namespace orvane::object_create {

namespace {

using namespace fields;
using json::JsonValue;
using VT = FieldValueTypeEnum;
using Api = FieldApiTypeEnum;

// Also escapes separators: a slash becomes %2F and a comma %2C, so an id or a joined list stays
// within one path segment or query value.
QString encoded(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// Gives nullopt when the value is not an object, the member is absent or it has no text form, so
// callers can chain lookups on server data without checking the shape first.
std::optional<QString> memberText(const JsonValue &value, std::string_view key)
{
    if (!value.node().isObject())
        return std::nullopt;
    const auto member = value.node().optValue(key);
    return member ? textForm(*member) : std::nullopt;
}

// Only object members count; a member that is a text, number, list or null is treated as absent,
// which lets the result go straight into memberText.
std::optional<JsonValue> member(const JsonValue &value, std::string_view key)
{
    if (!value.node().isObject())
        return std::nullopt;
    const auto m = value.node().optValue(key);
    if (!m || !m->node().isObject())
        return std::nullopt;
    return m;
}

// A value without a text form still takes its place as an empty part, so three values of which the
// second is unreadable give "a,,c".
QString joinedTypeValues(const ObjectSchemaAttribute &a)
{
    QStringList parts;
    for (const auto &v : a.typeValueMulti.value_or(QList<JsonValue>{}))
        parts << textForm(v).value_or(QString());
    return parts.join(u',');
}

// A maximum of -1 means no upper limit and so counts as multiple. A missing maximum is read as 1,
// giving a single choice, while 5 gives a multiple one.
bool isMultiple(const ObjectSchemaAttribute &a)
{
    const qint64 max = a.maximumCardinality.value_or(1);
    return max == -1 || max > 1;
}

// The settings that every kind of model shares, read once per attribute so the builders below
// treat them alike.
struct Common {
    QString id;
    QString label;
    bool required = false;
    std::optional<QString> description;
};

Common commonOf(const ObjectSchemaAttribute &a)
{
    Common c;
    c.id = a.id.value_or(QString());
    c.label = a.name.value_or(QString());
    // The required mark comes from the attribute's label flag, not from minimumCardinality, which
    // is checked separately when the payload is built.
    c.required = a.label.value_or(false);
    if (a.description && !a.description->isEmpty())
        c.description = a.description;
    return c;
}

// An empty value leaves the field without a default. The number and isFloat flags matter again in
// bodyValue, which treats number fields differently from plain text.
FieldModelPtr textModel(const Common &c, bool number, bool isFloat, ServerValue value)
{
    CreateTextFieldSettings s;
    s.labelText = c.label;
    s.isRequired = c.required;
    s.isNumber = number;
    s.isFloat = isFloat;
    s.description = c.description;
    s.defaultValue = std::move(value);
    return std::make_shared<CreateTextFieldModel>(c.id, s);
}

// A picker: single or multiple by cardinality.
struct Picker {
    VT valueType;
    Api apiType;
    QString url;
    ApiParam params;
    FieldItems localItems;
    bool localSearch = false;
};

// What an edited object already holds, in the form choiceModel needs. Either display and value are
// set together or selection is set; with nothing set the picker starts empty.
struct Current {
    std::optional<SelectFieldParam> display; // single choice
    ServerValue value;                       // single choice
    std::optional<FieldItems> selection;     // multiple choice
};

// The current choice of an edited object's reference, user, group or project
// attribute: with several values allowed, each value's `key` member made an
// item; otherwise `single` fills the display and value from the first value's
// member.
template <class MakeItem, class Single>
Current currentChoice(const QList<JsonValue> &current, bool multiple, std::string_view key, MakeItem makeItem,
                      Single single)
{
    Current cur;
    if (multiple) {
        FieldItems selection;
        // Values lacking the expected member are skipped rather than made into blank items, and if
        // none is left the selection stays unset instead of being an empty list.
        for (const auto &v : current)
            if (const auto m = member(v, key))
                selection << makeItem(*m);
        if (!selection.isEmpty())
            cur.selection = selection;
    } else if (!current.isEmpty()) {
        if (const auto m = member(current.first(), key))
            single(*m, cur);
    }
    return cur;
}

FieldModelPtr choiceModel(const Common &c, const Picker &p, bool multiple, const Current &current)
{
    // A multiple choice gets its current values only as defaultValues; no server value is set
    // here, which is why bodyValue has to fall back to those defaults.
    if (multiple) {
        MultiSelectFieldSettings s;
        s.apiParam = p.params;
        s.apiType = p.apiType;
        s.autoCompleteUrl = p.url;
        s.defaultValues = current.selection;
        s.description = c.description;
        s.isLocalSearch = p.localSearch;
        s.isRequired = c.required;
        s.items = p.localItems;
        return std::make_shared<MultiSelectFieldModel>(c.id, c.label, p.valueType, s);
    }
    SelectFieldSettings s;
    s.labelText = c.label;
    s.isRequired = c.required;
    s.description = c.description;
    s.items = p.localItems;
    s.valueType = p.valueType;
    s.apiType = p.apiType;
    s.isLocalSearch = p.localSearch;
    s.autoCompleteUrl = p.url;
    s.apiParam = p.params;
    auto model = std::make_shared<SelectFieldModel>(c.id, s);
    // Both parts are needed: a label without a value would look chosen but send nothing, and a
    // value without a label would be sent without being shown.
    if (current.display && current.value) {
        model->setDisplayValue(*current.display);
        model->setServerValue(current.value);
    }
    return model;
}

} // namespace

// Every picker of the form (options, object references, users, statuses)
// asks the Assets base the endpoint builder gives for the account, the base
// the object page itself reads and writes through: the choices then come
// from the host that stores the value, with the same credentials, and one
// form never depends on two hosts of which one may refuse the account.
QString currentWorkspaceBase(const QString &workspaceId)
{
    // Without a current account the base is empty and the environment is taken as not cloud. The
    // workspace id is appended directly, so assetsBaseUrl has to return a base that ends where the
    // id belongs.
    const auto account = network::CurrentAccount::get();
    const QString base = account ? account->baseUrl : QString();
    const bool cloud = account && account->isCloud;
    return network::assetsBaseUrl(base, u"Cookie"_s, network::environmentTypeFor(cloud)) + encoded(workspaceId);
}

// Used for the group and project pickers, which ask the site's own REST API instead of the Assets
// base. Without a current account it is empty.
QString currentSiteBase()
{
    const auto account = network::CurrentAccount::get();
    return account ? account->baseUrl : QString();
}

// Groups an object's attribute records by attribute id. Anything but a list gives an empty hash,
// entries that are not objects are skipped, and when an id occurs twice the later record replaces
// the earlier.
QHash<QString, QList<JsonValue>> existingValuesById(const JsonValue &attributes)
{
    QHash<QString, QList<JsonValue>> out;
    if (!attributes.node().isList())
        return out;
    for (const JsonValue &entry : attributes.node().items([](const json::Node &n) { return n.toValue(); })) {
        if (!entry.node().isObject())
            continue;
        // The id may stand directly on the record or inside its nested objectTypeAttribute; the
        // direct one wins and the nested one is tried only when it is missing.
        std::optional<QString> id = memberText(entry, "objectTypeAttributeId");
        if (!id)
            if (const auto definition = member(entry, "objectTypeAttribute"))
                id = memberText(*definition, "id");
        QList<JsonValue> values;
        const auto list = entry.node().optValue("objectAttributeValues");
        if (list && list->node().isList())
            values = list->node().items([](const json::Node &n) { return n.toValue(); });
        // A record without any id is kept under the text "null", and one without a value list is
        // kept with an empty list.
        out.insert(id.value_or(u"null"_s), values);
    }
    return out;
}

// Returns nullptr for attribute types that have no editor here. The snapshot and payload functions
// skip null models, so such an attribute is neither checked nor sent.
FieldModelPtr buildObjectCreateField(const ObjectSchemaAttribute &a, const FieldBuilderContext &ctx)
{
    const Common c = commonOf(a);
    // Existing values are ignored in create mode even if the context holds some, so a new object
    // starts blank.
    const QList<JsonValue> current = ctx.isEdit ? ctx.existingValues.value(c.id) : QList<JsonValue>{};
    const std::optional<JsonValue> first = current.isEmpty() ? std::nullopt : std::optional<JsonValue>(current.first());
    const std::optional<QString> firstText = first ? memberText(*first, "value") : std::nullopt;
    const bool multiple = isMultiple(a);

    // A missing type becomes -1 and ends in the default branch, the same as an unsupported one.
    switch (a.type.value_or(-1)) {
    case 0: {
        const QString kind = a.defaultType ? a.defaultType->name.value_or(QString()) : QString();
        if (kind == u"Text"_s || kind == u"Textarea"_s || kind == u"URL"_s || kind == u"Email"_s)
            return textModel(c, false, false, firstText ? ServerValue(JsonValue::fromText(*firstText)) : std::nullopt);
        if (kind == u"Float"_s) {
            // Text that does not read as a number gives no default. The last argument is true here
            // to read a float and false for Integer below.
            ServerValue v = firstText ? readNumberText(*firstText, true) : std::nullopt;
            return textModel(c, true, true, v);
        }
        if (kind == u"Integer"_s) {
            ServerValue v = firstText ? readNumberText(*firstText, false) : std::nullopt;
            return textModel(c, true, false, v);
        }
        if (kind == u"Date"_s || kind == u"DateTime"_s) {
            DateTimeFieldSettings s;
            s.labelText = c.label;
            s.description = c.description;
            // The raw text is kept as the default even when it cannot be read as a date; only a
            // readable date also sets the display and server value below.
            if (firstText)
                s.defaultValue = JsonValue::fromText(*firstText);
            auto model = std::make_shared<DateTimeFieldModel>(c.id, kind == u"DateTime"_s, c.required, s);
            // The object's date is the field's value from the start, as its
            // editor would show it, so an untouched date is known unchanged.
            if (const auto date = firstText ? readDateDefault(JsonValue::fromText(*firstText)) : std::nullopt) {
                model->selectFieldParam = SelectFieldParam(dateTimeDisplayText(*date, model->isDateAndTime), QString());
                model->setServerValue(JsonValue::fromText(dateTimeServerText(*date, model->isDateAndTime)));
            }
            return model;
        }
        // Reached by Boolean and by every default type not named above; the latter become pickers
        // over the attribute's own options.
        Picker p{VT::ObjectTypeAttribute, Api::GetObjectTypeAttribute, {}, {}, {}, false};
        Current cur;
        if (kind == u"Boolean"_s) {
            // The two choices are fixed, so they are searched locally and no address is set.
            // Boolean is built as a single choice whatever its cardinality says.
            p.localItems = {FieldItem(JsonValue::fromText(u"true"_s)), FieldItem(JsonValue::fromText(u"false"_s))};
            p.localSearch = true;
            if (firstText) {
                cur.display = SelectFieldParam(*firstText, QString());
                cur.value = JsonValue::fromText(*firstText);
            }
            return choiceModel(c, p, false, cur);
        }
        // The address ends in an open query parameter, so the search text has to come last; the
        // attribute id is escaped because it sits in the path.
        p.url = ctx.workspaceBase + u"/v1/objecttypeattribute/"_s + encoded(c.id) + u"/options?query="_s;
        if (multiple) {
            FieldItems selection;
            for (const auto &v : current)
                if (const auto text = memberText(v, "value"))
                    selection << FieldItem(JsonValue::fromText(*text));
            if (!selection.isEmpty())
                cur.selection = selection;
        } else if (firstText) {
            cur.display = SelectFieldParam(*firstText, QString());
            cur.value = JsonValue::fromText(*firstText);
        }
        return choiceModel(c, p, multiple, cur);
    }
    case 1: {
        Picker p{VT::ObjectTypeAttributeObjRef, Api::GetObjectTypeAttributeObjRef, {}, {}, {}, false};
        p.url = ctx.workspaceBase + u"/v1/objecttype/"_s + encoded(a.referenceObjectTypeId.value_or(QString())) +
                u"/objects"_s;
        p.params = std::make_shared<QVariantMap>(QVariantMap{
            {u"includeChildren"_s,
             QString(u" "_s + (a.includeChildObjectTypes.value_or(false) ? u"true"_s : u"false"_s))},
            {u"selectedAttribute"_s, c.id}});
        // A single reference shows the object's name but holds its objectKey as value, and needs
        // both. With several allowed, each item wraps the whole referenced object.
        const Current cur = currentChoice(
            current, multiple, "referencedObject",
            [](const JsonValue &ref) { return FieldItem(asset_management::object_model::AssetObject::fromJson(ref.node())); },
            [](const JsonValue &ref, Current &out) {
                const auto name = memberText(ref, "name");
                const auto key = memberText(ref, "objectKey");
                const auto avatar = member(ref, "avatar");
                if (name && key) {
                    out.display = SelectFieldParam(*name, avatar ? memberText(*avatar, "url48") : std::nullopt);
                    out.value = JsonValue::fromText(*key);
                }
            });
        return choiceModel(c, p, multiple, cur);
    }
    case 2: {
        Picker p{VT::ObjectTypeAttributeUser, Api::GetObjectTypeAttributeUser, {}, {}, {}, false};
        p.url = ctx.workspaceBase + u"/v1/user/picker"_s;
        p.params = std::make_shared<QVariantMap>(
            QVariantMap{{u"excludes"_s, QString()}, {u"groups"_s, joinedTypeValues(a)}});
        // A single user is shown by displayName and held by key; a record lacking either leaves
        // the picker empty.
        const Current cur = currentChoice(
            current, multiple, "user",
            [](const JsonValue &user) { return FieldItem(responses::jira_user::JiraUser::fromJson(user.node())); },
            [](const JsonValue &user, Current &out) {
                const auto name = memberText(user, "displayName");
                const auto key = memberText(user, "key");
                if (name && key) {
                    out.display = SelectFieldParam(*name, memberText(user, "avatarUrl"));
                    out.value = JsonValue::fromText(*key);
                }
            });
        return choiceModel(c, p, multiple, cur);
    }
    // Groups and projects share one branch because they differ only in address, member name and
    // identifying value.
    case 4:
    case 6: {
        const bool group = a.type == 4;
        Picker p{group ? VT::ObjectTypeAttributeGroup : VT::ObjectTypeAttributeProject,
                 group ? Api::GetObjectTypeAttributeGroup : Api::GetObjectTypeAttributeProject, {}, {}, {}, false};
        p.url = group ? ctx.siteBase + u"/rest/api/3/groups/picker?query="_s
                      : ctx.siteBase + u"/rest/api/3/project/search?orderBy=name&query="_s;
        const std::string_view key = group ? "group" : "project";
        const Current cur = currentChoice(
            current, multiple, key, [](const JsonValue &m) { return FieldItem(m); },
            [group](const JsonValue &m, Current &out) {
                const auto name = memberText(m, "name");
                // A group is identified by its name, so the name is both label and value. A
                // project is identified by id, so one with a name but no id is not preselected.
                if (group && name) {
                    out.display = SelectFieldParam(*name, QString());
                    out.value = JsonValue::fromText(*name);
                } else if (!group && name && memberText(m, "id")) {
                    out.display = SelectFieldParam(*name, memberText(m, "avatarUrl"));
                    out.value = JsonValue::fromText(*memberText(m, "id"));
                }
            });
        return choiceModel(c, p, multiple, cur);
    }
    case 7: {
        Picker p{VT::ObjectTypeAttributeStatus, Api::GetObjectTypeAttributeStatus, {}, {}, {}, false};
        // The allowed status ids are joined first and escaped as a whole, so 1 and 2 become
        // "1%2C2". Without a schema id that parameter stays empty.
        p.url = ctx.workspaceBase + u"/v1/config/statustype/picker?ids="_s + encoded(joinedTypeValues(a)) +
                u"&objectSchemaId="_s + encoded(ctx.schemaId.value_or(QString())) + u"&query="_s;
        Current cur;
        // Only the first value is read and the model is built as a single choice, whatever the
        // cardinality says.
        if (first) {
            if (const auto status = member(*first, "status")) {
                const auto name = memberText(*status, "name");
                const auto id = memberText(*status, "id");
                if (name && id) {
                    cur.display = SelectFieldParam(*name, QString());
                    cur.value = JsonValue::fromText(*id);
                }
            }
        }
        return choiceModel(c, p, false, cur);
    }
    default:
        return nullptr;
    }
}

namespace {

// Decides what counts as filled in for the required and minimum checks. The number 0 and the
// boolean false are present, while null, an empty text, an empty list and an empty object are not.
bool isPresent(const ServerValue &value)
{
    if (!value || value->isNull())
        return false;
    const json::Node n = value->node();
    if (n.isNumber())
        return true;
    if (n.isText())
        return !n.toText().isEmpty();
    if (n.isList() || n.isObject())
        return n.size() > 0;
    return true;
}

// Wraps one value as {"value": ...}. A missing value, a null and an empty object are all written
// as null, so every entry has the same shape.
JsonValue valueEntry(const ServerValue &v)
{
    json::ObjectWriter o;
    if (!v || v->isNull() || textForm(*v) == u"{}"_s)
        o.addNull("value");
    else
        o.add("value", *v);
    return std::move(o).build();
}

// Shared by the multiple and single checks so both report a missing minimum in the same words; the
// fixed parts come from the caller's PayloadTexts.
QString requiresAtLeast(const PayloadTexts &t, const QString &label, qint64 minimum)
{
    return t.attribute + u" '"_s + label + u"'  "_s + t.requiresAtLeast + u"  "_s + QString::number(minimum) + u' ' +
           t.values;
}

} // namespace

namespace {

// Compares the exact class, so a subclass of MultiSelectFieldModel would not match. The field is
// dereferenced and must not be null; the callers filter nulls out first.
bool isMultiField(const FieldModelPtr &field)
{
    const MainFieldsInterface &ref = *field;
    return typeid(ref) == typeid(MultiSelectFieldModel);
}

// The value the body carries for a field: a multiple choice whose editor was
// never opened still holds the object's values; a number that does not read
// is sent as typed, so the server names the problem.
ServerValue bodyValue(const FieldModelPtr &field, bool isCloud)
{
    ServerValue value = field->getServerValue();
    const MainFieldsInterface &ref = *field;
    if (isMultiField(field)) {
        auto m = std::static_pointer_cast<MultiSelectFieldModel>(field);
        // Once defaultsTaken is set, an empty value means the user removed every choice, so the
        // defaults must not come back; the field then sends an empty list.
        if (!isPresent(value) && !m->defaultsTaken && m->defaultValues && !m->defaultValues->isEmpty())
            value = selectionServerValue(*m->defaultValues, m->valueType, m->apiType(), m->screensType(), isCloud);
    }
    if (typeid(ref) == typeid(CreateTextFieldModel)) {
        auto text = std::static_pointer_cast<CreateTextFieldModel>(field);
        const QString typed = text->textEditingController->text();
        // For example, "12abc" in a number field with no server value goes out as the text "12abc"
        // instead of being dropped or counted as missing.
        if (text->isNumber && !isPresent(value) && !typed.isEmpty())
            value = JsonValue::fromText(typed);
        else if (text->isNumber && value && value->node().isText())
            value = readNumberText(value->node().toText(), true).value_or(*value);
    }
    return value;
}

// Anything that is not a list, including no value at all, counts as no items, so an empty multiple
// choice has size 0 in the cardinality checks.
QList<JsonValue> listItems(const ServerValue &value)
{
    if (value && value->node().isList())
        return value->node().items([](const json::Node &n) { return n.toValue(); });
    return {};
}

// The "objectAttributeValues" a field's entry carries.
JsonValue valuesArray(const FieldModelPtr &field, const ServerValue &value)
{
    json::ArrayWriter array;
    if (isMultiField(field)) {
        for (const auto &v : listItems(value))
            array.push(valueEntry(v));
    } else if (isPresent(value)) {
        array.push(valueEntry(value));
    }
    return std::move(array).build();
}

} // namespace

// Records the values in exactly the form the payload would send them, through the same bodyValue
// and valuesArray calls. Changing one path without the other would make untouched fields look
// edited.
QHash<QString, JsonValue> objectValuesSnapshot(const FieldModelList &list, bool isCloud)
{
    QHash<QString, JsonValue> out;
    for (const FieldModelPtr &field : list)
        if (field)
            out.insert(field->fieldId(), valuesArray(field, bodyValue(field, isCloud)));
    return out;
}

// The body is built even when messages were collected, and fields rejected with a message and
// skipped are absent from it, so callers need to look at messages before sending. Without
// unchangedFrom, as for a new object, blank optional fields are sent too, with an empty array.
ObjectCreatePayload buildObjectCreatePayload(const QString &objectTypeId, const FieldModelList &list,
                                             const QHash<QString, ObjectSchemaAttribute> &attributesById,
                                             const PayloadTexts &t, bool isCloud,
                                             const std::optional<QHash<QString, JsonValue>> &unchangedFrom)
{
    ObjectCreatePayload out;
    json::ArrayWriter entries;
    const auto push = [&](const FieldModelPtr &field, const QString &id, const ServerValue &value) {
        JsonValue values = valuesArray(field, value);
        // An edit sends only what the user changed: an attribute left as it
        // was is not sent at all (so it can never be cleared by accident).
        if (unchangedFrom) {
            // If the snapshot holds [{"value":"A"}] and the user clears the field, the new array
            // [] differs and is sent. An id the snapshot does not know is sent as well.
            const auto at = unchangedFrom->constFind(id);
            if (at != unchangedFrom->constEnd() && at.value() == values)
                return;
        }
        json::ObjectWriter o;
        o.add("objectTypeAttributeId", id);
        o.add("objectAttributeValues", values);
        entries.push(std::move(o));
    };
    for (const FieldModelPtr &field : list) {
        if (!field)
            continue;
        const QString id = field->fieldId();
        const QString label = field->getLabelText();
        const ObjectSchemaAttribute attribute = attributesById.value(id);
        const ServerValue value = bodyValue(field, isCloud);
        // This check runs before the comparison with the snapshot, so on edit a required field
        // that was already empty is reported even if the user never touched it.
        if (field->getIsRequired() && !isPresent(value)) {
            out.messages << t.attribute + u" : "_s + label + u' ' + t.isRequired;
            continue;
        }
        if (isMultiField(field)) {
            const QList<JsonValue> values = listItems(value);
            // Here a missing maximum means no limit, unlike isMultiple, which reads it as 1 when
            // choosing the editor. A missing minimum of 0 can never fail.
            const qint64 max = attribute.maximumCardinality.value_or(-1);
            const qint64 min = attribute.minimumCardinality.value_or(0);
            // With a maximum of 3, four chosen values add a message and the entry is skipped,
            // while exactly three pass.
            if (max != -1 && values.size() > max) {
                out.messages << t.attribute + u" '"_s + label + u"' "_s + t.canContainMax + u' ' +
                                    QString::number(max) + u' ' + t.values;
                continue;
            }
            if (values.size() < min) {
                out.messages << requiresAtLeast(t, label, min);
                continue;
            }
            push(field, id, value);
            continue;
        }
        if (!isPresent(value) && attribute.minimumCardinality == 1)
            out.messages << requiresAtLeast(t, label, 1);
        push(field, id, value);
    }
    json::ObjectWriter body;
    body.add("objectTypeId", objectTypeId);
    body.add("attributes", std::move(entries));
    out.body = std::move(body).build();
    return out;
}

// Joins the texts of the reply's errors object and drops the member names, so
// {"errors":{"a":"X","b":"Y"}} gives "X, Y". A body that does not parse or has no such object
// gives an empty text.
QString replyErrorsText(const QByteArray &body)
{
    const auto parsed = JsonValue::parse(body);
    if (parsed.isLeft() || !parsed.rightValue().node().isObject())
        return {};
    const auto errors = parsed.rightValue().node().optValue("errors");
    if (!errors || !errors->node().isObject())
        return {};
    QStringList texts;
    errors->node().forEachMember([&texts](std::string_view, const json::Node &v) {
        // Null members are turned into empty text before textForm sees them, so they are left out
        // of the result.
        const QString text = v.isNull() ? QString() : textForm(v.toValue()).value_or(QString());
        if (!text.isEmpty())
            texts << text;
    });
    return texts.join(u", "_s);
}

// Tries the sources in order and uses the first that yields text: the errors object, then the
// errorMessages list, then message. Sources are not mixed, and nullopt tells the caller that the
// reply gave no reason.
std::optional<QString> replyReasonText(const QByteArray &body)
{
    if (const QString errors = replyErrorsText(body); !errors.isEmpty())
        return errors;
    const auto parsed = JsonValue::parse(body);
    if (parsed.isLeft() || !parsed.rightValue().node().isObject())
        return std::nullopt;
    const json::Node root = parsed.rightValue().node();
    QStringList texts;
    if (const auto messages = root.optValue("errorMessages"); messages && messages->node().isList())
        for (const auto &m : messages->node().items([](const json::Node &n) { return n.toValue(); }))
            if (const auto text = textForm(m); text && !text->isEmpty() && !m.isNull())
                texts << *text;
    // Read only when errorMessages gave nothing usable, which includes a list holding only nulls
    // or empty texts.
    if (texts.isEmpty())
        if (const auto message = memberText(parsed.rightValue(), "message"); message && !message->isEmpty())
            texts << *message;
    if (texts.isEmpty())
        return std::nullopt;
    return texts.join(u", "_s);
}

} // namespace orvane::object_create

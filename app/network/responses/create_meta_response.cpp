/*
 * Brings field descriptions from several kinds of answer into one shape, projects holding issue
 * types holding fields. ScreenMetaResponse::fromJson reads that shape directly; the other
 * factories take a paged create answer, an edit answer or request type fields and build it through
 * wrap(), with one project and one issue type. The fields stay raw JSON in IssueTypesFields until
 * a caller asks for them with toList() or toListV9(), and the right one depends on the factory
 * used.
 */
#include "app/network/responses/create_meta_response.h"

#include "app/network/responses/response_reading.h"

#include <QHash>

namespace orvane::responses::create_meta_response {

AvatarUrls AvatarUrls::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    AvatarUrls a;
    a.avatar16 = node.optText("16x16");
    a.avatar24 = node.optText("24x24");
    a.avatar32 = node.optText("32x32");
    a.avatar48 = node.optText("48x48");
    return a;
}

json::JsonValue AvatarUrls::toJson() const
{
    json::ObjectWriter o;
    o.add("48x48", avatar48).add("24x24", avatar24).add("16x16", avatar16).add("32x32", avatar32);
    return std::move(o).build();
}

SingleIssueField SingleIssueField::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    SingleIssueField f;
    // Keeps the whole object besides the picked members, so details without a member of their own
    // can still be looked up in `data`.
    f.data = node.toValue();
    // Chooses the key once for both reads below. "schema" wins when both are there; with only
    // "jiraSchema" that one is used. The view points to a string literal, so it stays valid.
    const std::string_view schemaKey = node.present("schema") ? "schema" : "jiraSchema";
    // Called for its side effect: the lambda fills `f` and its 0 is ignored. Without a schema,
    // schemaKey and schemaType stay empty.
    node.optObject(schemaKey, [&](const json::Node &schema) {
        f.schemaKey = schema.optText("system");
        // "system" goes before "custom": {"system": "summary", "type": "string"} gives the key
        // "summary". The test is for presence, not for an empty text.
        if (!f.schemaKey)
            f.schemaKey = schema.optText("custom");
        f.schemaType = schema.optText("type");
        return 0;
    });
    f.allowedValues = node.optList("allowedValues", [](const json::Node &n) { return n.toValue(); });
    f.autoCompleteUrl = node.optText("autoCompleteUrl");
    f.defaultValue = node.optValue("defaultValue");
    f.fieldId = node.optText("fieldId");
    f.hasDefaultValue = node.optFlag("hasDefaultValue");
    f.required = node.optFlag("required");
    f.name = node.optText("name");
    f.schema = node.optValue(schemaKey);
    f.issuetypes = node.optValue("issuetypes");
    return f;
}

// For fields stored as an object with one member per field. The member names are dropped, so a
// field is known afterwards only by its own "fieldId", which may be absent. Anything but an object
// gives an empty list.
QList<SingleIssueField> IssueTypesFields::toList() const
{
    QList<SingleIssueField> out;
    const json::Node root = fields.node();
    if (!root.isObject())
        return out;
    out.reserve(root.size());
    root.forEachMember([&](std::string_view, const json::Node &field) { out.push_back(SingleIssueField::fromJson(field)); });
    return out;
}

// For a stored page whose fields are a list under "values", as fromPagedCreateMeta keeps it. A
// page without that list gives an empty result.
QList<SingleIssueField> IssueTypesFields::toListV9() const
{
    const json::Node root = fields.node();
    if (!root.isObject())
        return {};
    return root.optList("values", SingleIssueField::fromJson).value_or(QList<SingleIssueField>());
}

// Writes an empty object whatever `fields` holds, so the written form shows that there were fields
// but not which.
json::JsonValue IssueTypesFields::toJson() const { return json::ObjectWriter().build(); }

Issuetypes Issuetypes::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Issuetypes t;
    t.id = node.optText("id");
    t.description = node.optText("description");
    t.iconUrl = node.optText("iconUrl");
    t.name = node.optText("name");
    t.subtask = node.optFlag("subtask");
    // Only the kind is checked here; the fields themselves are parsed in toList() or toListV9(),
    // so a bad field shows up there and not while this is read.
    t.fields = node.optObject("fields", [](const json::Node &n) { return IssueTypesFields{n.toValue()}; });
    return t;
}

json::JsonValue Issuetypes::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("description", description).add("iconUrl", iconUrl).add("name", name).add("subtask", subtask);
    if (fields)
        o.add("fields", fields->toJson());
    return std::move(o).build();
}

Projects Projects::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    Projects p;
    p.id = node.optText("id");
    p.key = node.optText("key");
    p.name = node.optText("name");
    p.avatarUrls = node.optObject("avatarUrls", AvatarUrls::fromJson);
    p.issuetypes = node.optList("issuetypes", Issuetypes::fromJson);
    return p;
}

json::JsonValue Projects::toJson() const
{
    json::ObjectWriter o;
    o.add("id", id).add("key", key).add("name", name);
    if (avatarUrls)
        o.add("avatarUrls", avatarUrls->toJson());
    if (issuetypes)
        o.add("issuetypes", json::writeList(*issuetypes, [](const Issuetypes &t) { return t.toJson(); }));
    return std::move(o).build();
}

ScreenMetaResponse ScreenMetaResponse::fromJson(const json::Node &node)
{
    node.expect(json::Kind::Object);
    ScreenMetaResponse r;
    r.projects = node.optList("projects", Projects::fromJson);
    return r;
}

json::JsonValue ScreenMetaResponse::toJson() const
{
    json::ObjectWriter o;
    if (projects)
        o.add("projects", json::writeList(*projects, [](const Projects &p) { return p.toJson(); }));
    return std::move(o).build();
}

// Common end of the three factories below: exactly one project with one issue type around
// `fields`. The arguments are taken by value and moved on, and the other members stay empty.
ScreenMetaResponse ScreenMetaResponse::wrap(std::optional<QString> projectKey, std::optional<QString> issueTypeId,
                                            json::JsonValue fields)
{
    Issuetypes type;
    type.id = std::move(issueTypeId);
    type.fields = IssueTypesFields{std::move(fields)};
    Projects project;
    project.key = std::move(projectKey);
    project.issuetypes = QList<Issuetypes>{std::move(type)};
    ScreenMetaResponse r;
    r.projects = QList<Projects>{std::move(project)};
    return r;
}

ScreenMetaResponse ScreenMetaResponse::fromPagedCreateMeta(const QString &projectKey, const QString &issueTypeId,
                                                           const json::Node &page)
{
    page.expect(json::Kind::Object);
    // Stores the whole page, not just its "values", so the result must be read with toListV9();
    // toList() would take each top-level member of the page for a field.
    return wrap(projectKey, issueTypeId, page.toValue());
}

ScreenMetaResponse ScreenMetaResponse::fromEditMeta(const QString &issueKey, const json::Node &body)
{
    body.expect(json::Kind::Object);
    // The project key is the part before the first dash: "ABC-12" has its dash at 3 and gives
    // "ABC". A key without a dash is used whole.
    const qsizetype dash = issueKey.indexOf(QLatin1Char('-'));
    const QString projectKey = dash < 0 ? issueKey : issueKey.left(dash);
    // Missing fields become an empty object, so toList() gives an empty list. The issue type id
    // below stays empty because this method is not given one.
    json::JsonValue fields = body.optObject("fields", [](const json::Node &n) { return n.toValue(); })
                                 .value_or(json::ObjectWriter().build());
    return wrap(projectKey, std::nullopt, std::move(fields));
}

ScreenMetaResponse ScreenMetaResponse::fromRequestTypeFields(const QString &projectKey, const QString &issueTypeId,
                                                             const json::Node &body, const QString &baseUrl)
{
    body.expect(json::Kind::Object);
    // Fields by the text form of their "fieldId", in list order; a repeated id
    // keeps its first place and takes the later object.
    QList<QString> order;
    // QHash has no fixed order of its own, which is why `order` is kept beside it. Each id in
    // `order` must have an entry here.
    QHash<QString, json::JsonValue> byId;
    // An absent flag counts as false. When it is set, a field is built by hand and put in before
    // the listed ones, so it comes first.
    if (body.optFlag("canRaiseOnBehalfOf").value_or(false)) {
        // With this schema, SingleIssueField::fromJson later finds "raiseOnBehalfOf" as both
        // schemaKey and schemaType, just as it would for a field that was sent.
        json::ObjectWriter schema;
        schema.add("type", "raiseOnBehalfOf").add("system", "raiseOnBehalfOf");
        json::ObjectWriter field;
        field.add("fieldId", "raiseOnBehalfOf")
            .add("name", "Raise this request on behalf of")
            .add("label", "Raise this request on behalf of")
            .add("description", QString())
            .add("required", true)
            .add("autoCompleteUrl", baseUrl + QStringLiteral("/rest/api/2/user/search?query="))
            .add("validValues", json::ArrayWriter())
            .add("visible", true)
            .add("schema", std::move(schema));
        order << QStringLiteral("raiseOnBehalfOf");
        // Relies on the line above: order.last() is the id just appended, so both containers get
        // the same one.
        byId.insert(order.last(), std::move(field).build());
    }
    body.optList("requestTypeFields", [&](const json::Node &field) {
        field.expect(json::Kind::Object);
        // A field without an id is filed under "null", so of several such fields only the last
        // remains.
        const QString id = detail::optTextForm(field, "fieldId").value_or(QStringLiteral("null"));
        // Has to be tested before the insert, which would make every id look known. For the ids A,
        // B, A, `order` is A, B and A holds the third object. A listed "raiseOnBehalfOf" likewise
        // replaces the built field but keeps its first place.
        if (!byId.contains(id))
            order << id;
        byId.insert(id, field.toValue());
        return 0;
    });
    json::ObjectWriter fields;
    // as_const keeps the loop from detaching the list. Walking `order` puts the members into the
    // object in the sequence worked out above.
    for (const QString &id : std::as_const(order))
        fields.add(id.toStdString(), byId.value(id));
    // The list has become an object keyed by field id, the form that toList() reads.
    return wrap(projectKey, issueTypeId, std::move(fields).build());
}

} // namespace orvane::responses::create_meta_response

// The issue-details, form metadata, field-order, transition, search, filter,
// picker, role, Tempo user, app-field and AI stream models. Models that have no
// writer of their own are written here with every kept member.

#include "tests/model_registry/model_registry.h"

#include "app/network/responses/advanced_search_field.h"
#include "app/network/responses/advanced_search_project.h"
#include "app/network/responses/advanced_search_status.h"
#include "app/network/responses/advanced_search_type.h"
#include "app/network/responses/all_projects_response.h"
#include "app/network/responses/allowed_values.h"
#include "app/network/responses/configuration_model.h"
#include "app/network/responses/create_field_order_response.h"
#include "app/network/responses/create_meta_response.h"
#include "app/network/responses/fields_search_response.h"
#include "app/network/responses/gpt_response_model.h"
#include "app/network/responses/insight_field.h"
#include "app/network/responses/issue_picker.h"
#include "app/network/responses/issues_details_response.h"
#include "app/network/responses/jira_tempo_user_data_response.h"
#include "app/network/responses/other_field_response.h"
#include "app/network/responses/project_meta_data.h"
#include "app/network/responses/project_type_response.h"
#include "app/network/responses/schema.h"
#include "app/network/responses/single_filter_response.h"
#include "app/network/responses/transition_destination_response.h"
#include "app/network/responses/visibility_response.h"

namespace {

using namespace orvane::responses;
using orvane::json::JsonValue;
using orvane::json::Node;
using orvane::json::ObjectWriter;

// Reads a model from a JSON node and writes the result out, for the models behind issue details,
// forms, transitions, filters and searches. Classes with a toJson go through ORVANE_WRITTEN and
// this template, while others have a write function that lists their members by hand. Small list
// helpers do the repeated work, giving a default JsonValue for an absent list and an array for a
// present one. ScreenMetaResponse and TransitionDestinationResponse are registered twice, since
// their hand-written form and their own toJson are separate outputs.
template <class T>
JsonValue detailsModelsWritten(const T &model) { return model.toJson(); }

// Writes an optional nested model with its own toJson, or a default JsonValue when there is none.
// The avatar URLs of a project and of a filter owner go through here, so the caller needs no test
// of its own.
template <class T>
JsonValue writtenOpt(const std::optional<T> &model) { return model ? model->toJson() : JsonValue(); }

// Writes a list of strings, turning each QString into a JSON text. An absent list returns early
// with a default JsonValue, so it does not look like an empty list, which gives [].
JsonValue detailsModelsTexts(const std::optional<QList<QString>> &items)
{
    if (!items)
        return JsonValue();
    return orvane::json::writeList(*items, [](const QString &s) { return JsonValue::fromText(s); });
}

// Works like detailsModelsTexts, but the elements are JSON already and pass through unchanged.
// This suits lists whose elements may be text, numbers or objects.
JsonValue detailsModelsValues(const std::optional<QList<JsonValue>> &items)
{
    if (!items)
        return JsonValue();
    return orvane::json::writeList(*items, [](const JsonValue &v) { return v; });
}

// Writes a list that is always present, calling the given function once per element. The function
// is taken as a forwarding reference, so a named function such as writeTicket and a lambda both
// fit.
template <class T, class F>
JsonValue listOf(const QList<T> &items, F &&write)
{
    return orvane::json::writeList(items, std::forward<F>(write));
}

// The optional form of listOf. T is deduced through std::optional<QList<T>>, so a plain QList does
// not match and has to go to listOf. Both arms of the conditional are JsonValue, which gives the
// expression one type.
template <class T, class F>
JsonValue optListOf(const std::optional<QList<T>> &items, F &&write)
{
    return items ? listOf(*items, std::forward<F>(write)) : JsonValue();
}

// Writes the schema of one field. It is used inside writeInstanceField and also registered by
// itself as InstanceFieldSchema, so a change here alters both outputs.
JsonValue writeSchema(const issues_details_response::InstanceFieldSchema &s)
{
    ObjectWriter o;
    o.add("type", s.type).add("items", s.items).add("custom", s.custom).add("customId", s.customId).add("system", s.system);
    return std::move(o).build();
}

// Writes a field of the details page together with its classification. The schema is a plain
// member and not an optional one, so it is written as an object for every field.
JsonValue writeInstanceField(const issues_details_response::InstanceField &f)
{
    ObjectWriter o;
    // The value and the rendered value are optional JSON, and value_or makes an absent one look
    // the same as one that holds a default JsonValue. The last member, "kind", is not stored in
    // the field: getIssueFieldType works it out from the whole field and toString names it, so a
    // change to that classification shows here.
    o.add("id", f.id)
        .add("name", f.name)
        .add("custom", f.custom)
        .add("orderable", f.orderable)
        .add("searchable", f.searchable)
        .add("navigable", f.navigable)
        .add("clauseNames", detailsModelsTexts(f.clauseNames))
        .add("schema", writeSchema(f.schema))
        .add("value", f.value.value_or(JsonValue()))
        .add("renderedValue", f.renderedValue.value_or(JsonValue()))
        .add("order", f.order)
        .add("chosen", f.chosen)
        .add("asc", f.asc)
        .add("kind", issues_details_response::toString(issues_details_response::getIssueFieldType(f)));
    return std::move(o).build();
}

// Writes the issue with its fields in the order the model holds them. The field list is not
// optional, so an issue without fields gives an empty array.
JsonValue writeDetails(const issues_details_response::IssuesDetailsResponse &r)
{
    ObjectWriter o;
    o.add("id", r.id).add("key", r.key).add("instanceFields", listOf(r.instanceFields, writeInstanceField));
    return std::move(o).build();
}

// Writes one form field. It is shared by the create metadata, both IssueTypesFields entries and
// the transitions, so a member added here appears in all of those outputs.
JsonValue writeSingleIssueField(const create_meta_response::SingleIssueField &f)
{
    ObjectWriter o;
    // The schema, default value, allowed values and issue types are written as the raw JSON the
    // model holds, without going through the Schema or AllowedValues classes registered below.
    o.add("fieldId", f.fieldId)
        .add("name", f.name)
        .add("schemaKey", f.schemaKey)
        .add("schemaType", f.schemaType)
        .add("schema", f.schema.value_or(JsonValue()))
        .add("required", f.required)
        .add("hasDefaultValue", f.hasDefaultValue)
        .add("defaultValue", f.defaultValue.value_or(JsonValue()))
        .add("allowedValues", detailsModelsValues(f.allowedValues))
        .add("autoCompleteUrl", f.autoCompleteUrl)
        .add("issuetypes", f.issuetypes.value_or(JsonValue()));
    return std::move(o).build();
}

// The create metadata with the fields of each issue type, as the forms read them.
JsonValue writeScreenMetaFields(const create_meta_response::ScreenMetaResponse &r)
{
    ObjectWriter o;
    // Each level has its own writer: po for a project and to for an issue type. The fields are
    // kept in a wrapper, and toList() turns it into SingleIssueField values for writing. A project
    // without issue types gives "issuetypes" a default JsonValue, and an issue type without fields
    // does the same for "fields", so the enclosing object is still written.
    o.add("projects", optListOf(r.projects, [](const create_meta_response::Projects &p) {
        ObjectWriter po;
        po.add("key", p.key).add("issuetypes", optListOf(p.issuetypes, [](const create_meta_response::Issuetypes &t) {
            ObjectWriter to;
            to.add("id", t.id).add("fields", t.fields ? listOf(t.fields->toList(), writeSingleIssueField) : JsonValue());
            return std::move(to).build();
        }));
        return std::move(po).build();
    }));
    return std::move(o).build();
}

// Writes a project as the picker metadata holds it. The issue types use their own toJson, while
// the project's members are listed here and need extending by hand when the class grows.
JsonValue writeProjectMeta(const project_meta_data::ProjectMetaData &p)
{
    ObjectWriter o;
    o.add("id", p.id).add("key", p.key).add("name", p.name).add("avatarUrls", writtenOpt(p.avatarUrls))
        .add("issuetypes", optListOf(p.issuetypes, [](const auto &t) { return t.toJson(); })).add("label", p.label);
    return std::move(o).build();
}

// The id is an optional JsonValue and not a text or a number, so it is written with whatever JSON
// type the model holds.
JsonValue writeAllowedValues(const allowed_values::AllowedValues &v)
{
    ObjectWriter o;
    o.add("id", v.id.value_or(JsonValue())).add("iconUrl", v.iconUrl).add("name", v.name).add("subtask", v.subtask);
    return std::move(o).build();
}

// Writes a transition with its target status, the status category and the form fields. Each
// missing level is written as null, so the output has the same members for every transition.
JsonValue writeTransitionFull(const transition_destination_response::Transitions &t)
{
    ObjectWriter o;
    o.add("id", t.id).add("name", t.name);
    if (t.to) {
        ObjectWriter to;
        to.add("iconUrl", t.to->iconUrl).add("name", t.to->name).add("id", t.to->id);
        // This binds a reference to the optional itself and then tests it, so nothing is copied
        // and c may be dereferenced inside the branch. The outer test of t.to has to come first,
        // because the category is reached through it.
        if (const auto &c = t.to->statusCategory) {
            ObjectWriter co;
            co.add("id", c->id).add("key", c->key).add("colorName", c->colorName).add("name", c->name);
            to.add("statusCategory", std::move(co));
        } else {
            to.addNull("statusCategory");
        }
        // The inner writer is moved into its parent, so it must be complete by now. This is why
        // the category is added to it before this point.
        o.add("to", std::move(to));
    } else {
        o.addNull("to");
    }
    // The fields are stored in the same kind of wrapper as in the create metadata and expanded
    // with toList(), so they can share writeSingleIssueField.
    o.add("fields", t.fields ? listOf(t.fields->toList(), writeSingleIssueField) : JsonValue());
    return std::move(o).build();
}

// Writes a saved filter with its owner, subscriptions and share permissions. The first two are
// optional objects and become null when absent, and the last is an optional list.
JsonValue writeFilter(const single_filter_response::SingleFilter &f)
{
    ObjectWriter o;
    o.add("id", f.id).add("name", f.name).add("description", f.description);
    if (f.owner) {
        ObjectWriter ow;
        // The avatar URLs are optional inside an owner that is itself optional, so writtenOpt
        // covers the case of an owner without pictures.
        ow.add("key", f.owner->key).add("name", f.owner->name).add("avatarUrls", writtenOpt(f.owner->avatarUrls))
            .add("displayName", f.owner->displayName);
        o.add("owner", std::move(ow));
    } else {
        o.addNull("owner");
    }
    o.add("jql", f.jql).add("editable", f.editable);
    // Only the size is written for the subscriptions. A filter with three of them gives {"size":
    // 3}, while one without the object gives null and not a size of zero.
    if (f.subscriptions) {
        ObjectWriter so;
        so.add("size", f.subscriptions->size);
        o.add("subscriptions", std::move(so));
    } else {
        o.addNull("subscriptions");
    }
    // Each permission is reduced to its id, so two that differ in other respects but share an id
    // look alike in the output.
    o.add("sharePermissions", optListOf(f.sharePermissions, [](const single_filter_response::SharePermissions &p) {
        ObjectWriter po;
        po.add("id", p.id);
        return std::move(po).build();
    }));
    return std::move(o).build();
}

// Writes one suggestion of the issue picker, including isSelected and isUploadedSuccessfully,
// which hold state beside the issue's texts.
JsonValue writeTicket(const issue_picker::IssuePickerTicket &t)
{
    ObjectWriter o;
    o.add("key", t.key).add("keyHtml", t.keyHtml).add("img", t.img).add("summary", t.summary)
        .add("summaryText", t.summaryText).add("isSelected", t.isSelected)
        .add("isUploadedSuccessfully", t.isUploadedSuccessfully);
    return std::move(o).build();
}

// Writes one group of suggestions. The issues are a plain list, so a section without matches still
// has an "issues" array.
JsonValue writeSection(const issue_picker::IssuePickerSection &s)
{
    ObjectWriter o;
    o.add("label", s.label).add("sub", s.sub).add("id", s.id).add("issues", listOf(s.issues, writeTicket));
    return std::move(o).build();
}

// Makes a lambda that reads the type and passes it to detailsModelsWritten. The preprocessor
// ignores namespaces, so the macro works after the closing brace below, where the names it uses
// are still visible because an unnamed namespace opens itself to its surroundings. Its expansion
// has no comma outside parentheses; one there would split the lambda if it were passed on to
// another macro, since braces do not protect commas.
#define ORVANE_WRITTEN(Type) [](const Node &n) { return detailsModelsWritten(Type::fromJson(n)); }

} // namespace

// The next three entries cover the same data at three depths: the whole issue, one field and the
// schema of a field. Each calls the write function that the level above it uses.
ORVANE_REGISTER_MODEL("IssuesDetailsResponse", [](const Node &n) {
    return writeDetails(issues_details_response::IssuesDetailsResponse::fromJson(n));
});
ORVANE_REGISTER_MODEL("InstanceField", [](const Node &n) {
    return writeInstanceField(issues_details_response::InstanceField::fromJson(n));
});
ORVANE_REGISTER_MODEL("InstanceFieldSchema", [](const Node &n) {
    return writeSchema(issues_details_response::InstanceFieldSchema::fromJson(n));
});
// The result is the list of texts itself and not an object around it, because just the data member
// is written.
ORVANE_REGISTER_MODEL("IssueDetailsSorting", [](const Node &n) {
    return detailsModelsTexts(issues_details_response::IssueDetailsSorting::fromJson(n).data);
});

// The plain name uses the hand-written form, which expands the fields of each issue type. The
// entry with the suffix .toJson shows what the class writes for itself.
ORVANE_REGISTER_MODEL("ScreenMetaResponse", [](const Node &n) {
    return writeScreenMetaFields(create_meta_response::ScreenMetaResponse::fromJson(n));
});
ORVANE_REGISTER_MODEL("ScreenMetaResponse.toJson", ORVANE_WRITTEN(create_meta_response::ScreenMetaResponse));
ORVANE_REGISTER_MODEL("Projects", ORVANE_WRITTEN(create_meta_response::Projects));
ORVANE_REGISTER_MODEL("Issuetypes", ORVANE_WRITTEN(create_meta_response::Issuetypes));
// The prefix tells where the class comes from, since AvatarUrls alone would not say which response
// it belongs to.
ORVANE_REGISTER_MODEL("CreateMeta.AvatarUrls", ORVANE_WRITTEN(create_meta_response::AvatarUrls));
ORVANE_REGISTER_MODEL("SingleIssueField", [](const Node &n) {
    return writeSingleIssueField(create_meta_response::SingleIssueField::fromJson(n));
});
// The wrapper is built directly from the value and not through a fromJson, so the check that the
// node is an object is made here, before toList() walks it.
ORVANE_REGISTER_MODEL("IssueTypesFields", [](const Node &n) {
    n.expect(orvane::json::Kind::Object);
    return listOf(create_meta_response::IssueTypesFields{n.toValue()}.toList(), writeSingleIssueField);
});
// Takes the same input as IssueTypesFields but expands it with toListV9(). The write function is
// the same, so any difference between the two outputs comes from the expansion.
ORVANE_REGISTER_MODEL("IssueTypesFields.V9", [](const Node &n) {
    n.expect(orvane::json::Kind::Object);
    return listOf(create_meta_response::IssueTypesFields{n.toValue()}.toListV9(), writeSingleIssueField);
});
// Returns the project list directly, so the top level is an array, or a default JsonValue when the
// model holds no list.
ORVANE_REGISTER_MODEL("ProjectsMetaDataModel", [](const Node &n) {
    return optListOf(project_meta_data::ProjectsMetaDataModel::fromJson(n).projects, writeProjectMeta);
});
ORVANE_REGISTER_MODEL("ProjectMetaData", [](const Node &n) {
    return writeProjectMeta(project_meta_data::ProjectMetaData::fromJson(n));
});
// create_meta_response has an Issuetypes class of its own, registered as Issuetypes, so this one
// is qualified.
ORVANE_REGISTER_MODEL("ProjectMetaData.Issuetypes", ORVANE_WRITTEN(project_meta_data::Issuetypes));
ORVANE_REGISTER_MODEL("AllowedValues", [](const Node &n) {
    return writeAllowedValues(allowed_values::AllowedValues::fromJson(n));
});
// Only the reading is exercised here. The model is thrown away, and every node that fromJson gets
// through gives the same empty object, so the output says nothing about the members.
ORVANE_REGISTER_MODEL("Schema", [](const Node &n) {
    schema::Schema::fromJson(n);
    return ObjectWriter().build();
});

ORVANE_REGISTER_MODEL("ScreenFieldOrderResponse", ORVANE_WRITTEN(create_field_order_response::ScreenFieldOrderResponse));
ORVANE_REGISTER_MODEL("FieldOrder.Fields", ORVANE_WRITTEN(create_field_order_response::Fields));
ORVANE_REGISTER_MODEL("TabResponse", ORVANE_WRITTEN(create_field_order_response::TabResponse));
ORVANE_REGISTER_MODEL("SortedTabs", ORVANE_WRITTEN(create_field_order_response::SortedTabs));
ORVANE_REGISTER_MODEL("SortedFields", ORVANE_WRITTEN(create_field_order_response::SortedFields));

// Writes the transitions as a bare list with every level expanded. The .toJson entry below goes
// through the class's own writer instead.
ORVANE_REGISTER_MODEL("TransitionDestinationResponse", [](const Node &n) {
    const auto r = transition_destination_response::TransitionDestinationResponse::fromJson(n);
    return optListOf(r.transitions, writeTransitionFull);
});
ORVANE_REGISTER_MODEL("TransitionDestinationResponse.toJson",
                      ORVANE_WRITTEN(transition_destination_response::TransitionDestinationResponse));
// Reads a single transition with the function that also writes the elements of the list above, so
// the two agree member for member.
ORVANE_REGISTER_MODEL("Transitions", [](const Node &n) {
    return writeTransitionFull(transition_destination_response::Transitions::fromJson(n));
});

ORVANE_REGISTER_MODEL("FieldsSearchResponse", ORVANE_WRITTEN(fields_search_response::FieldsSearchResponse));
ORVANE_REGISTER_MODEL("VisibleFieldNames", ORVANE_WRITTEN(fields_search_response::VisibleFieldNames));
ORVANE_REGISTER_MODEL("VisibleFunctionNames", ORVANE_WRITTEN(fields_search_response::VisibleFunctionNames));
ORVANE_REGISTER_MODEL("OtherFieldResponse", ORVANE_WRITTEN(other_field_response::OtherFieldResponse));
ORVANE_REGISTER_MODEL("ResultOtherField", ORVANE_WRITTEN(other_field_response::ResultOtherField));
ORVANE_REGISTER_MODEL("AdvancedSearchField", ORVANE_WRITTEN(advanced_search_field::AdvancedSearchField));
ORVANE_REGISTER_MODEL("AdvancedSearchStatus", ORVANE_WRITTEN(advanced_search_status::AdvancedSearchStatus));
ORVANE_REGISTER_MODEL("AdvancedSearchType", ORVANE_WRITTEN(advanced_search_type::AdvancedSearchType));
ORVANE_REGISTER_MODEL("AdvancedSearchProject", ORVANE_WRITTEN(advanced_search_project::AdvancedSearchProject));
ORVANE_REGISTER_MODEL("AllProjectsResponse", ORVANE_WRITTEN(all_projects_response::AllProjectsResponse));
ORVANE_REGISTER_MODEL("AllProjects", ORVANE_WRITTEN(all_projects_response::AllProjects));
ORVANE_REGISTER_MODEL("Lead", ORVANE_WRITTEN(all_projects_response::Lead));
ORVANE_REGISTER_MODEL("ProjectTypeResponse", ORVANE_WRITTEN(project_type_response::ProjectTypeResponse));
ORVANE_REGISTER_MODEL("AllTypes", ORVANE_WRITTEN(project_type_response::AllTypes));
// This goes through writeFilter, so the output is limited to the members listed there.
ORVANE_REGISTER_MODEL("SingleFilter", [](const Node &n) {
    return writeFilter(single_filter_response::SingleFilter::fromJson(n));
});

ORVANE_REGISTER_MODEL("RolesModel", ORVANE_WRITTEN(visibility_response::RolesModel));
ORVANE_REGISTER_MODEL("Users", ORVANE_WRITTEN(visibility_response::Users));
ORVANE_REGISTER_MODEL("Groups", ORVANE_WRITTEN(visibility_response::Groups));
// The picker is reduced to its sections, which makes the top level an array. An input that leaves
// the model without sections gives [], because the list is not optional.
ORVANE_REGISTER_MODEL("IssuePicker", [](const Node &n) {
    return listOf(issue_picker::IssuePicker::fromJson(n).sections, writeSection);
});
ORVANE_REGISTER_MODEL("IssuePickerSection", [](const Node &n) {
    return writeSection(issue_picker::IssuePickerSection::fromJson(n));
});
ORVANE_REGISTER_MODEL("IssuePickerTicket", [](const Node &n) {
    return writeTicket(issue_picker::IssuePickerTicket::fromJson(n));
});
ORVANE_REGISTER_MODEL("JiraTempoUser", ORVANE_WRITTEN(jira_tempo_user_data_response::JiraTempoUser));

ORVANE_REGISTER_MODEL("ConfigurationModel", ORVANE_WRITTEN(configuration_model::ConfigurationModel));
ORVANE_REGISTER_MODEL("WidgetConfiguration", ORVANE_WRITTEN(configuration_model::WidgetConfiguration));
ORVANE_REGISTER_MODEL("I18n", ORVANE_WRITTEN(configuration_model::I18n));
// This small model is written in place, as no other entry needs it. The content is optional JSON
// and is passed on as held, with a default JsonValue when it is absent.
ORVANE_REGISTER_MODEL("InsightField", [](const Node &n) {
    const auto f = insight_field::InsightField::fromJson(n);
    ObjectWriter o;
    o.add("content", f.content.value_or(JsonValue())).add("key", f.key);
    return std::move(o).build();
});
// The AI stream classes are registered separately, down to Choice and Delta, so a node can hold
// one of these parts without the message around it.
ORVANE_REGISTER_MODEL("GptResponseModel", ORVANE_WRITTEN(gpt_response_model::GptResponseModel));
ORVANE_REGISTER_MODEL("GptResponse", ORVANE_WRITTEN(gpt_response_model::GptResponse));
ORVANE_REGISTER_MODEL("Choice", ORVANE_WRITTEN(gpt_response_model::Choice));
ORVANE_REGISTER_MODEL("Delta", ORVANE_WRITTEN(gpt_response_model::Delta));

#undef ORVANE_WRITTEN

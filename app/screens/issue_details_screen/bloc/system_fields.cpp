#include "app/screens/issue_details_screen/bloc/system_fields.h"

#include "app/app_localization/app_localization.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

namespace {

struct SystemField {
    const char16_t *id;
    const char16_t *type;
    const char16_t *items; // element type of a list, else empty
    const char16_t *labelKey;
    const char16_t *label;
};

// Jira's own fields, their schema types as Jira gives them and their names.
constexpr SystemField kSystemFields[] = {
    {u"summary", u"string", u"", u"summary", u"Summary"},
    {u"description", u"string", u"", u"description", u"Description"},
    {u"environment", u"string", u"", u"environment", u"Environment"},
    {u"issuetype", u"issuetype", u"", u"issueType", u"Issue Type"},
    {u"status", u"status", u"", u"status", u"Status"},
    {u"project", u"project", u"", u"project", u"Project"},
    {u"priority", u"priority", u"", u"priority", u"Priority"},
    {u"resolution", u"resolution", u"", u"resolution", u"Resolution"},
    {u"assignee", u"user", u"", u"assignee", u"Assignee"},
    {u"reporter", u"user", u"", u"reporter", u"Reporter"},
    {u"creator", u"user", u"", u"creator", u"Creator"},
    {u"created", u"datetime", u"", u"fieldCreated", u"Created"},
    {u"updated", u"datetime", u"", u"fieldUpdated", u"Updated"},
    {u"resolutiondate", u"datetime", u"", u"fieldResolved", u"Resolved"},
    {u"duedate", u"date", u"", u"dueDate", u"Due date"},
    {u"labels", u"array", u"string", u"labels", u"Labels"},
    {u"components", u"array", u"component", u"components", u"Components"},
    {u"fixVersions", u"array", u"version", u"fixVersions", u"Fix versions"},
    {u"versions", u"array", u"version", u"affectsVersions", u"Affects versions"},
    {u"attachment", u"array", u"attachment", u"attachment", u"Attachment"},
    {u"subtasks", u"array", u"issuelinks", u"subTasks", u"Sub-tasks"},
    {u"issuelinks", u"array", u"issuelinks", u"linkedIssues", u"Linked Issues"},
    {u"comment", u"comments-page", u"", u"comment", u"Comment"},
    {u"watches", u"watches", u"", u"watchers", u"Watchers"},
    {u"votes", u"votes", u"", u"votes", u"Votes"},
    {u"timetracking", u"timetracking", u"", u"timeTracking", u"Time tracking"},
};

} // namespace

void completeSystemField(responses::issues_details_response::InstanceField &field)
{
    const QString id = field.id.value_or(QString());
    for (const SystemField &known : kSystemFields) {
        if (id != QStringView(known.id))
            continue;
        auto &schema = field.schema;
        if (!schema.type && !schema.system && !schema.custom) {
            schema.system = id;
            schema.type = QString::fromUtf16(known.type);
            if (known.items[0] != u'\0')
                schema.items = QString::fromUtf16(known.items);
        }
        if (field.name.value_or(QString()).isEmpty())
            field.name = localization::AppLocalization::current()->text(QString::fromUtf16(known.labelKey),
                                                                       QString::fromUtf16(known.label));
        return;
    }
}

} // namespace orvane::issue_details

// The choice of the view that shows a section, by field kind and schema.

#include "app/screens/issue_details_screen/bloc/issue_details_screen_state.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_details {

namespace {

constexpr const char *kAssetObjectKeys[] = {
    "com.riadalabs.jira.plugins.insight:rlabs-customfield-default-object",
    "com.riadalabs.jira.plugins.insight:rlabs-customfield-object",
    "com.riadalabs.jira.plugins.insight:rlabs-customfield-object-reference",
    "com.riadalabs.jira.plugins.insight:rlabs-customfield-object-multi",
    "com.riadalabs.jira.plugins.insight:rlabs-customfield-object-reference-multi",
};

QString arrayView(const InstanceField &field)
{
    const auto &s = field.schema;
    const QString items = s.items.value_or(QString());
    const QString custom = s.custom.value_or(QString());
    const QString system = s.system.value_or(QString());
    if (items == u"user"_s)
        return u"UsersFieldWidget"_s;
    if (items == u"group"_s)
        return u"GroupsFieldWidget"_s;
    if (custom == u"com.pyxis.greenhopper.jira:gh-sprint"_s)
        return u"SprintFieldWidget"_s;
    if (system == u"parent"_s)
        return u"ParentFieldWidget"_s;
    if (items == u"option"_s)
        return u"MultiSelectCustomFieldWidget"_s;
    if (items == u"version"_s)
        return u"VersionsFieldWidget"_s;
    if (items == u"component"_s)
        return u"ComponentsFieldWidget"_s;
    if (system == u"labels"_s)
        return u"LabelsFieldWidget"_s;
    if (items == u"attachment"_s)
        return u"AttachmentsFieldWidget"_s;
    if (system == u"issuelinks"_s)
        return u"IssueLinksFieldWidget"_s;
    if (items == u"string"_s)
        return u"LabelsFieldWidget"_s;
    if (system == u"subtasks"_s)
        return u"SubtasksFieldWidget"_s;
    return u"DefaultFieldWidget"_s;
}

QString anyView(const InstanceField &field)
{
    const QString custom = field.schema.custom.value_or(QString());
    if (custom == u"com.pyxis.greenhopper.jira:gh-epic-link"_s)
        return u"EpicLinkFieldWidget"_s;
    for (const char *key : kAssetObjectKeys)
        if (custom == QLatin1String(key))
            return u"AssetFieldWidget"_s;
    return u"DefaultFieldWidget"_s;
}

// The view named by the table, whether or not it exists yet.
QString tableView(IssueFieldType kind, const InstanceField &field)
{
    using K = IssueFieldType;
    switch (kind) {
    case K::string:
    case K::number:
        return u"TextFieldWidget"_s;
    case K::array:
        return arrayView(field);
    case K::datetime:
        return u"DateTimeFieldWidget"_s;
    case K::resolution:
        return u"ResolutionFieldWidget"_s;
    case K::option_with_child:
        return u"OptionWithChildFieldWidget"_s;
    case K::any:
        return anyView(field);
    case K::option:
        return u"SingleSelectCustomFieldWidget"_s;
    case K::date:
        return u"DateFieldWidget"_s;
    case K::user:
        return u"UserFieldWidget"_s;
    case K::votes:
        return u"VotesFieldWidget"_s;
    case K::issuetype:
        return u"IssueTypeFieldWidget"_s;
    case K::project:
        return u"ProjectFieldWidget"_s;
    case K::watches:
        return u"WatchesFieldWidget"_s;
    case K::timetracking:
        return u"TimetrackingFieldWidget"_s;
    case K::version:
        return u"VersionsFieldWidget"_s;
    case K::account:
        return u"TempoAccountFieldWidget"_s;
    case K::priority:
        return u"PriorityFieldWidget"_s;
    case K::related_articles:
        return u"RelatedArticlesWidget"_s;
    case K::slas:
        return u"SlasWidget"_s;
    case K::security:
        return u"SecurityFieldWidget"_s;
    case K::issues_in_epic:
        return u"IssuesInEpicFieldWidget"_s;
    case K::custom_string:
        return u"CustomStringFieldWidget"_s;
    case K::customer_request:
        return u"CustomerRequestFieldWidget"_s;
    case K::status:
        return u"StatusFieldWidget"_s;
    case K::sd_approvals:
    case K::sd_servicelevelagreement:
    case K::progress:
    case K::comments_page:
    case K::team:
        return u"DefaultFieldWidget"_s;
    }
    return u"DefaultFieldWidget"_s;
}

QString resourcePath(const QString &viewName)
{
    return u":/Orvane/screens/issue_details_screen/view/issue_fields/"_s + viewName + u".qml"_s;
}

} // namespace

IssueFieldsWidget IssueFieldsWidget::forField(InstanceField field, std::shared_ptr<const IssuesDetailsResponse> details)
{
    IssueFieldsWidget w;
    w.kind = responses::issues_details_response::getIssueFieldType(field);
    w.field = std::move(field);
    w.details = std::move(details);
    return w;
}

QString IssueFieldsWidget::tableViewName() const
{
    return tableView(kind, field);
}

QString IssueFieldsWidget::viewName() const
{
    const QString name = tableView(kind, field);
    // A view another change has not added yet draws nothing in its place.
    return QFile::exists(resourcePath(name)) ? name : u"DefaultFieldWidget"_s;
}

QString IssueFieldsWidget::viewFileUrl(const QString &viewName)
{
    return u"qrc"_s + resourcePath(viewName);
}

} // namespace orvane::issue_details

// Seven tables that exist in the schema only: they are created with the
// others and no operation reads or writes their rows.

#include "app/local_data/local_database/app_database.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

const TableSchema &AppDatabase::boardsTable()
{
    static const TableSchema table{
        u"boards_table"_s,
        {autoKeyColumn(u"id"_s), integerColumn(u"user_id"_s), textColumn(u"board_name"_s), integerColumn(u"board_id"_s)},
        {}};
    return table;
}

const TableSchema &AppDatabase::createIssueTable()
{
    static const TableSchema table{u"create_issue_table"_s,
                                   {integerColumn(u"user_id"_s), textColumn(u"project_id"_s), textColumn(u"project_name"_s),
                                    textColumn(u"project_avatar"_s), textColumn(u"issue_type_id"_s), textColumn(u"issue_type_name"_s),
                                    textColumn(u"issue_type_avatar"_s)},
                                   {}};
    return table;
}

const TableSchema &AppDatabase::dashboardsTable()
{
    static const TableSchema table{
        u"dashboards_table"_s,
        {autoKeyColumn(u"id"_s), integerColumn(u"user_id"_s), textColumn(u"dashboard_name"_s), integerColumn(u"dashboard_id"_s)},
        {}};
    return table;
}

const TableSchema &AppDatabase::issuesTable()
{
    static const TableSchema table{u"issues_table"_s,
                                   {autoKeyColumn(u"id"_s), integerColumn(u"user_id"_s), textColumn(u"issue_i_d"_s),
                                    textColumn(u"issue_key"_s), textColumn(u"issue_summary"_s)},
                                   {}};
    return table;
}

const TableSchema &AppDatabase::queueTable()
{
    static const TableSchema table{u"queue_table"_s,
                                   {autoKeyColumn(u"id"_s), integerColumn(u"user_id"_s), textColumn(u"queue_name"_s), textColumn(u"jql"_s),
                                    textColumn(u"project_key"_s, 100), textColumn(u"queue_id"_s, 100)},
                                   {}};
    return table;
}

const TableSchema &AppDatabase::projectsTable()
{
    static const TableSchema table{u"projects_table"_s,
                                   {autoKeyColumn(u"id"_s), integerColumn(u"user_id"_s), textColumn(u"project_id"_s),
                                    textColumn(u"project_name"_s, 100), textColumn(u"icon_path"_s, 1000),
                                    textColumn(u"project_key"_s, 1000), textColumn(u"project_type"_s, 100)},
                                   {}};
    return table;
}

const TableSchema &AppDatabase::settingsTable()
{
    static const TableSchema table{u"settings_table"_s,
                                   {integerColumn(u"user_id"_s),
                                    textColumn(u"selected_lang"_s),
                                    booleanColumn(u"is_notification_enabled"_s, false, u"1"_s),
                                    booleanColumn(u"show_resolved_issues"_s, false, u"1"_s)},
                                   {}};
    return table;
}

} // namespace orvane::local_data

#include "app/local_data/local_database/tables/recent_projects_table.h"

#include "app/local_data/local_database/app_database.h"
#include "app/local_data/local_database/tables/row_text.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

const TableSchema &AppDatabase::recentProjectsTable()
{
    static const TableSchema table{
        u"recent_projects_table"_s,
        {
            integerColumn(u"current_click_times_stamp"_s, QString::number(QDateTime::currentMSecsSinceEpoch())),
            textColumn(u"project_u_r_l"_s),
            textColumn(u"project_name"_s, 100),
            textColumn(u"icon_path"_s, 1000),
            textColumn(u"project_image_url"_s, 1000),
            textColumn(u"priority_key"_s, 100),
            textColumn(u"leader_name"_s, 100),
            textColumn(u"project_key"_s, 100),
            integerColumn(u"user_i_d"_s),
            integerColumn(u"project_i_d"_s),
        },
        {u"user_i_d"_s, u"project_u_r_l"_s},
    };
    return table;
}

json::JsonValue RecentProjects::toJson() const
{
    json::ObjectWriter out;
    out.add("currentClickTimesStamp", currentClickTimesStamp);
    out.add("projectURL", projectURL);
    out.add("projectName", projectName);
    out.add("iconPath", iconPath);
    out.add("projectImageUrl", projectImageUrl);
    out.add("priorityKey", priorityKey);
    out.add("leaderName", leaderName);
    out.add("projectKey", projectKey);
    out.add("userID", userID);
    out.add("projectID", projectID);
    return std::move(out).build();
}

QString RecentProjects::toString() const
{
    return RowText("RecentProjects")
        .add("currentClickTimesStamp", currentClickTimesStamp)
        .add("projectURL", projectURL)
        .add("projectName", projectName)
        .add("iconPath", iconPath)
        .add("projectImageUrl", projectImageUrl)
        .add("priorityKey", priorityKey)
        .add("leaderName", leaderName)
        .add("projectKey", projectKey)
        .add("userID", userID)
        .add("projectID", projectID)
        .text();
}

RecentProjects RecentProjects::fromRow(const SqlRow &row)
{
    return {row.integer("current_click_times_stamp"),
            row.text("project_u_r_l"),
            row.text("project_name"),
            row.text("icon_path"),
            row.text("project_image_url"),
            row.text("priority_key"),
            row.text("leader_name"),
            row.text("project_key"),
            row.integer("user_i_d"),
            row.integer("project_i_d")};
}

SqlAssignments RecentProjects::columns(bool withAbsent) const
{
    AssignmentList out(withAbsent);
    out.put("current_click_times_stamp", currentClickTimesStamp);
    out.put("project_u_r_l", projectURL);
    out.put("project_name", projectName);
    out.put("icon_path", iconPath);
    out.put("project_image_url", projectImageUrl);
    out.put("priority_key", priorityKey);
    out.put("leader_name", leaderName);
    out.put("project_key", projectKey);
    out.put("user_i_d", userID);
    out.put("project_i_d", projectID);
    return out.take();
}

size_t qHash(const RecentProjects &r, size_t seed)
{
    return qHashMulti(seed, hashOptional(r.currentClickTimesStamp), hashOptional(r.projectURL),
                      hashOptional(r.projectName), hashOptional(r.iconPath), hashOptional(r.projectImageUrl),
                      hashOptional(r.priorityKey), hashOptional(r.leaderName), hashOptional(r.projectKey),
                      hashOptional(r.userID), hashOptional(r.projectID));
}

namespace {
const QString kRecentProjectsTable = u"recent_projects_table"_s;
}

std::unique_ptr<WatchStream<RecentProjects>> AppDatabase::getAllRecentProjects(qint64 userId)
{
    return watch<RecentProjects>({kRecentProjectsTable}, [userId](SqliteConnection &db) {
        return db.select(u"SELECT * FROM \"recent_projects_table\" WHERE \"user_i_d\" = ? "
                         "ORDER BY \"current_click_times_stamp\" DESC LIMIT 5;"_s,
                         {userId}, &RecentProjects::fromRow);
    });
}

QCoro::Task<qint64> AppDatabase::insertRecentProjects(RecentProjects row)
{
    return run<qint64>([row](SqliteConnection &db) { return db.insertRow(recentProjectsTable(), row.columns(false)); },
                       {kRecentProjectsTable});
}

QCoro::Task<bool> AppDatabase::updateRecentProjects(RecentProjects row)
{
    return run<bool>(
        [row](SqliteConnection &db) {
            SqlAssignments values = row.columns(true);
            values.removeIf([](const SqlAssignment &a) {
                return a.column == u"project_u_r_l"_s || a.column == u"user_i_d"_s;
            });
            // One account's record only: another account may have opened the same project.
            return db.updateRows(recentProjectsTable(), values,
                                 u"\"user_i_d\" IS ? AND \"project_u_r_l\" = ?"_s,
                                 {sqlValue(row.userID), sqlValue(row.projectURL)})
                   > 0;
        },
        {kRecentProjectsTable});
}

} // namespace orvane::local_data
